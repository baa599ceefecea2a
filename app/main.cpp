/*
 * Passes the instance and show command to RunTarnwell and returns its exit code.
 */
#include <windows.h>

#include "app/startup.h"

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow)
{
    return RunTarnwell(hInstance, nCmdShow);
}
