// The driver's own command-line building: what the program splits out must be exactly the
// arguments the cases give, or every case would test the wrong command line.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/text.h"
#include "driver/driver.h"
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

}  // namespace

}  // namespace e2e
