// The program from its entry to its exit code: preparation, main window, message loop, teardown.
#pragma once
#include <windows.h>

int RunTarnwell(HINSTANCE hInstance, int nCmdShow);
