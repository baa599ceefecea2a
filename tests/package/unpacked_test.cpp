// A release as a Windows user meets it: unzipped into a folder whose path has spaces and
// letters outside ASCII, each program started from that folder with it as the current
// directory (as a double-click starts it). The folder comes as --folder=<Unix or Windows path>.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "driver/driver.h"

namespace {

std::wstring g_folder;

constexpr DWORD c_msTourTimeout = 240000;

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs a program of the folder with the folder as the current directory; its exit code, or
// -1 when it did not start or end in time.
long long RunInFolder(const wchar_t* pszProgram, const std::vector<std::wstring>& args, DWORD msTimeout)
{
    e2e::Program program;
    std::string error;
    if (!program.Start(g_folder + L"\\" + pszProgram, args, &error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    DWORD dwExitCode = 0;
    if (!program.WaitForExit(msTimeout, &dwExitCode)) {
        ADD_FAILURE() << Narrow(pszProgram) << " did not end in time";
        return -1;
    }
    return dwExitCode;
}

// The reference record's folder under records\, by its relative name.
std::wstring PackagedRecord()
{
    WIN32_FIND_DATAW found;
    HANDLE hFind = FindFirstFileW((g_folder + L"\\records\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::wstring name;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != L'.')
            name = std::wstring(L"records\\") + found.cFileName;
    } while (name.empty() && FindNextFileW(hFind, &found));
    FindClose(hFind);
    return name;
}

class Unpacked : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(g_folder.empty()) << "--folder=<the unzipped program folder> is missing";
        ASSERT_TRUE(SetCurrentDirectoryW(g_folder.c_str())) << Narrow(g_folder);
    }
};

TEST_F(Unpacked, TourWritesBesideItselfAndAgreesWithThePackagedRecord)
{
    const std::wstring tour = g_folder + L"\\tour";
    ASSERT_FALSE(Exists(tour)) << "an earlier run's tour folder is left";
    ASSERT_EQ(0, RunInFolder(L"tarnwell-tour.exe", {}, c_msTourTimeout));
    EXPECT_TRUE(Exists(tour + L"\\record.json"));
    EXPECT_TRUE(Exists(tour + L"\\index.html"));

    const std::wstring record = PackagedRecord();
    ASSERT_FALSE(record.empty()) << "no record under records\\";
    EXPECT_EQ(0, RunInFolder(L"tarnwell-tour.exe", {L"/compare:" + record + L",tour"}, c_msTourTimeout));
    EXPECT_TRUE(Exists(tour + L"\\compare.html"));
}

TEST_F(Unpacked, ProgramShowsItsWindowAndEndsWellWhenClosed)
{
    const std::vector<std::wstring> rows[] = {
        {},
        {L"/manifest:off", L"/cominit:no", L"/pos:10,20", L"/size:300,200"},
    };
    for (const auto& args : rows) {
        SCOPED_TRACE(args.empty() ? std::string("no options") : Narrow(args[0]));
        e2e::Program program;
        std::string error;
        ASSERT_TRUE(program.Start(g_folder + L"\\tarnwell.exe", args, &error)) << error;
        ASSERT_NE(nullptr, program.WaitForMainWindow()) << "no main window";
        EXPECT_TRUE(program.MessageBoxes().empty()) << "a box at start-up";
        ASSERT_TRUE(program.CloseMainWindow());
        DWORD dwExitCode = 1;
        ASSERT_TRUE(program.WaitForExit(e2e::c_msExitTimeout, &dwExitCode));
        EXPECT_EQ(0u, dwExitCode);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg.rfind(L"--folder=", 0) == 0)
            g_folder = e2e::WindowsPathFromUnix(arg.substr(9));
    }
    return RUN_ALL_TESTS();
}
