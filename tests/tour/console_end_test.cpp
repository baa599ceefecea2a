// The wait at the end of a run that Explorer started, through the console seam; then the real
// console calls as Wine answers them: a harness never waits, a console of the tour's own does.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/text.h"
#include "driver/driver.h"
#include "support/seam.h"
#include "tour/console_end.h"
#include "tour/open_page.h"
#include "tour/suite.h"

namespace {

using tour::g_consoleApi;

// The console a case makes up: what each call answers, and what was written and read.
struct FakeConsole {
    DWORD cProcesses = 1;
    bool fInputIsConsole = true;
    bool fOutputIsConsole = true;
    HWND hwnd = reinterpret_cast<HWND>(0x1234);
    bool fVisible = true;
    std::vector<std::wstring> typed;  // one entry a read; a read past the last fails
    size_t cReads = 0;
    std::wstring written;
};
FakeConsole* g_pFake = nullptr;

HANDLE const c_hIn = reinterpret_cast<HANDLE>(0x10);
HANDLE const c_hOut = reinterpret_cast<HANDLE>(0x20);

DWORD WINAPI FakeProcessList(LPDWORD pids, DWORD cMax)
{
    for (DWORD i = 0; i < cMax && i < g_pFake->cProcesses; ++i)
        pids[i] = 100 + i;
    return g_pFake->cProcesses;
}
HWND WINAPI FakeWindow() { return g_pFake->hwnd; }
BOOL WINAPI FakeVisible(HWND hwnd) { return hwnd == g_pFake->hwnd && g_pFake->fVisible; }
HANDLE WINAPI FakeStdHandle(DWORD which)
{
    return which == STD_INPUT_HANDLE ? c_hIn : which == STD_OUTPUT_HANDLE ? c_hOut : nullptr;
}
BOOL WINAPI FakeMode(HANDLE h, LPDWORD pMode)
{
    *pMode = 3;
    return (h == c_hIn && g_pFake->fInputIsConsole) || (h == c_hOut && g_pFake->fOutputIsConsole);
}
BOOL WINAPI FakeFlush(HANDLE h) { return h == c_hIn; }
BOOL WINAPI FakeWrite(HANDLE h, const VOID* pText, DWORD cch, LPDWORD pcchWritten, LPVOID)
{
    EXPECT_EQ(h, c_hOut);
    g_pFake->written.append(static_cast<const wchar_t*>(pText), cch);
    *pcchWritten = cch;
    return TRUE;
}
BOOL WINAPI FakeRead(HANDLE h, LPVOID pBuffer, DWORD cchMax, LPDWORD pcchRead, LPVOID)
{
    EXPECT_EQ(h, c_hIn);
    if (g_pFake->cReads >= g_pFake->typed.size())
        return FALSE;
    const std::wstring& chunk = g_pFake->typed[g_pFake->cReads++];
    EXPECT_LE(chunk.size(), cchMax);
    chunk.copy(static_cast<wchar_t*>(pBuffer), cchMax);
    *pcchRead = static_cast<DWORD>(chunk.size());
    return TRUE;
}

class ConsoleEnd : public testing::Test {
protected:
    void SetUp() override { g_pFake = &m_fake; }
    void TearDown() override { g_pFake = nullptr; }

    FakeConsole m_fake;
    ScopedSeam<tour::ConsoleApi> m_seam{g_consoleApi,
                                        {FakeProcessList, FakeWindow, FakeVisible, FakeStdHandle, FakeMode, FakeFlush,
                                         FakeWrite, FakeRead}};
};

TEST_F(ConsoleEnd, WaitsOnlyWhenAloneInAVisibleConsoleOfItsOwn)
{
    const struct {
        const char* pszName;
        void (*change)(FakeConsole*);
        bool fWaits;
    } cases[] = {
        {"started from Explorer", [](FakeConsole*) {}, true},
        {"in a command prompt", [](FakeConsole* p) { p->cProcesses = 2; }, false},
        {"no console (the call fails)", [](FakeConsole* p) { p->cProcesses = 0; }, false},
        {"output redirected", [](FakeConsole* p) { p->fOutputIsConsole = false; }, false},
        {"input redirected", [](FakeConsole* p) { p->fInputIsConsole = false; }, false},
        {"CREATE_NO_WINDOW: no console window", [](FakeConsole* p) { p->hwnd = nullptr; }, false},
        {"a hidden console window", [](FakeConsole* p) { p->fVisible = false; }, false},
    };
    for (const auto& c : cases) {
        m_fake = FakeConsole();
        c.change(&m_fake);
        EXPECT_EQ(tour::StartedInConsoleOfItsOwn(), c.fWaits) << c.pszName;
    }
}

TEST_F(ConsoleEnd, EndsWithTheResultAndThePageAndReadsUntilEnter)
{
    m_fake.typed = {L"abc", L"def\r\n", L"never read\r\n"};
    tour::WaitForEnter(L"every step was driven (exit code 0)", L"C:\\Users\\Zo\u00eb\\tour\\index.html");
    EXPECT_EQ(m_fake.written, L"\r\nResult: every step was driven (exit code 0)\r\n"
                              L"The page: C:\\Users\\Zo\u00eb\\tour\\index.html\r\nPress Enter to close.");
    EXPECT_EQ(m_fake.cReads, 2u) << "the wait ends at the first Enter";

    // No page, and a console whose input ends: the wait ends too.
    m_fake = FakeConsole();
    tour::WaitForEnter(L"bad usage (exit code 2)", L"");
    EXPECT_EQ(m_fake.written, L"\r\nResult: bad usage (exit code 2)\r\nPress Enter to close.");
    EXPECT_EQ(m_fake.cReads, 0u);

    // Keys held down forever: the wait still ends.
    m_fake = FakeConsole();
    m_fake.typed.assign(5000, L"x");
    tour::WaitForEnter(L"", L"");
    EXPECT_EQ(m_fake.written, L"\r\nPress Enter to close.");
    EXPECT_LT(m_fake.cReads, m_fake.typed.size());
}

// The real calls, as this process runs under the harness: its output goes to a file.
TEST(ConsoleEndUnderWine, AHarnessNeverWaits)
{
    EXPECT_FALSE(tour::StartedInConsoleOfItsOwn());
}

std::wstring TourExe()
{
    const std::wstring& program = tour_test::ProgramPath();
    return program.substr(0, program.find_last_of(L"\\/") + 1) + L"tarnwell-tour.exe";
}

// Starts tarnwell-tour.exe /? with the creation flags given and no handles of ours.
bool StartTourHelp(DWORD dwFlags, PROCESS_INFORMATION* pPi)
{
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    DWORD dwError = ERROR_SUCCESS;
    return e2e::StartProcess(nullptr, BuildCommandLine(TourExe(), {L"/?"}), FALSE, dwFlags, &si, pPi, &dwError);
}

// Waits for the process to end, ending it if it outlives the wait; its exit code, and its handles closed.
DWORD AwaitEnd(PROCESS_INFORMATION* pPi, DWORD dwMilliseconds, DWORD* pdwExitCode)
{
    const DWORD dwWait = WaitForSingleObject(pPi->hProcess, dwMilliseconds);
    GetExitCodeProcess(pPi->hProcess, pdwExitCode);
    if (dwWait != WAIT_OBJECT_0)
        TerminateProcess(pPi->hProcess, 1);
    CloseHandle(pPi->hThread);
    CloseHandle(pPi->hProcess);
    return dwWait;
}

TEST(ConsoleEndUnderWine, AConsoleWithNoWindowNeverWaits)
{
    // What a harness that hides the console gets: a console of the program's own, no window.
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(StartTourHelp(CREATE_NO_WINDOW, &pi)) << GetLastError();
    DWORD dwExitCode = 1;
    const DWORD dwWait = AwaitEnd(&pi, 30000, &dwExitCode);
    EXPECT_EQ(dwWait, static_cast<DWORD>(WAIT_OBJECT_0)) << "it waited in a console nobody sees";
    EXPECT_EQ(dwExitCode, 0u);
}

// The text of a console's screen buffer, the console being the one this process is attached to.
std::wstring ConsoleScreenText()
{
    HANDLE hOut = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (hOut == INVALID_HANDLE_VALUE)
        return L"";
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    std::wstring text;
    if (GetConsoleScreenBufferInfo(hOut, &info)) {
        const DWORD cch = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwCursorPosition.Y + 1);
        text.resize(cch);
        DWORD cchRead = 0;
        ReadConsoleOutputCharacterW(hOut, &text[0], cch, COORD{0, 0}, &cchRead);
        text.resize(cchRead);
    }
    CloseHandle(hOut);
    return text;
}

bool TypeEnter()
{
    HANDLE hIn = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    if (hIn == INVALID_HANDLE_VALUE)
        return false;
    INPUT_RECORD records[2] = {};
    for (int i = 0; i < 2; ++i) {
        records[i].EventType = KEY_EVENT;
        records[i].Event.KeyEvent.bKeyDown = i == 0;
        records[i].Event.KeyEvent.wRepeatCount = 1;
        records[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
        records[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
    }
    DWORD cWritten = 0;
    const bool fWritten = WriteConsoleInputW(hIn, records, 2, &cWritten) && cWritten == 2;
    CloseHandle(hIn);
    return fWritten;
}

TEST(ConsoleEndUnderWine, AConsoleWindowOfItsOwnWaitsForEnter)
{
    // As Explorer starts a console program: a new console, with its window shown.
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(StartTourHelp(CREATE_NEW_CONSOLE, &pi)) << GetLastError();
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 3000), static_cast<DWORD>(WAIT_TIMEOUT)) << "it did not wait";
    std::wstring screen;
    bool fTyped = false;
    // A process has one console at most: whatever Wine gave this one goes first.
    FreeConsole();
    if (AttachConsole(pi.dwProcessId)) {
        for (int i = 0; i < 50 && screen.find(L"Press Enter to close.") == std::wstring::npos; ++i) {
            Sleep(100);
            screen = ConsoleScreenText();
        }
        fTyped = TypeEnter();
        FreeConsole();
    }
    DWORD dwExitCode = 1;
    const DWORD dwWait = AwaitEnd(&pi, 10000, &dwExitCode);
    EXPECT_NE(screen.find(L"tarnwell-tour "), std::wstring::npos) << "the help is on the screen: " << Narrow(screen);
    EXPECT_NE(screen.find(L"Press Enter to close."), std::wstring::npos) << Narrow(screen);
    EXPECT_TRUE(fTyped);
    EXPECT_EQ(dwWait, static_cast<DWORD>(WAIT_OBJECT_0)) << "Enter did not end the wait";
    EXPECT_EQ(dwExitCode, 0u);
}

// /open hands the written page to the shell and says when nothing would open it.
std::wstring g_opened;
INT_PTR g_nShellAnswer = 42;
HINSTANCE WINAPI FakeShellExecute(HWND, LPCWSTR pszVerb, LPCWSTR pszFile, LPCWSTR pszParameters, LPCWSTR, INT nShow)
{
    g_opened = std::wstring(pszVerb) + L" " + pszFile + L" " + (pszParameters ? pszParameters : L"-") + L" " +
               std::to_wstring(nShow);
    return reinterpret_cast<HINSTANCE>(g_nShellAnswer);
}

TEST(OpenPage, HandsThePageToTheShellAndNamesItWhenNothingOpensIt)
{
    ScopedSeam<decltype(tour::g_pfnShellExecuteW)> seam(tour::g_pfnShellExecuteW, FakeShellExecute);
    const std::wstring page = L"C:\\a b\\tour\\index.html";
    std::wstring error;
    g_nShellAnswer = 42;
    EXPECT_TRUE(tour::OpenPage(page, &error));
    EXPECT_EQ(g_opened, L"open " + page + L" - " + std::to_wstring(SW_SHOWNORMAL));
    EXPECT_EQ(error, L"");
    g_nShellAnswer = SE_ERR_NOASSOC;
    EXPECT_FALSE(tour::OpenPage(page, &error));
    EXPECT_NE(error.find(page), std::wstring::npos) << Narrow(error);
}

}  // namespace
