// The driver's own command-line building: what the program splits out must be exactly the
// arguments the cases give, or every case would test the wrong command line.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "driver/driver.h"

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

}  // namespace

}  // namespace e2e
