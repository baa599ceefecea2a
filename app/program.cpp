/*
 * Defines the program-wide names; g_hInstance stays null until RunTarnwell sets it.
 */
#include "app/program.h"

HINSTANCE g_hInstance = nullptr;
const WCHAR g_szTitle[] = L"Tarnwell";
