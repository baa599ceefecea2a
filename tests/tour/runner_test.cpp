// The tour keeps going when the toured program does not behave: each step is recorded, with
// its problem, and the record is still written. The faults come from a stand-in program
// (faulting_program.cpp) that misbehaves as its inherited environment says.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <string>

#include "common/test_files.h"
#include "common/text.h"
#include "record_copy.h"
#include "res/resource.h"
#include "text_file.h"
#include "tour/pages/page.h"
#include "tour/record/record_read.h"
#include "tour/run/program_end.h"
#include "tour/run/runner.h"
#include "tour/run/steps.h"
#include "tour/suite.h"

namespace {

using nlohmann::json;

constexpr char c_szNotRun[] = "not run: the program was not running";
constexpr char c_szEndedByTour[] = "the program did not answer and was ended by the tour";

// Processes of this prefix's server that run the program of that path.
int ProcessesOf(const std::wstring& exe)
{
    const std::wstring name = exe.substr(exe.find_last_of(L"\\/") + 1);
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return -1;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    int cFound = 0;
    for (BOOL fMore = Process32FirstW(hSnapshot, &entry); fMore; fMore = Process32NextW(hSnapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, name.c_str()) == 0)
            ++cFound;
    }
    CloseHandle(hSnapshot);
    return cFound;
}

// Sets an environment variable for the programs the tour starts, and removes it again.
class ScopedVariable {
public:
    ScopedVariable(LPCWSTR pszName, LPCWSTR pszValue) : m_pszName(pszName) { SetEnvironmentVariableW(pszName, pszValue); }
    ~ScopedVariable() { SetEnvironmentVariableW(m_pszName, nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    LPCWSTR m_pszName;
};

TEST(ProgramEnding, TellsACrashFromAnExitCode)
{
    const struct {
        DWORD dwExitCode;
        const char* pszExpected;
    } cases[] = {
        {0, "the program ended with exit code 0"},
        {7, "the program ended with exit code 7"},
        {0xFFFFFFFF, "the program ended with exit code -1"},  // ExitProcess(-1)
        {0x7FFFFFFF, "the program ended with exit code 2147483647"},
        {0xA0000000, "the program ended with exit code -1610612736"},  // customer bit: not the system's
        {0xE06D7363, "the program ended with exit code -529697949"},
        {0x40010005, "the program ended with exit code 1073807365"},  // informational severity
        {0xC0000005, "the program crashed with exception code 0xC0000005"},
        {0xC00000FD, "the program crashed with exception code 0xC00000FD"},
        {0x80000003, "the program crashed with exception code 0x80000003"},  // a breakpoint
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pszExpected, tour::ProgramEnding(c.dwExitCode)) << std::hex << c.dwExitCode;
}

TEST(TourRunner, AProgramThatEndsAtOnceLeavesAStepByStepRecordOfProblems)
{
    // A real program that shows no window and ends at once, whatever its arguments.
    WCHAR szSystem[MAX_PATH];
    ASSERT_NE(0u, GetSystemDirectoryW(szSystem, MAX_PATH));
    const std::wstring exe = std::wstring(szSystem) + L"\\hostname.exe";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(exe.c_str()));
    TestFolder out;
    ASSERT_TRUE(out.IsValid());

    tour::TourResult result;
    std::wstring error;
    ASSERT_TRUE(tour::RunTour(exe, out.Path(), &result, &error));
    const size_t cSteps = tour::TourSteps({}).size();
    const json& configurations = result.record["configurations"];
    ASSERT_EQ(tour::Configurations().size(), configurations.size());
    EXPECT_EQ(static_cast<int>(configurations.size() * (cSteps + 1)), result.cProblems)
        << "every step and every configuration's end";
    for (const json& configuration : configurations) {
        ASSERT_EQ(cSteps, configuration["steps"].size());
        // Its exit code is its own, but named, the same at the start and at the end.
        const json& start = configuration["steps"][0];
        EXPECT_EQ("start", start["key"]);
        const std::string startProblem = start["problem"].is_string() ? start["problem"].get<std::string>() : "";
        EXPECT_EQ(0u, startProblem.rfind("no main window: the program ended with exit code ", 0)) << startProblem;
        EXPECT_EQ(startProblem.substr(16) + " before the tour was done", configuration["problem"]);
        for (const json& step : configuration["steps"]) {
            EXPECT_TRUE(step["problem"].is_string()) << step["key"];
            EXPECT_TRUE(step["picture"].is_null()) << step["key"];
            EXPECT_TRUE(step["boxes"].empty()) << step["key"];
        }
    }
    // The file holds what the run returned, and the tour's own comparison reads it.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(out.File(L"record.json").c_str()));
    EXPECT_EQ(result.record, json::parse(ReadText(out.File(L"record.json")), nullptr, false));
    LoadOrFail(out.Path());  // whatever the tour writes, its own reader reads
    ASSERT_TRUE(WriteIndexPage(result.record, out.Path(), &error)) << Narrow(error);
}

TEST(TourRunner, NoProgramNoRecord)
{
    TestFolder out;
    ASSERT_TRUE(out.IsValid());
    tour::TourResult result;
    std::wstring error;
    const struct {
        std::wstring exe;
        std::wstring why;
    } cases[] = {
        {out.File(L"missing.exe"), L"no program to tour at " + out.File(L"missing.exe")},
        // A folder would be toured step by step, every step failing, into a record of no program.
        {out.Path(), out.Path() + L" is a folder, not a program"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(tour::RunTour(c.exe, out.Path(), &result, &error));
        EXPECT_EQ(error, c.why);
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(out.File(L"record.json").c_str()));
    }
}

// One way the program faults, and what the record must say of it. The faults that cost the
// tour its full wait hit one configuration alone, which also shows that the others run on.
struct FaultCase {
    const char* pszName;
    const wchar_t* pszFault;      // TARNWELL_FAULT
    const wchar_t* pszWith;       // TARNWELL_FAULT_WITH: the options of the configurations hit; empty: all
    const char* pszStep;          // the step it shows at
    const char* pszProblem;       // that step's problem; null: none
    const char* pszBox;           // a box that step shows with the warning icon; null: none
    const char* pszConfiguration; // the problem of a configuration hit; null: none
    bool fRepainted = false;      // the step's picture differs from the step before's
};

void PrintTo(const FaultCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// The three that wait out the tour's full time come first: after the three cases above, each
// falls to a shard of its own (GoogleTest's shard k of six takes every sixth case from the k-th),
// beside one short row at most.
const FaultCase c_faults[] = {
    {"NeverShowsAWindow", L"no-window", L"/manifest:off /messages:off", "start",
     "no main window: no answer within 15 s", nullptr, c_szEndedByTour},
    {"HangsAtACommand", L"hang:1402", L"/manifest:on /messages:off", "bkcolor-get-start",
     "the command did not finish within 15 s", nullptr, c_szEndedByTour},
    {"HangsAtOkInTheUrlDialog", L"hang-at-ok:1405", L"/manifest:off /messages:on", "url-set",
     "the program stopped answering after OK in the dialog", nullptr, c_szEndedByTour},
    // The picture is of what the paint drew, not of the screen before it.
    {"PaintsLate", L"slow-paint:1402", L"/manifest:off /messages:on", "bkcolor-get-start", nullptr, nullptr, nullptr,
     true},
    {"CrashesAtACommand", L"crash:1102", L"", "view-smallicons",
     "the program crashed with exception code 0xC0000005", nullptr,
     "the program crashed with exception code 0xC0000005 before the tour was done"},
    {"CrashesAtAColumnClick", L"crash-at-click", L"/manifest:on /messages:off", "column-click",
     "the program crashed with exception code 0xC0000005", nullptr,
     "the program crashed with exception code 0xC0000005 before the tour was done"},
    {"ShowsAnExtraBox", L"box:1402", L"/manifest:on /messages:on", "bkcolor-get-start", nullptr, "One box more",
     nullptr},
    {"ExitsAtACommand", L"exit:1201:7", L"", "style-report", "the program ended with exit code 7", nullptr,
     "the program ended with exit code 7 before the tour was done"},
    // As tarnwell.exe ends after a bad option: ExitProcess(-1), named as the program's own number.
    {"ExitsAtOnce", L"exit-at-start:0xFFFFFFFF", L"", "start", "no main window: the program ended with exit code -1",
     nullptr, "the program ended with exit code -1 before the tour was done"},
};

bool HitBy(const json& configuration, const std::wstring& with)
{
    for (size_t start = 0; start < with.size();) {
        const size_t end = std::min(with.find(L' ', start), with.size());
        const std::string option = Narrow(with.substr(start, end - start));
        bool fFound = false;
        for (const json& given : configuration["options"])
            fFound = fFound || given == option;
        if (!fFound)
            return false;
        start = end + 1;
    }
    return true;
}

class TourRunnerFault : public testing::TestWithParam<FaultCase> {};

TEST_P(TourRunnerFault, IsRecordedAsWhatHappened)
{
    const FaultCase& c = GetParam();
    const std::wstring& exe = tour_test::FaultingProgramPath();
    TestFolder out;
    ASSERT_TRUE(out.IsValid());
    tour::TourResult result;
    std::wstring error;
    {
        ScopedVariable fault(L"TARNWELL_FAULT", c.pszFault);
        ScopedVariable with(L"TARNWELL_FAULT_WITH", c.pszWith);
        ASSERT_TRUE(tour::RunTour(exe, out.Path(), &result, &error)) << Narrow(error);
    }
    EXPECT_EQ(0, ProcessesOf(exe)) << "a toured program was left running";

    const json& configurations = result.record["configurations"];
    ASSERT_EQ(tour::Configurations().size(), configurations.size());
    int cHit = 0;
    int cProblems = 0;
    for (const json& configuration : configurations) {
        SCOPED_TRACE(configuration["key"].get<std::string>());
        const bool fHit = HitBy(configuration, c.pszWith);
        cHit += fHit;
        bool fAtOrAfter = false;
        const json* pBefore = nullptr;
        for (const json& step : configuration["steps"]) {
            SCOPED_TRACE(step["key"].get<std::string>());
            const bool fAt = fHit && step["key"] == c.pszStep;
            const bool fAfter = fAtOrAfter && c.pszConfiguration;
            fAtOrAfter = fAtOrAfter || fAt;
            cProblems += !step["problem"].is_null();
            if (fAt && c.pszProblem)
                EXPECT_EQ(std::string(c.pszProblem), step["problem"]);
            else if (fAfter)
                EXPECT_EQ(std::string(c_szNotRun), step["problem"]);
            else
                EXPECT_TRUE(step["problem"].is_null()) << step["problem"];
            // The stand-in shows no box of its own: any box is the fault's.
            if (fAt && c.pszBox)
                EXPECT_EQ((json{{{"icon", "warning"}, {"text", c.pszBox}}}), step["boxes"]);
            else
                EXPECT_TRUE(step["boxes"].empty()) << step["boxes"];
            // A step driven to its end has its picture; one the program did not live through has none.
            EXPECT_EQ(step["problem"].is_null(), step["picture"].is_object()) << step["picture"];
            if (fAt && c.fRepainted) {
                if (pBefore)
                    EXPECT_NE((*pBefore)["picture"]["hash"], step["picture"]["hash"]) << "the picture shows the step before";
                else
                    ADD_FAILURE() << "no step before";
            }
            pBefore = &step;
        }
        EXPECT_TRUE(!fHit || fAtOrAfter) << "the step " << c.pszStep << " is missing";
        if (fHit && c.pszConfiguration) {
            EXPECT_EQ(std::string(c.pszConfiguration), configuration["problem"]);
            ++cProblems;
        } else {
            EXPECT_TRUE(configuration["problem"].is_null()) << configuration["problem"];
        }
    }
    EXPECT_EQ(std::wstring(c.pszWith).empty() ? static_cast<int>(configurations.size()) : 1, cHit);
    EXPECT_EQ(cProblems, result.cProblems);
    EXPECT_EQ(result.record, json::parse(ReadText(out.File(L"record.json")), nullptr, false));
    LoadOrFail(out.Path());  // whatever the tour writes, its own reader reads
    // The page shows the steps as recorded, problems and boxes.
    ASSERT_TRUE(WriteIndexPage(result.record, out.Path(), &error)) << Narrow(error);
    const std::string page = WithoutNumberRuns(ReadText(out.File(L"index.html")));
    for (const char* pszText : {c.pszProblem, c.pszBox}) {
        if (pszText) {
            EXPECT_NE(std::string::npos, page.find(pszText)) << pszText;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, TourRunnerFault, testing::ValuesIn(c_faults),
                         [](const testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.pszName); });

}  // namespace
