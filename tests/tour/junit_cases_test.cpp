// JUnit files for CI: each case's file is written where junit_read.py, with Debian's junitparser,
// reads it back beside what the comparison itself found (summary.json: every testcase and the
// failures it must carry, from the comparison's result, not from the file). Then the rules of
// the file's place: written whole, and on exit 2 removed only when the tour wrote it.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "common/test_files.h"
#include "common/text.h"
#include "record_fixture.h"
#include "text_file.h"
#include "tour/compare/compare.h"
#include "tour/compare_command.h"
#include "tour/pages/junit_tour.h"
#include "tour/pages/junit_xml.h"
#include "tour/record/record_read.h"
#include "tour_paths.h"

namespace {

using nlohmann::json;

// Every character class a record someone sent can carry in a text: controls, DEL and C1,
// markup, the end of a CDATA section, non-characters, the last code point, other scripts.
std::string HostileText()
{
    std::string text = "hostile:";
    for (char ch = 1; ch < 0x20; ++ch)
        text += ch;
    text += "\x7F \xC2\x80\xC2\x9F <b>&amp;</b> \"'&<> ]]> \xEF\xBF\xBE\xEF\xBF\xBF \xEF\xB7\x90 \xF4\x8F\xBF\xBF "
            "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x98\x80 \xE2\x80\xAE";
    return text;
}

// What a consumer must find: a testcase per configuration and step, each with its failures'
// types, from the comparisons' result.
json Expected(const std::vector<Comparison>& comparisons, int nOutcome)
{
    json cases = json::array();
    const auto letter = [](size_t i) { return std::string(1, static_cast<char>('A' + i)); };
    for (size_t i = 0; i < comparisons.size(); ++i) {
        const std::string prefix = "tarnwell." + (comparisons.size() > 1 ? letter(i + 1) + "." : std::string());
        for (const ConfigurationComparison& configuration : comparisons[i].configurations) {
            json failures = json::array();
            if (!configuration.pConfigA || !configuration.pConfigB)
                failures.push_back("missing");
            else if (configuration.fProblemDiffers)
                failures.push_back("answer");
            cases.push_back({{"classname", prefix + configuration.key}, {"name", "configuration"},
                             {"failures", failures}, {"title", configuration.title}});
            for (const StepComparison& step : comparisons[i].steps) {
                if (step.configKey != configuration.key)
                    continue;
                json stepFailures = json::array();
                if (!InBoth(step))
                    stepFailures.push_back("missing");
                if (InBoth(step) && step.fAnswersDiffer)
                    stepFailures.push_back("answer");
                if (InBoth(step) && step.fPicturesDiffer)
                    stepFailures.push_back("picture");
                cases.push_back({{"classname", prefix + configuration.key}, {"name", step.stepKey},
                                 {"failures", stepFailures}, {"title", step.stepTitle}});
            }
        }
    }
    return {{"outcome", nOutcome}, {"cases", cases}};
}

class JUnitCases : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        ASSERT_FALSE(g_tourPaths.work.empty()) << "--work= names where the files go";
    }

    std::wstring Folder(const std::wstring& name) const { return m_folder.File(name); }

    // Compares the records (each a folder of a saved record), writes the case's JUnit file and
    // summary.json under work\<name>, and returns the exit code.
    int WriteCase(const std::wstring& name, const std::vector<std::wstring>& folders,
                  const CompareOptions& options = {})
    {
        const std::wstring caseFolder = g_tourPaths.work + L"\\" + name;
        CreateDirectoryW(g_tourPaths.work.c_str(), nullptr);
        CreateDirectoryW(caseFolder.c_str(), nullptr);
        const int nOutcome = RunComparison(folders, caseFolder + L"\\page", {options, caseFolder + L"\\junit.xml"});
        // The comparison's own result, made again here from the records for the reader to hold
        // the file against.
        std::vector<json> loaded(folders.size());
        std::vector<ComparedRecord> records;
        for (size_t i = 0; i < folders.size(); ++i) {
            std::wstring path, error;
            EXPECT_TRUE(LoadRecord(folders[i], &loaded[i], &path, &error)) << Narrow(error);
            records.push_back({&loaded[i], path, RecordFolder(path)});
        }
        const std::vector<Comparison> comparisons = CompareWithBaseline(records, options);
        EXPECT_EQ(ComparisonOutcome(comparisons), nOutcome);
        const std::string summary = Expected(comparisons, nOutcome).dump(1);
        EXPECT_TRUE(WriteFileBytes(caseFolder + L"\\summary.json", Bytes(summary)));
        EXPECT_FALSE(Exists(caseFolder + L"\\junit.xml.partial"));
        return nOutcome;
    }

    // A record from the fixture, changed by change, saved under name.
    std::wstring Saved(const std::wstring& name, const std::function<void(json&, const std::wstring&)>& change)
    {
        json record = MakeRecord(2, 3);
        const std::wstring folder = Folder(name);
        EXPECT_TRUE(SaveRecord(record, folder));
        if (change)
            change(record, folder);
        EXPECT_TRUE(SaveRecord(record, folder));
        return folder;
    }

    TestFolder m_folder;
};

void ChangePixel(json& record, const std::wstring& folder)
{
    std::vector<uint32_t> pixels = PicturePixels(StepOf(record, 1, 2));
    pixels[7] ^= 0x0000FF;
    ASSERT_TRUE(ReplacePicture(&StepOf(record, 1, 2), folder, 8, 6, pixels));
}

TEST_F(JUnitCases, ComparisonsForTheReaderToCount)
{
    const std::wstring a = Saved(L"a", nullptr);
    struct Case {
        const wchar_t* pszName;
        std::function<void(json&, const std::wstring&)> change;
        int nOutcome;
    };
    const std::vector<Case> cases = {
        {L"agree", nullptr, 0},
        {L"answers", [](json& r, const std::wstring&) { StepOf(r, 0, 1)["boxes"][0]["text"] = "Answer 9"; }, 1},
        {L"pictures", ChangePixel, 3},
        {L"one-record-only",
         [](json& r, const std::wstring&) {
             json& steps = r["configurations"][1]["steps"];
             steps.erase(steps.begin() + 2);
         },
         1},
        {L"configuration-problem",
         [](json& r, const std::wstring&) { r["configurations"][0]["problem"] = "the program ended with exit code 7"; },
         1},
        {L"hostile",
         [](json& r, const std::wstring&) {
             r["configurations"][0]["title"] = HostileText();
             StepOf(r, 0, 1)["title"] = HostileText();
             StepOf(r, 0, 1)["boxes"][0]["text"] = HostileText();
             StepOf(r, 1, 1)["problem"] = HostileText();
             r["configurations"][1]["problem"] = HostileText();
             StepOf(r, 1, 2)["key"] = HostileText();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.pszName));
        const std::wstring b = Saved(std::wstring(c.pszName) + L"-b", c.change);
        EXPECT_EQ(WriteCase(c.pszName, {a, b}), c.nOutcome);
    }
    // Four records, each against the first; and the hostile one as the baseline, so that its
    // texts stand where the file names suites and cases.
    const std::wstring picture = Saved(L"many-picture", ChangePixel);
    const std::wstring answer =
        Saved(L"many-answer", [](json& r, const std::wstring&) { StepOf(r, 1, 0)["boxes"] = json::array(); });
    EXPECT_EQ(WriteCase(L"four-records", {a, Saved(L"many-same", nullptr), picture, answer}), 1);
    EXPECT_EQ(WriteCase(L"hostile-baseline", {Folder(L"hostile-b"), a}), 1);
    // Under /pictures:background a pixel of a picture without regions is background: it fails.
    EXPECT_EQ(WriteCase(L"pictures-background", {a, picture}, {true}), 3);
}

TEST_F(JUnitCases, ATourRunForTheReaderToCount)
{
    json record = MakeRecord(2, 3);
    StepOf(record, 0, 2)["problem"] = "the dialog did not show";
    record["configurations"][1]["problem"] = "the program ended with exit code 7";
    StepOf(record, 1, 1)["boxes"][0]["text"] = HostileText();
    const std::vector<std::vector<double>> seconds = {{0.5, 1.25, 2.0}, {0.25}};
    const std::string xml = TourJUnit(record, seconds);
    const std::wstring caseFolder = g_tourPaths.work + L"\\tour";
    CreateDirectoryW(g_tourPaths.work.c_str(), nullptr);
    CreateDirectoryW(caseFolder.c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(caseFolder + L"\\junit.xml", Bytes(xml)));
    json cases = json::array();
    for (size_t iConfiguration = 0; iConfiguration < record["configurations"].size(); ++iConfiguration) {
        const json& configuration = record["configurations"][iConfiguration];
        const std::string classname = "tarnwell." + configuration["key"].get<std::string>();
        cases.push_back({{"classname", classname},
                         {"name", "configuration"},
                         {"errors", configuration["problem"].is_string() ? 1 : 0},
                         {"title", configuration["title"]}});
        for (size_t iStep = 0; iStep < configuration["steps"].size(); ++iStep) {
            const json& step = configuration["steps"][iStep];
            json expected = {{"classname", classname},
                             {"name", step["key"]},
                             {"errors", step["problem"].is_string() ? 1 : 0},
                             {"title", step["title"]},
                             {"boxes", step["boxes"]}};
            // A step the run has no time for has none in the file.
            if (iStep < seconds[iConfiguration].size())
                expected["time"] = seconds[iConfiguration][iStep];
            cases.push_back(expected);
        }
    }
    const std::string summary = json{{"cases", cases}}.dump(1);
    ASSERT_TRUE(WriteFileBytes(caseFolder + L"\\summary.json", Bytes(summary)));
}

TEST(JUnitText, CharactersXmlCannotCarryBecomeTheReplacementCharacter)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::string text, expected;
    } cases[] = {
        {"plain text", "plain text"},
        {"<a href=\"x\">&'</a>", "&lt;a href=&quot;x&quot;&gt;&amp;&apos;&lt;/a&gt;"},
        {"tab\tline\nreturn\r", "tab&#9;line&#10;return&#13;"},
        {std::string("nul\0one\x01", 8), "nul" + replacement + "one" + replacement},
        {"\x1F\x7F", replacement + "\x7F"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF", replacement + replacement},                 // U+FFFE, U+FFFF
        {"\xEF\xBF\xBD\xEE\x80\x80", "\xEF\xBF\xBD\xEE\x80\x80"},                 // U+FFFD, U+E000 stay
        {"\xED\xA0\x80", replacement + replacement + replacement},                // a surrogate's bytes
        {"\xC0\xAF", replacement + replacement},                                  // an overlong '/'
        {"cut \xE2\x82", "cut " + replacement + replacement},                     // a sequence cut short
        {"\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},  // beyond the BMP
        {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},  // past U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlText(c.text), c.expected) << c.text;
}

TEST_F(JUnitCases, OnExitTwoOnlyTheToursOwnFileIsRemoved)
{
    const std::wstring a = Saved(L"a", nullptr);
    const std::wstring broken = m_folder.Write(L"broken.json", {'{', 'x'});
    const std::wstring junit = Folder(L"junit.xml");
    const std::wstring out = Folder(L"out");
    ASSERT_EQ(RunComparison({a, a}, out, {{}, junit}), 0);
    const std::string written = ReadText(junit);
    EXPECT_TRUE(IsTourJUnit(Bytes(written)));
    // Its own earlier file goes with a comparison that ends with 2.
    EXPECT_EQ(RunComparison({a, broken}, out, {{}, junit}), 2);
    EXPECT_FALSE(Exists(junit));
    // Another program's file, a file that only names the tour further in, and an input stay.
    const struct {
        const char* pszWhat;
        std::string text;
        bool fAsInput;
    } kept[] = {
        {"another program's JUnit file", "<?xml version=\"1.0\"?>\n<testsuites name=\"other\"></testsuites>\n", false},
        {"a file naming the tour after its head",
         "<?xml version=\"1.0\"?>\n<testsuites>\n" + JUnitHead({}) + "</testsuites>\n", false},
        {"the tour's file given as a record", written, true},
    };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.pszWhat);
        ASSERT_TRUE(WriteFileBytes(junit, Bytes(k.text)));
        EXPECT_EQ(RunComparison({a, k.fAsInput ? junit : broken}, out, {{}, junit}), 2);
        EXPECT_EQ(ReadText(junit), k.text);
    }
}

}  // namespace
