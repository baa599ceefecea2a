// The end of a run started from Explorer. A console program double-clicked there gets a
// console window of its own, which closes the moment the program ends: the result would be
// gone before it was read. Such a run waits for Enter; a run in a command prompt, a script, a
// harness or CI never does.
#pragma once

#include <windows.h>

#include <string>

namespace tour {

// The console calls the decision and the wait make: the real ones, or a test's.
struct ConsoleApi {
    DWORD(WINAPI* pfnGetConsoleProcessList)(LPDWORD, DWORD);
    HWND(WINAPI* pfnGetConsoleWindow)();
    BOOL(WINAPI* pfnIsWindowVisible)(HWND);
    HANDLE(WINAPI* pfnGetStdHandle)(DWORD);
    BOOL(WINAPI* pfnGetConsoleMode)(HANDLE, LPDWORD);
    BOOL(WINAPI* pfnFlushConsoleInputBuffer)(HANDLE);
    BOOL(WINAPI* pfnWriteConsoleW)(HANDLE, const VOID*, DWORD, LPDWORD, LPVOID);
    BOOL(WINAPI* pfnReadConsoleW)(HANDLE, LPVOID, DWORD, LPDWORD, LPVOID);
};
extern ConsoleApi g_consoleApi;

// True only when this process is the one process of its console, its standard input and
// output are that console, and the console's window is visible. A command prompt shares its
// console; a harness redirects the handles, or starts the program with CREATE_NO_WINDOW (a
// console of its own with no window); a call that fails tells nothing: all false.
bool StartedInConsoleOfItsOwn();

// The closing lines: the result, the page's path where one was written, "Press Enter to
// close."; then waits for Enter, or until the console's input ends or fails.
void WaitForEnter(const std::wstring& result, const std::wstring& pagePath);

}  // namespace tour
