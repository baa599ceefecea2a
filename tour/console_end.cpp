#include "tour/console_end.h"

namespace tour {

ConsoleApi g_consoleApi = {GetConsoleProcessList, GetConsoleWindow,         IsWindowVisible, GetStdHandle,
                           GetConsoleMode,        FlushConsoleInputBuffer, WriteConsoleW,   ReadConsoleW};

namespace {

bool IsConsole(HANDLE hStd)
{
    DWORD dwMode = 0;
    return hStd && hStd != INVALID_HANDLE_VALUE && g_consoleApi.pfnGetConsoleMode(hStd, &dwMode);
}

// A line typed longer than the buffer comes in several reads; this many reads without an Enter
// end the wait all the same.
constexpr int c_cReadsMax = 1000;

}  // namespace

bool StartedInConsoleOfItsOwn()
{
    DWORD rgProcesses[2] = {};
    if (g_consoleApi.pfnGetConsoleProcessList(rgProcesses, ARRAYSIZE(rgProcesses)) != 1)
        return false;
    if (!IsConsole(g_consoleApi.pfnGetStdHandle(STD_INPUT_HANDLE)) ||
        !IsConsole(g_consoleApi.pfnGetStdHandle(STD_OUTPUT_HANDLE)))
        return false;
    HWND hwndConsole = g_consoleApi.pfnGetConsoleWindow();
    return hwndConsole && g_consoleApi.pfnIsWindowVisible(hwndConsole);
}

void WaitForEnter(const std::wstring& result, const std::wstring& pagePath)
{
    std::wstring text = L"\r\n";
    if (!result.empty())
        text += L"Result: " + result + L"\r\n";
    if (!pagePath.empty())
        text += L"The page: " + pagePath + L"\r\n";
    text += L"Press Enter to close.";
    HANDLE hOut = g_consoleApi.pfnGetStdHandle(STD_OUTPUT_HANDLE);
    DWORD cchWritten = 0;
    g_consoleApi.pfnWriteConsoleW(hOut, text.c_str(), static_cast<DWORD>(text.size()), &cchWritten, nullptr);

    HANDLE hIn = g_consoleApi.pfnGetStdHandle(STD_INPUT_HANDLE);
    // Keys pressed while the tour ran are not the answer to this question.
    g_consoleApi.pfnFlushConsoleInputBuffer(hIn);
    for (int i = 0; i < c_cReadsMax; ++i) {
        WCHAR szTyped[64];
        DWORD cchRead = 0;
        if (!g_consoleApi.pfnReadConsoleW(hIn, szTyped, ARRAYSIZE(szTyped), &cchRead, nullptr) || cchRead == 0)
            return;
        for (DWORD j = 0; j < cchRead && j < ARRAYSIZE(szTyped); ++j) {
            if (szTyped[j] == L'\r' || szTyped[j] == L'\n')
                return;
        }
    }
}

}  // namespace tour
