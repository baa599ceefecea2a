// The tour's command line, in the program's own style.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/test_files.h"
#include "common/text.h"
#include "tour/options.h"
#include "tour/record/version.h"

namespace {

using tour::ParseOptions;
using tour::TourOptions;

TEST(TourOptions, AcceptedForms)
{
    const struct {
        std::vector<std::wstring> args;
        bool fHelp;
        const wchar_t* pszExe;
        const wchar_t* pszOut;
        const wchar_t* pszA;
        const wchar_t* pszB;
    } rows[] = {
        {{}, false, L"", L"", L"", L""},
        {{L"/?"}, true, L"", L"", L"", L""},
        {{L"-HELP"}, true, L"", L"", L"", L""},
        {{L"/EXE:C:\\a b\\tarnwell.exe", L"/Out:D:\\out"}, false, L"C:\\a b\\tarnwell.exe", L"D:\\out", L"", L""},
        // A value may hold colons of its own; the last of an option given twice counts.
        {{L"/out:C:\\x", L"-out:C:\\y:z"}, false, L"", L"C:\\y:z", L"", L""},
        {{L"/compare:C:\\a\\record.json,D:\\b"}, false, L"", L"", L"C:\\a\\record.json", L"D:\\b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args.empty() ? std::string("(none)") : std::string(row.args[0].begin(), row.args[0].end()));
        TourOptions options;
        std::wstring error;
        ASSERT_TRUE(ParseOptions(row.args, &options, &error));
        EXPECT_EQ(row.fHelp, options.fHelp);
        EXPECT_EQ(row.pszExe, options.exe);
        EXPECT_EQ(row.pszOut, options.outFolder);
        EXPECT_EQ(*row.pszA != 0, options.fCompare);
        EXPECT_EQ((*row.pszA ? std::vector<std::wstring>{row.pszA, row.pszB} : std::vector<std::wstring>()),
                  options.compareRecords);
    }
}

TEST(TourOptions, OpenIsAFlagOfEitherCommand)
{
    const struct {
        std::vector<std::wstring> args;
        bool fOpen;
        bool fCompare;
    } rows[] = {
        {{}, false, false},
        {{L"/open"}, true, false},
        {{L"-OPEN", L"/out:C:\\x"}, true, false},
        {{L"/compare:A,B", L"/Open"}, true, true},
    };
    for (const auto& row : rows) {
        TourOptions options;
        std::wstring error;
        ASSERT_TRUE(ParseOptions(row.args, &options, &error)) << Narrow(error);
        EXPECT_EQ(row.fOpen, options.fOpen) << row.args.size();
        EXPECT_EQ(row.fCompare, options.fCompare) << row.args.size();
    }
}

TEST(TourOptions, BackgroundOnlyAndTheJUnitFile)
{
    const struct {
        std::vector<std::wstring> args;
        bool fBackgroundOnly;
        const wchar_t* pszJUnit;
    } rows[] = {
        {{L"/compare:A,B"}, false, L""},
        {{L"/compare:A,B", L"/PICTURES:Background"}, true, L""},
        {{L"/pictures:background", L"/compare:A,B", L"/junit:ci\\tour.xml"}, true, L"ci\\tour.xml"},
        {{L"/Junit:C:\\out\\tour.xml"}, false, L"C:\\out\\tour.xml"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.args.back().begin(), row.args.back().end()));
        TourOptions options;
        std::wstring error;
        ASSERT_TRUE(ParseOptions(row.args, &options, &error));
        EXPECT_EQ(row.fBackgroundOnly, options.fBackgroundOnly);
        EXPECT_EQ(row.pszJUnit, options.junitPath);
    }
}

TEST(TourOptions, RefusedFormsNameTheArgument)
{
    const std::vector<std::wstring> rows[] = {
        {L"record.json"},          // a bare argument
        {L"/exe"},                 // no value
        {L"/out:"},                // an empty value
        {L"/bogus:1"},             // no such option
        {L"/compare:onlyone"},     // one record
        {L"/compare:,B"},          // an empty side
        {L"/compare:A,,C"},        // an empty record between two
        {L"/compare:A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q"},  // seventeen records
        {L"/?:x"},                 // help takes no value
        {L"/open:yes"},            // nor does /open
        {L"/pictures:all", L"/compare:A,B"},  // background is the one way
        {L"/pictures:background"},            // a tour run compares nothing
        {L"/junit:"},                          // no file
    };
    for (const auto& args : rows) {
        SCOPED_TRACE(std::string(args[0].begin(), args[0].end()));
        TourOptions options;
        options.exe = L"kept";
        std::wstring error;
        EXPECT_FALSE(ParseOptions(args, &options, &error));
        EXPECT_NE(std::wstring::npos, error.find(args[0])) << "the message names the argument";
        EXPECT_EQ(L"kept", options.exe) << "nothing taken from a refused command line";
    }
}

TEST(TourOptions, HelpOpensWithTheVersion)
{
    const std::wstring version = tour::TourVersionW();
    EXPECT_EQ(0u, tour::HelpText().find(L"tarnwell-tour " + version + L"\n")) << Narrow(tour::HelpText());
    // The project's version number, then the commit where it is no release.
    const std::wstring project = L"" TARNWELL_PROJECT_VERSION;
    EXPECT_EQ(0u, version.find(project));
    EXPECT_TRUE(version.size() == project.size() || version[project.size()] == L'-') << Narrow(version);
}

TEST(TourOptions, HelpFitsAConsoleOfEightyColumnsAndNamesEveryOption)
{
    // An 80th character wraps the line in a legacy console of 80 columns.
    const std::wstring help = tour::HelpText();
    size_t cLines = 0;
    for (size_t start = 0; start < help.size();) {
        const size_t end = help.find(L'\n', start);
        ASSERT_NE(std::wstring::npos, end) << "the help ends with a line break";
        const std::wstring line = help.substr(start, end - start);
        EXPECT_LE(line.size(), 79u) << Narrow(line);
        EXPECT_EQ(std::wstring::npos, line.find(L'\t')) << Narrow(line);
        start = end + 1;
        ++cLines;
    }
    EXPECT_GT(cLines, 10u);
    for (const wchar_t* pszOption : {L"/exe:", L"/out:", L"/compare:", L"/open", L"/?"})
        EXPECT_NE(std::wstring::npos, help.find(L"\n  " + std::wstring(pszOption))) << Narrow(pszOption);
}

TEST(TourOptions, CompareSplitsWhereBothRecordsExist)
{
    TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // A folder name with a comma in it: the split is at the comma that leaves two existing paths.
    const std::wstring a = folder.File(L"run,one");
    const std::wstring b = folder.File(L"two");
    ASSERT_TRUE(CreateDirectoryW(a.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(b.c_str(), nullptr));
    TourOptions options;
    std::wstring error;
    ASSERT_TRUE(ParseOptions({L"/compare:" + a + L"," + b}, &options, &error));
    EXPECT_EQ(options.compareRecords, (std::vector<std::wstring>{a, b}));

    // With more records, every part must exist; "run" and "run,one,two" do not, so they are no part.
    const std::wstring c = folder.File(L"three,");
    ASSERT_TRUE(CreateDirectoryW(c.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"run,one,two").c_str(), nullptr));
    const std::vector<std::wstring> rows[] = {
        {b, a, c},
        {a, b, c, b},
        {c, folder.File(L"run,one,two"), b},
        std::vector<std::wstring>(16, a),
    };
    for (const std::vector<std::wstring>& parts : rows) {
        std::wstring value;
        for (const std::wstring& part : parts)
            value += (value.empty() ? L"" : L",") + part;
        ASSERT_TRUE(ParseOptions({L"/compare:" + value}, &options, &error)) << std::string(value.begin(), value.end());
        EXPECT_EQ(options.compareRecords, parts) << std::string(value.begin(), value.end());
    }
    // Where no split gives existing records, the split is at every comma and the reader names
    // the one that is missing.
    ASSERT_TRUE(ParseOptions({L"/compare:" + a + L",missing," + b}, &options, &error));
    EXPECT_EQ(options.compareRecords, (std::vector<std::wstring>{folder.File(L"run"), L"one", L"missing", b}));
}

}  // namespace
