// The driver's own pieces: its command-line building (what the program splits out must be
// exactly the arguments the cases give, or every case would test the wrong command line), its
// window lists and its screen reads.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dib.h"
#include "common/text.h"
#include "driver/driver.h"
#include "driver/screen_reader.h"
#include "e2e/suite.h"
#include "res/resource.h"

namespace e2e {

namespace {

std::vector<std::wstring> Split(const std::wstring& line)
{
    return SplitCommandLine(line.c_str());
}

TEST(DriverCommandLine, SplitsBackIntoTheSameArguments)
{
    const std::vector<std::wstring> c_args = {
        L"/pos:10,20", L"", L"foo bar", L"say \"hi\"", L"tab\there", L"trailing\\", L"two\\\\",
        L"back\\\"quote", L"C:\\dir with space\\", L"\"", L"\\\\\"", L"caf\u00E9",
    };
    const std::wstring exe = L"Z:\\work\\some dir\\tarnwell.exe";
    const std::vector<std::wstring> split = Split(BuildCommandLine(exe, c_args));
    ASSERT_EQ(c_args.size() + 1, split.size()) << Narrow(BuildCommandLine(exe, c_args));
    EXPECT_EQ(Narrow(exe), Narrow(split[0]));
    for (size_t i = 0; i < c_args.size(); ++i)
        EXPECT_EQ(Narrow(c_args[i]), Narrow(split[i + 1])) << "argument " << i;
}

TEST(DriverCommandLine, PlainArgumentsStayUnquoted)
{
    EXPECT_EQ(L"/messages:off", QuoteArgument(L"/messages:off"));
    EXPECT_EQ(L"\"\"", QuoteArgument(L""));
}

TEST(DriverPaths, UnixPathsMapToDriveZ)
{
    EXPECT_EQ(L"Z:\\work\\main\\build\\tarnwell.exe", WindowsPathFromUnix(L"/work/main/build/tarnwell.exe"));
    EXPECT_EQ(L"C:\\windows\\x.bmp", WindowsPathFromUnix(L"C:\\windows\\x.bmp"));
}

// A program with no process, never started, not started or ended by Kill(), has ended: the
// waits stop at once instead of sitting out their time.
TEST(DriverProcess, WithoutAProcessTheProgramHasEnded)
{
    const struct {
        const char* pszName;
        bool fStart;
        bool fKill;
        std::wstring exe;
    } cases[] = {
        {"never started", false, false, L""},
        {"a start that failed", true, false, ProgramPath() + L".missing"},
        {"killed", true, true, ProgramPath()},
    };
    for (const auto& c : cases) {
        Program program;
        std::string error;
        if (c.fStart) {
            EXPECT_EQ(program.Start(c.exe, {}, &error), c.fKill) << c.pszName << ": " << error;
        }
        if (c.fKill) {
            EXPECT_FALSE(program.HasExited()) << c.pszName << " before Kill()";
            program.Kill();
        }
        EXPECT_EQ(program.ProcessHandle(), nullptr) << c.pszName;
        EXPECT_TRUE(program.HasExited()) << c.pszName;
    }
}

// Two programs side by side: each one's lists hold its own windows only, by the exact class name.
TEST(DriverWindows, ListEachProgramsOwnWindowsOfTheClassAsked)
{
    Program a, b;
    std::string error;
    ASSERT_TRUE(a.Start(ProgramPath(), {}, &error)) << error;
    ASSERT_TRUE(b.Start(ProgramPath(), {}, &error)) << error;
    HWND hwndA = a.WaitForMainWindow();
    HWND hwndB = b.WaitForMainWindow();
    ASSERT_TRUE(hwndA && hwndB);
    for (bool fVisibleOnly : {true, false}) {
        EXPECT_EQ(std::vector<HWND>{hwndA}, a.TopLevelWindows(L"Tarnwell", fVisibleOnly));
        EXPECT_EQ(std::vector<HWND>{hwndB}, b.TopLevelWindows(L"Tarnwell", fVisibleOnly));
        EXPECT_TRUE(a.TopLevelWindows(L"TARNWELL", fVisibleOnly).empty());
    }
    const std::vector<HWND> anyA = a.TopLevelWindows(nullptr, false);
    EXPECT_NE(anyA.end(), std::find(anyA.begin(), anyA.end(), hwndA));
    EXPECT_EQ(anyA.end(), std::find(anyA.begin(), anyA.end(), hwndB));

    // A box is a dialog-class window of its own program alone.
    ASSERT_TRUE(a.PostCommand(IDM_BKCOLOR_GET));
    HWND hwndBox = a.WaitForMessageBox();
    ASSERT_TRUE(hwndBox);
    EXPECT_EQ(std::vector<HWND>{hwndBox}, a.TopLevelWindows(c_szDialogClass, true));
    EXPECT_EQ(std::vector<HWND>{hwndBox}, a.MessageBoxes());
    EXPECT_TRUE(b.TopLevelWindows(c_szDialogClass, false).empty());
    ASSERT_TRUE(ClickButton(hwndBox, IDOK));
    // Gone from sight, which is all the wait promises: it may still be on its way out.
    EXPECT_TRUE(a.WaitForWindowGone(hwndBox));
    EXPECT_TRUE(a.TopLevelWindows(c_szDialogClass, true).empty());
    EXPECT_TRUE(a.MessageBoxes().empty());

    for (Program* pProgram : {&a, &b}) {
        DWORD dwExitCode = 1;
        EXPECT_TRUE(pProgram->CloseMainWindow());
        EXPECT_TRUE(pProgram->WaitForExit(c_msExitTimeout, &dwExitCode));
        EXPECT_EQ(0u, dwExitCode);
    }
}

// A window of the test's own, in four blocks of known colours split off the centre, so that a
// read with its rows, its columns or its colour bytes the wrong way round cannot match.
constexpr COLORREF c_rgBlock[] = {RGB(0x12, 0x34, 0x56), RGB(0xFE, 0x01, 0x80), RGB(0x00, 0xC0, 0x0F),
                                  RGB(0x7A, 0x7B, 0x7C)};

int Block(int x, int y, int cx, int cy)
{
    return (x < cx / 3 ? 0 : 1) + (y < cy / 4 ? 0 : 2);
}

LRESULT CALLBACK BlocksProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg != WM_PAINT)
        return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    const RECT blocks[] = {{0, 0, rc.right / 3, rc.bottom / 4},
                           {rc.right / 3, 0, rc.right, rc.bottom / 4},
                           {0, rc.bottom / 4, rc.right / 3, rc.bottom},
                           {rc.right / 3, rc.bottom / 4, rc.right, rc.bottom}};
    for (int i = 0; i < 4; ++i) {
        HBRUSH hbr = CreateSolidBrush(c_rgBlock[i]);
        FillRect(hdc, &blocks[i], hbr);
        DeleteObject(hbr);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

std::vector<uint32_t> Expected(int cx, int cy)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            pixels.push_back(DibPixelOf(c_rgBlock[Block(x, y, cx, cy)]));
        }
    }
    return pixels;
}

// Reads until the screen shows the window as painted (it reaches the display a moment after it
// is shown); false when it never does.
bool ReadsAsPainted(ScreenReader* pReader, HWND hwnd, int cxClient, int cyClient, std::vector<uint32_t>* pPixels)
{
    const std::vector<uint32_t> expected = Expected(cxClient, cyClient);
    const ULONGLONG deadline = GetTickCount64() + 5000;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        int cx = 0;
        int cy = 0;
        if (pReader->ReadClient(hwnd, &cx, &cy, pPixels) && cx == cxClient && cy == cyClient && *pPixels == expected)
            return true;
        Sleep(20);
    } while (GetTickCount64() < deadline);
    return false;
}

// Reads keep one bitmap while the size stays and make a new one when it changes; each read
// gives the pixels exactly, 0x00RRGGBB from the top row down.
TEST(DriverScreen, ReadsAClientAreaExactlyAcrossSizes)
{
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;  // the blocks move with the size
    wc.lpfnWndProc = BlocksProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TarnwellDriverBlocks";
    ASSERT_TRUE(RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"", WS_POPUP, 40, 30, 61, 45, nullptr, nullptr,
                                wc.hInstance, nullptr);
    ASSERT_TRUE(hwnd);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);

    ScreenReader reader;
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(ReadsAsPainted(&reader, hwnd, 61, 45, &pixels));
    EXPECT_TRUE(ReadsAsPainted(&reader, hwnd, 61, 45, &pixels)) << "the same size again";
    SetWindowPos(hwnd, nullptr, 0, 0, 23, 70, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(ReadsAsPainted(&reader, hwnd, 23, 70, &pixels)) << "after a resize";

    // A window that is gone reads as nothing, and what the caller held stays.
    DestroyWindow(hwnd);
    const std::vector<uint32_t> held = pixels;
    int cx = -1;
    int cy = -1;
    EXPECT_FALSE(reader.ReadClient(hwnd, &cx, &cy, &pixels));
    EXPECT_EQ(held, pixels);
    EXPECT_EQ(-1, cx);
    EXPECT_EQ(-1, cy);
}

}  // namespace

}  // namespace e2e
