// Records someone else sends, made at run time from the kept reference: each is either refused
// as unusable (exit 2, the file named, a short message, nothing written) or, where only a
// picture is wrong, compared with that picture reported and not copied onto the page.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "common/test_files.h"
#include "common/text.h"
#include "record_copy.h"
#include "seconds.h"
#include "text_file.h"
#include "tour/compare/compare.h"
#include "tour/compare/pixel_budget.h"
#include "tour/compare_command.h"
#include "tour/compare_outputs.h"
#include "tour/pages/html.h"
#include "tour/record/folder_tree.h"
#include "tour/record/png.h"
#include "tour/record/record_limits.h"
#include "tour/record/record_read.h"
#include "tour_paths.h"

namespace {

using nlohmann::json;

class HostileRecord : public testing::Test {
protected:
    void SetUp() override
    {
        // Parsing with exceptions off yields a discarded value for bad input, which the is_object
        // check catches. Everything below indexes into m_reference without testing it again.
        ASSERT_FALSE(g_tourPaths.reference.empty()) << "no --reference=";
        m_reference = json::parse(ReadText(g_tourPaths.reference + L"\\record.json"), nullptr, false);
        ASSERT_TRUE(m_reference.is_object());
        ASSERT_TRUE(m_folder.IsValid());
    }

    // The reference's text with the value at a marker replaced by raw JSON text.
    std::string WithRaw(const std::function<void(json&)>& placeMarker, const std::string& raw) const
    {
        json record = m_reference;
        placeMarker(record);
        std::string text = record.dump();
        const size_t i = text.find("\"@raw@\"");
        return i == std::string::npos ? std::string() : text.replace(i, 7, raw);
    }
    std::string With(const std::function<void(json&)>& change) const
    {
        json record = m_reference;
        change(record);
        return record.dump();
    }
    // A folder of the test's own holding record.json and the reference's pictures.
    std::wstring RecordFolderWith(const std::wstring& name, const std::string& text, bool fPictures = false) const
    {
        const std::wstring folder = m_folder.File(name);
        CreateDirectoryW(folder.c_str(), nullptr);
        if (fPictures)
            CopyRecordPictures(m_reference, g_tourPaths.reference, folder);
        EXPECT_TRUE(WriteFileBytes(folder + L"\\record.json", Bytes(text)));
        return folder;
    }
    json m_reference;
    TestFolder m_folder;
};

// Returns a reference into the record passed in, so that callers can change the step in place. It
// stays good only until the arrays around it are replaced or grow.
json& FirstStep(json& record) { return record["configurations"][0]["steps"][0]; }

// Fields of the record's own beside the known ones, up to c in all, in configuration i.
void AddEnvironmentFields(json* pRecord, size_t iConfiguration, size_t c, const std::string& value)
{
    json& environment = (*pRecord)["configurations"][iConfiguration]["environment"];
    for (size_t i = 0; environment.size() < c; ++i)
        environment["field-" + std::to_string(i)] = value;
}

// Gives balanced brackets: Nested(3) is "[[[]]]". Placed in a field of the record it lies one
// level further down, since the record's own object counts as a level.
std::string Nested(int cLevels) { return std::string(cLevels, '[') + std::string(cLevels, ']'); }

std::string Repeated(const std::string& text, size_t c)
{
    std::string repeated;
    for (size_t i = 0; i < c; ++i)
        repeated += text;
    return repeated;
}

TEST_F(HostileRecord, EachUnusableRecordEndsWithTwoNamingTheFileInAShortMessage)
{
    const auto marker = [](const char* pszKey) { return [pszKey](json& r) { r[pszKey] = "@raw@"; }; };
    const auto configurations = [](size_t c, bool fOneStep) {
        return [c, fOneStep](json& r) {
            const json first = r["configurations"][0];
            r["configurations"] = json::array();
            for (size_t i = 0; i < c; ++i) {
                json configuration = first;
                configuration["key"] = "c" + std::to_string(i);
                if (fOneStep)
                    configuration["steps"].erase(configuration["steps"].begin() + 1, configuration["steps"].end());
                r["configurations"].push_back(configuration);
            }
        };
    };
    const auto regions = [](size_t c) {
        return [c](json& r) {
            json& picture = FirstStep(r)["picture"];
            const json first = picture["regions"][0];
            picture["regions"] = json(std::vector<json>(c, first));
        };
    };
    const auto environmentFields = [](size_t c) { return [c](json& r) { AddEnvironmentFields(&r, 0, c, "x"); }; };
    const auto boxes = [](size_t c) {
        return [c](json& r) {
            FirstStep(r)["boxes"] = json::array();
            for (size_t i = 0; i < c; ++i)
                FirstStep(r)["boxes"].push_back({{"icon", "i"}, {"text", "x"}});
        };
    };
    const struct {
        const char* pszName;
        std::string text;
        std::string why;
    } cases[] = {
        {"format nested 100,000 deep", WithRaw(marker("format"), Nested(100000)), "nested deeper than 16 levels"},
        {"a field nested 10,000 deep", WithRaw(marker("extra"), Nested(10000)), "nested deeper than 16 levels"},
        {"a field nested one level too deep", WithRaw(marker("extra"), Nested(tour::c_nNestingMax)),
         "nested deeper than 16 levels"},
        {"300,000 values", WithRaw(marker("extra"), "[" + Repeated("0,", 299999) + "0]"),
         "holds more than 250000 values"},
        {"a number out of range", WithRaw([](json& r) { r["program"]["size"] = "@raw@"; }, "1e400"),
         "not valid JSON (a number out of range)"},
        {"format a long text", With([](json& r) { r["format"] = std::string(3000, '2'); }),
         "a record of format of the kind string"},
        {"a box text of 10,000 bytes", With([](json& r) { r["configurations"][1]["steps"][3]["boxes"] = {
                                                             {{"icon", "information"}, {"text", std::string(10000, 'a')}}}; }),
         "holds a text of 10000 bytes; at most 4096"},
        {"a name of 5,000 bytes", With([](json& r) { r[std::string(5000, 'k')] = 1; }),
         "holds a text of 5000 bytes; at most 4096"},
        {"a long step key twice",
         With([](json& r) {
             for (int i = 0; i < 2; ++i)
                 r["configurations"][0]["steps"][i]["key"] = std::string(4000, 'k');
         }),
         "configurations[0].steps[1].key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...\" is not unique"},
        {"17 configurations", With(configurations(17, false)),
         "configurations has 17 entries; a record holds at most 16"},
        {"1,000 one-step configurations", With(configurations(1000, true)),
         "configurations has 1000 entries; a record holds at most 16"},
        {"129 steps",
         With([](json& r) {
             json& steps = r["configurations"][2]["steps"];
             for (size_t i = steps.size(); i < 129; ++i)
                 steps.push_back(steps[1]), steps.back()["key"] = "more-" + std::to_string(i);
         }),
         "configurations[2].steps has 129 entries; a record holds at most 128"},
        {"17 boxes", With(boxes(17)), "configurations[0].steps[0].boxes has 17 entries; a record holds at most 16"},
        {"100,000 boxes", With(boxes(100000)), "is too large to be a record"},
        {"17 commands",
         With([](json& r) { FirstStep(r)["commands"] = json(std::vector<json>(17, {{"id", 1}, {"menu", "m"}})); }),
         "configurations[0].steps[0].commands has 17 entries"},
        {"a picture of 12000 x 12000",
         With([](json& r) { FirstStep(r)["picture"]["width"] = 12000, FirstStep(r)["picture"]["height"] = 12000; }),
         "configurations[0].steps[0].picture is larger than 4096 x 4096 pixels"},
        {"larger than 2 MB", m_reference.dump() + std::string(static_cast<size_t>(tour::c_cbRecordMax), ' '),
         "is too large to be a record"},
        {"257 regions", With(regions(257)), "configurations[0].steps[0].picture.regions has 257 entries; a record holds at most 256"},
        {"30,000 regions", With(regions(30000)), "picture.regions has 30000 entries; a record holds at most 256"},
        {"a region one pixel past the picture",
         With([](json& r) { FirstStep(r)["picture"]["regions"][0]["right"] = 953; }),
         "configurations[0].steps[0].picture.regions[0] reaches past the picture's 952 x 722 pixels"},
        {"a region from far beyond",
         WithRaw([](json& r) { FirstStep(r)["picture"]["regions"][1]["left"] = "@raw@"; }, "18446744073709551615"),
         "picture.regions[1] holds no pixel"},
        {"a region beyond every number",
         WithRaw([](json& r) { FirstStep(r)["picture"]["regions"][1]["bottom"] = "@raw@"; }, "1e400"),
         "not valid JSON (a number out of range)"},
        {"a region of a kind 4,000 bytes long",
         With([](json& r) { FirstStep(r)["picture"]["regions"][2]["kind"] = std::string(4000, 'h'); }),
         "picture.regions[2].kind \"hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh...\" is not header, icon or label"},
        {"regions nested in a region",
         With([](json& r) { FirstStep(r)["picture"]["regions"][0]["left"] = FirstStep(r)["picture"]["regions"]; }),
         "picture.regions[0].left is not a whole number"},
        {"a changed part past the picture",
         With([](json& r) { r["configurations"][3]["steps"][2]["picture"]["changed"]["bottom"] = 723; }),
         "configurations[3].steps[2].picture.changed reaches past the picture's 952 x 722 pixels"},
        {"a NUL byte after the record", m_reference.dump() + std::string(1, '\0'),
         "not valid JSON (byte " + std::to_string(m_reference.dump().size()) + ")"},
        {"a NUL byte and more after the record", m_reference.dump() + " " + std::string(1, '\0') + "{}",
         "not valid JSON (byte " + std::to_string(m_reference.dump().size() + 1) + ")"},
        {"an environment of one field too many", With(environmentFields(tour::c_cEnvironmentFieldsMax + 1)),
         "configurations[0].environment has " + std::to_string(tour::c_cEnvironmentFieldsMax + 1) +
             " fields; a record holds at most " + std::to_string(tour::c_cEnvironmentFieldsMax)},
        {"an environment of 40,000 fields", With(environmentFields(40000)), "environment has 40000 fields"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_FALSE(c.text.empty());
        const std::wstring folder = RecordFolderWith(L"bad", c.text);
        json record;
        std::wstring path, error;
        EXPECT_FALSE(LoadRecord(folder, &record, &path, &error));
        const std::string message = Narrow(error);
        const std::string file = Narrow(folder + L"\\record.json");
        EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message.substr(0, 300);
        EXPECT_NE(message.find(c.why), std::string::npos) << message.substr(0, 300);
        EXPECT_LE(message.size(), file.size() + 160) << message.substr(0, 300);

        const std::wstring out = m_folder.File(L"out");
        EXPECT_EQ(RunComparison({g_tourPaths.reference, folder}, out), 2);
        EXPECT_FALSE(Exists(out));
    }
}

TEST_F(HostileRecord, ARecordAtEveryLimitIsRead)
{
    const std::string text = WithRaw(
        [](json& r) {
            json& configurations = r["configurations"];
            // The configurations past the reference's hold a step each: only the count is at its limit.
            for (size_t i = configurations.size(); i < tour::c_cConfigurationsMax; ++i) {
                configurations.push_back(configurations[i % 4]);
                configurations.back()["key"] = "more-" + std::to_string(i);
                configurations.back()["steps"].erase(configurations.back()["steps"].begin() + 1,
                                                     configurations.back()["steps"].end());
            }
            json& steps = configurations[1]["steps"];
            for (size_t i = steps.size(); i < tour::c_cStepsMax; ++i) {
                steps.push_back(steps[1]);
                steps.back()["key"] = "more-" + std::to_string(i);
            }
            FirstStep(r)["picture"]["regions"] = json(std::vector<json>(
                tour::c_cRegionsMax, {{"kind", "label"}, {"left", 951}, {"top", 721}, {"right", 952}, {"bottom", 722}}));
            FirstStep(r)["boxes"] =
                json(std::vector<json>(tour::c_cItemsMax, {{"icon", "information"},
                                                           {"text", std::string(tour::c_cbTextMax, 'a')}}));
            r["extra"] = "@raw@";
        },
        Nested(tour::c_nNestingMax - 1));
    const std::wstring folder = RecordFolderWith(L"at-limits", text, true);
    json record;
    std::wstring path, error;
    ASSERT_TRUE(LoadRecord(folder, &record, &path, &error)) << Narrow(error).substr(0, 300);
    EXPECT_EQ(record["configurations"].size(), tour::c_cConfigurationsMax);
    // It differs from the reference where it was changed, and the comparison gets through it.
    const std::wstring out = m_folder.File(L"out");
    EXPECT_EQ(RunComparison({folder, g_tourPaths.reference}, out), 1);
    EXPECT_TRUE(Exists(out + L"\\compare.html"));
}

// Records that each fit but together would make a page of a row per step key and a column per
// configuration and record beyond any use.
TEST_F(HostileRecord, RecordsThatTogetherPassTheComparisonsBoundsEndWithTwo)
{
    // Returns a change that first grows the record to cConfigurations and then renames either the
    // configurations or the steps. The parameters are captured by value because the change runs
    // later, inside With. A record that already has more configurations than asked for is not cut
    // down.
    const auto renamed = [](const char* pszPrefix, bool fSteps, size_t cConfigurations) {
        return [=](json& r) {
            json& configurations = r["configurations"];
            for (size_t i = configurations.size(); i < cConfigurations; ++i) {
                configurations.push_back(configurations[i % 4]);
                configurations.back()["key"] = "more-" + std::to_string(i);
            }
            for (size_t i = 0; i < configurations.size(); ++i) {
                json& configuration = configurations[i];
                if (!fSteps) {
                    configuration["key"] = pszPrefix + std::to_string(i);
                    continue;
                }
                // The configuration's index goes into the new key, so that equal steps of two
                // configurations count as different: a step "x" becomes "s0-x" in the first and
                // "s1-x" in the second.
                for (json& step : configuration["steps"])
                    step["key"] = pszPrefix + std::to_string(i) + "-" + step["key"].get<std::string>();
            }
        };
    };
    // As many configurations of steps with keys of their own as one record may hold: with the
    // reference's steps beside them they pass the bound.
    const size_t cSteps = m_reference["configurations"][0]["steps"].size();
    // The division rounds down, so the renamed steps alone stay within the bound while one more
    // set of cSteps passes it. With 20 steps, for example, 256 / 20 gives 12 configurations: 240
    // keys fit, but the reference's 20 make 260. This counts on the reference's configurations all
    // having the same step keys.
    const size_t cRenamed = tour::c_cStepKeysTogetherMax / cSteps;
    const struct {
        const char* pszName;
        std::string text;
        std::string why;
    } cases[] = {
        {"13 other configurations", With(renamed("other-", false, 13)),
         "the records hold 17 configurations between them; one comparison takes at most 16"},
        {"other steps in as many configurations as fit", With(renamed("s", true, cRenamed)),
         "the records hold " + std::to_string((cRenamed + 1) * cSteps) +
             " steps of different keys between them; one comparison takes at most 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::wstring folder = RecordFolderWith(L"together", c.text);
        json record;
        std::wstring path, error;
        // The record must load by itself; otherwise the exit code 2 below could come from the
        // reader and not from the bound on the two together.
        ASSERT_TRUE(LoadRecord(folder, &record, &path, &error)) << Narrow(error);
        const std::wstring out = m_folder.File(L"out");
        EXPECT_EQ(RunComparison({g_tourPaths.reference, folder}, out), 2);
        EXPECT_FALSE(Exists(out));
        const json reference = m_reference;
        std::wstring together;
        EXPECT_FALSE(RecordsFitTogether({&reference, &record}, &together));
        EXPECT_EQ(Narrow(together), c.why);
        // The same record on its own fits, which shows that it is the union with the reference
        // that is refused.
        EXPECT_TRUE(RecordsFitTogether({&record}, &together)) << Narrow(together);
    }
}

// Records within every bound that a reader of another rule would refuse.
TEST_F(HostileRecord, RecordsWithinTheBoundsAreReadAndCompared)
{
    const auto environment = [](const char* pszField, json value) {
        return [pszField, value](json& r) { r["configurations"][1]["environment"][pszField] = value; };
    };
    const struct {
        const char* pszName;
        std::string text;
    } cases[] = {
        // A whole number is one rule for every field: program.size takes these too.
        {"a DPI of 2^63", With(environment("dpiX", json(9223372036854775808ULL)))},
        {"a colour depth of 2^64 - 1", With(environment("colourDepth", json(18446744073709551615ULL)))},
        {"a program of 2^63 bytes", With([](json& r) { r["program"]["size"] = 9223372036854775808ULL; })},
        {"an environment of as many fields as it may hold",
         With([](json& r) { AddEnvironmentFields(&r, 2, tour::c_cEnvironmentFieldsMax, "x"); })},
        {"whitespace after the record", m_reference.dump() + " \r\n\t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::wstring folder = RecordFolderWith(L"within", c.text, true);
        json record;
        std::wstring path, error;
        EXPECT_TRUE(LoadRecord(folder, &record, &path, &error)) << Narrow(error).substr(0, 300);
        // Environments and programs are shown, not compared as answers.
        const std::wstring out = m_folder.File(L"out-within");
        EXPECT_EQ(RunComparison({g_tourPaths.reference, folder}, out), 0);
        EXPECT_TRUE(Exists(out + L"\\compare.html"));
    }
}

// Environments of many fields each of other values: once the time grew with the square of the
// fields. Judged against the reference's comparison with itself in the same run (one folder of
// pictures where these have two).
TEST_F(HostileRecord, ManyEnvironmentFieldsTakeNoLongerThanAFewOfTheReferencesOwnComparison)
{
    const auto filled = [this](size_t cFields, const std::string& value) {
        return With([cFields, &value](json& r) {
            for (size_t i = 0; i < r["configurations"].size(); ++i)
                AddEnvironmentFields(&r, i, cFields, value);
        });
    };
    const std::wstring out = m_folder.File(L"out-time");
    int nReference = -1;
    const double reference = Seconds([&] { nReference = RunComparison({g_tourPaths.reference, g_tourPaths.reference}, out); });
    ASSERT_EQ(nReference, 0);
    const struct {
        const char* pszName;
        size_t cFields;
        int nOutcome;
    } cases[] = {
        {"as many fields as an environment may hold", tour::c_cEnvironmentFieldsMax, 0},
        {"10,000 fields", 10000, 2},
        {"40,000 fields", 40000, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::wstring a = RecordFolderWith(L"fields-a", filled(c.cFields, "a"), true);
        const std::wstring b = RecordFolderWith(L"fields-b", filled(c.cFields, "b"), true);
        int nOutcome = -1;
        const double seconds = Seconds([&] { nOutcome = RunComparison({a, b}, out); });
        EXPECT_EQ(nOutcome, c.nOutcome);
        EXPECT_LT(seconds, 4 * reference) << seconds << " s against the reference's " << reference << " s";
    }
}

// Every file under a folder, subfolders too, with what it holds.
std::map<std::wstring, std::string> FilesUnder(const std::wstring& folder)
{
    std::map<std::wstring, std::string> files;
    std::vector<std::wstring> folders = {folder};
    while (!folders.empty()) {
        const std::wstring current = folders.back();
        folders.pop_back();
        WIN32_FIND_DATAW found = {};
        HANDLE hFind = FindFirstFileW((current + L"\\*").c_str(), &found);
        if (hFind == INVALID_HANDLE_VALUE)
            continue;
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                folders.push_back(current + L"\\" + name);
            else
                files[current + L"\\" + name] = ReadText(current + L"\\" + name);
        } while (FindNextFileW(hFind, &found));
        FindClose(hFind);
    }
    return files;
}

// When a record file and each file of its pictures folder were last written.
std::map<std::wstring, unsigned long long> WrittenOf(const std::wstring& record)
{
    std::map<std::wstring, unsigned long long> written;
    const auto note = [&written](const std::wstring& path) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
            written[path] = (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                            data.ftLastWriteTime.dwLowDateTime;
    };
    note(record);
    for (const auto& file : FilesUnder(RecordFolder(record) + L"\\pictures"))
        note(file.first);
    return written;
}

// How often a text stands on a page.
// The page's size is bounded by what the records hold only when each record's texts stand on it
// a bounded number of times: a platform once, however many columns are the record's, and a
// box's text once, however long.
TEST_F(HostileRecord, EachRecordsTextsStandOnceOnThePageAndLongListsAreShortened)
{
    std::vector<std::wstring> folders = {g_tourPaths.reference};
    std::vector<std::string> platforms;
    for (const char* pszLetter : {"B", "C"}) {
        const std::string platform = std::string("platform-of-") + pszLetter + "-" + std::string(2000, '<');
        platforms.push_back(HtmlEscape(platform));
        folders.push_back(RecordFolderWith(Widen(pszLetter), With([&platform](json& r) {
                                               r["platform"]["windows"] = platform;
                                               r["configurations"][0]["steps"][1]["boxes"] = {
                                                   {{"icon", "information"}, {"text", platform + " in a box"}}};
                                               // 40 fields of its own differ from the reference's, in two configurations.
                                               for (size_t i = 0; i < 2; ++i) {
                                                   json& environment = r["configurations"][i]["environment"];
                                                   for (size_t j = 0; j < 20; ++j)
                                                       environment[(i * 20 + j < 10 ? "own-0" : "own-") + std::to_string(i * 20 + j)] = true;
                                               }
                                           }),
                                           true));
    }
    const std::wstring out = m_folder.File(L"out-texts");
    for (size_t cRecords : {2, 3}) {
        SCOPED_TRACE(std::to_string(cRecords) + " records");
        EXPECT_EQ(RunComparison(std::vector<std::wstring>(folders.begin(), folders.begin() + cRecords), out), 1);
        const std::string page = ReadText(out + L"\\compare.html");
        // The platform in the header; a long box text in the step's figure, cut short in its cell.
        for (size_t i = 0; i + 1 < cRecords; ++i) {
            const size_t cInBox = Count(page, platforms[i] + " in a box");
            EXPECT_EQ(cInBox, 1u);
            EXPECT_EQ(Count(page, platforms[i]) - cInBox, 1u);
        }
        // The environment note names the first fields that differ and counts the others.
        
        EXPECT_EQ(Count(page, "own-00, own-01, own-02, own-03, own-04, own-05, own-06, own-07 and 32 more differ"), cRecords - 1);
        EXPECT_EQ(Count(page, "own-08"), 0u);
    }
}

// The page's outputs (compare.html, its partial file, the copies of pictures) and the JUnit file
// with its partial file never land on a record or picture compared, and a page that cannot be
// made leaves nothing of this run.
TEST_F(HostileRecord, OutputsNeverLandOnInputsAndAPageThatFailsLeavesNothing)
{
    // A record whose second step answers otherwise, so that its pictures are copied.
    const std::string changed = With([](json& r) { r["configurations"][0]["steps"][1]["boxes"] = json::array(); });
    const std::string pictureFile = m_reference["configurations"][0]["steps"][1]["picture"]["file"];
    const auto writeRecord = [this, &changed](const std::wstring& folder, const std::wstring& name) {
        CopyRecordPictures(m_reference, g_tourPaths.reference, folder);
        EXPECT_TRUE(WriteFileBytes(folder + L"\\" + name, Bytes(changed)));
        return folder + L"\\" + name;
    };
    const std::wstring elsewhere = RecordFolderWith(L"changed", changed, true);
    const struct {
        const char* pszName;
        // Makes the out folder as it is before the comparison; returns the second record to compare.
        std::function<std::wstring(const std::wstring& out)> make;
        int nOutcome;
        const wchar_t* pszJUnit = nullptr;  // the /junit file's name in the out folder; null: none
    } cases[] = {
        {"a record named compare.html in the out folder",
         [&](const std::wstring& out) { return writeRecord(out, L"compare.html"); }, 2},
        {"a record named compare.html.partial in the out folder",
         [&](const std::wstring& out) { return writeRecord(out, L"compare.html.partial"); }, 2},
        {"a record where its pictures' copies would go",
         [&](const std::wstring& out) {
             const std::wstring folder = out + L"\\compare-pictures\\b";
             tour::MakeFolderTree(folder);
             return writeRecord(folder, L"record.json");
         },
         2},
        {"a record beside the page", [&](const std::wstring& out) { return writeRecord(out, L"record.json"); }, 1},
        {"a record at the JUnit path",
         [&](const std::wstring& out) { return writeRecord(out, L"results.xml"); }, 2, L"results.xml"},
        {"a record at the JUnit file's partial file",
         [&](const std::wstring& out) { return writeRecord(out, L"results.xml.partial"); }, 2, L"results.xml"},
        {"a page that cannot be written once the copies are made",
         [&](const std::wstring& out) {
             CreateDirectoryW((out + L"\\compare.html.partial").c_str(), nullptr);
             return elsewhere;
         },
         2},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.pszName);
        const std::wstring out = m_folder.File(L"out-" + std::to_wstring(i));
        ASSERT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
        const std::wstring record = c.make(out);
        // An earlier page, unless a record stands in its place.
        if (!Exists(out + L"\\compare.html")) {
            ASSERT_TRUE(WriteFileBytes(out + L"\\compare.html", Bytes("an earlier page")));
        }
        const std::map<std::wstring, std::string> before = FilesUnder(out);
        const std::map<std::wstring, unsigned long long> writtenBefore = WrittenOf(record);
        CompareCommandOptions options;
        if (c.pszJUnit)
            options.junitPath = out + L"\\" + c.pszJUnit;
        EXPECT_EQ(RunComparison({g_tourPaths.reference, record}, out, options), c.nOutcome);
        // No input is written or removed.
        EXPECT_EQ(WrittenOf(record), writtenBefore);
        if (c.nOutcome == 2) {
            // Nothing of this run is left, and no page of an earlier one unless it is a record compared.
            std::map<std::wstring, std::string> expected = before;
            if (expected[out + L"\\compare.html"] == "an earlier page")
                expected.erase(out + L"\\compare.html");
            EXPECT_EQ(FilesUnder(out), expected);
            EXPECT_FALSE(Exists(out + L"\\compare-pictures\\a"));
        } else {
            EXPECT_NE(ReadText(out + L"\\compare.html"), "an earlier page");
            EXPECT_TRUE(Exists(PicturePath(out, "compare-pictures/b/" + pictureFile)));
        }
    }
}

// Runs one of the system's own Unix programs, as Wine starts them; Wine hands out no handle that
// waits for a Unix process, so the caller waits for what the program does.
bool RunUnixProgram(const wchar_t* pszProgram, const wchar_t* pszOptions, const std::vector<std::wstring>& paths)
{
    using PfnUnixName = char*(__cdecl*)(const WCHAR*);
    // Wine's kernel32 exports this function and Windows' does not, so on Windows the pointer is
    // null and the function reports failure without starting anything.
    const auto pfnUnixName = reinterpret_cast<PfnUnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!pfnUnixName)
        return false;
    // The program's path comes first because the command line carries the program's own name as
    // its first argument. The paths are quoted so that spaces in them do not split them.
    std::wstring line = std::wstring(L"/bin/") + pszProgram + L" " + pszOptions;
    for (const std::wstring& path : paths) {
        char* psz = pfnUnixName(path.c_str());
        line += L" \"" + Widen(psz ? psz : "") + L"\"";
        // Wine allocates the name on the process heap, so it is given back there, after Widen has
        // made its own copy.
        HeapFree(GetProcessHeap(), 0, psz);
    }
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant one. Success means only that the program was started, not that it has done its
    // work.
    return CreateProcessW((std::wstring(L"Z:\\bin\\") + pszProgram).c_str(), &line[0], nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &si, &pi) != FALSE;
}

// Asks every 20 ms for up to 10 seconds. False means that the time ran out, which callers treat as
// a failure of the step they waited for.
bool WaitUntil(const std::function<bool()>& done)
{
    for (ULONGLONG deadline = GetTickCount64() + 10000; GetTickCount64() < deadline; Sleep(20)) {
        if (done())
            return true;
    }
    return false;
}

// A Unix symbolic link, made by the system's ln (Wine makes none through the Windows API) and
// removed again by its rm, before the test's folder is: removing the folder would follow it.
class CUnixLink {
public:
    CUnixLink(const std::wstring& link, const std::wstring& target) : m_link(link)
    {
        // ln takes the target first and the link second. Exists is asked through the link, so the
        // object counts as made only once the link can be seen from the Windows side.
        m_fMade = RunUnixProgram(L"ln", L"-s", {target, link}) && WaitUntil([&link] { return Exists(link); });
    }
    ~CUnixLink()
    {
        // Waits until the link is gone, since rm runs on its own and the folder's removal may
        // follow at once.
        if (m_fMade && RunUnixProgram(L"rm", L"-f", {m_link}))
            WaitUntil([this] { return !Exists(m_link); });
    }
    // A copy would remove the same link a second time, so the tests hold these objects through
    // unique_ptr.
    CUnixLink(const CUnixLink&) = delete;
    CUnixLink& operator=(const CUnixLink&) = delete;
    bool Made() const { return m_fMade; }

private:
    std::wstring m_link;
    bool m_fMade = false;
};

// The smallest PNG that claims a size: signature, IHDR and IEND with their checksums.
std::vector<BYTE> PngHeaderOnly(uint32_t cx, uint32_t cy)
{
    std::vector<BYTE> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends one chunk: length, type, data, checksum. The length counts the data alone, while the
    // checksum covers the type as well, which is why the two are joined in checked first.
    const auto chunk = [&bytes](const char* pszType, const std::vector<BYTE>& data) {
        const auto put32 = [&bytes](uint32_t value) {
            // PNG stores numbers with the highest byte first: 12000 is 0x2EE0 and is written as 00
            // 00 2E E0.
            for (int i = 3; i >= 0; --i)
                bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
        };
        put32(static_cast<uint32_t>(data.size()));
        std::vector<BYTE> checked(pszType, pszType + 4);
        checked.insert(checked.end(), data.begin(), data.end());
        uint32_t crc = 0xFFFFFFFFu;
        for (BYTE b : checked) {
            crc ^= b;
            // One step of the CRC-32 for each bit. Subtracting the lowest bit from zero gives a
            // mask of all ones or all zeros, so the polynomial is applied only when the bit
            // shifted out is 1.
            for (int i = 0; i < 8; ++i)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        bytes.insert(bytes.end(), checked.begin(), checked.end());
        put32(crc ^ 0xFFFFFFFFu);
    };
    std::vector<BYTE> header;
    for (uint32_t value : {cx, cy}) {
        for (int i = 3; i >= 0; --i)
            header.push_back(static_cast<BYTE>(value >> (8 * i)));
    }
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    chunk("IHDR", header);
    // These few bytes cannot hold the pixels of a huge picture. The expected message about its
    // size can therefore come only from the dimensions in the header.
    chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    chunk("IEND", {});
    return bytes;
}

TEST_F(HostileRecord, PicturesThatAreNotWhatTheRecordSaysAreReportedAndNeverCopied)
{
    const std::wstring folder = RecordFolderWith(L"pictures", "{}", true);
    const std::wstring outside = m_folder.File(L"outside");
    CreateDirectoryW(outside.c_str(), nullptr);
    // A sibling whose name begins with the record folder's: outside it all the same.
    const std::wstring sibling = folder + L"2";
    CreateDirectoryW(sibling.c_str(), nullptr);
    // Inside the folder, but past the platform's limit on a path's length.
    const std::string longFile = "pictures/" + std::string(120, 'd') + "/" + std::string(120, 'e') + "/long.png";
    json record = m_reference;
    json& steps = record["configurations"][0]["steps"];
    const std::string sourceFile = steps[0]["picture"]["file"];
    const std::wstring source = PicturePath(folder, sourceFile);
    int cx = 0, cy = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadPng(source, &cx, &cy, &pixels));
    std::vector<uint32_t> other = pixels;
    other[other.size() / 3] ^= 0x000100;
    std::vector<std::unique_ptr<CUnixLink>> links;
    const auto copySourceInto = [&](const std::wstring& into) {
        return CopyFileW(source.c_str(), (into + L"\\same.png").c_str(), FALSE) != FALSE;
    };
    const auto link = [&](const std::wstring& at, const std::wstring& target) {
        links.push_back(std::make_unique<CUnixLink>(at, target));
        return links.back()->Made();
    };

    // Each row gives one step a picture file of its own (the tour shares one file among the steps
    // that show the same picture); all but the picture's bytes is the reference's.
    const struct {
        const char* pszFile;
        std::function<bool(const std::wstring& path)> make;
        std::string why;
    } cases[] = {
        {"pictures/replaced.png", [&](const std::wstring& path) { return WritePng(path, cx, cy, other); },
         "does not match its hash"},
        {"pictures/transposed.png", [&](const std::wstring& path) { return WritePng(path, cy, cx, pixels); },
         "is " + std::to_string(cy) + " x " + std::to_string(cx) + " pixels, not the record's " +
             std::to_string(cx) + " x " + std::to_string(cy)},
        // The very picture, but through a link to a file outside the folder, or a folder outside it.
        {"pictures/link.png",
         [&](const std::wstring& path) { return copySourceInto(outside) && link(path, outside + L"\\same.png"); },
         "leaves the record's folder"},
        {"pictures/linked-folder/same.png",
         [&](const std::wstring& path) { return link(RecordFolder(path), outside); },
         "leaves the record's folder"},
        {"pictures/sibling-link.png",
         [&](const std::wstring& path) { return copySourceInto(sibling) && link(path, sibling + L"\\same.png"); },
         "leaves the record's folder"},
        {"pictures/sibling-folder/same.png",
         [&](const std::wstring& path) { return copySourceInto(sibling) && link(RecordFolder(path), sibling); },
         "leaves the record's folder"},
        {longFile.c_str(),
         [&](const std::wstring& path) {
             // Made through the prefix that lifts the limit.
             const std::wstring inner = L"\\\\?\\" + RecordFolder(path);
             CreateDirectoryW(RecordFolder(inner).c_str(), nullptr);
             CreateDirectoryW(inner.c_str(), nullptr);
             return CopyFileW(source.c_str(), (L"\\\\?\\" + path).c_str(), FALSE) != FALSE;
         },
         "cannot be opened: the path is too long"},
        {"pictures/huge.png", [](const std::wstring& path) { return WriteFileBytes(path, PngHeaderOnly(12000, 12000)); },
         "is too large to compare (12000 x 12000 pixels; at most 4096 x 4096)"},
        {"pictures/long-file.png",
         [](const std::wstring& path) {
             return WriteFileBytes(path, std::vector<BYTE>(static_cast<size_t>(tour::c_cbPictureMax) + 1, 0));
         },
         "is too large to compare (16777217 bytes; at most 16777216)"},
        {"pictures/text.png", [](const std::wstring& path) { return WriteFileBytes(path, Bytes("no picture")); },
         "cannot be read as a picture"},
        {"pictures/missing.png", [](const std::wstring&) { return true; }, "is missing"},
    };
    std::set<std::string> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        json& step = steps[i + 1];
        ASSERT_TRUE(step["picture"].is_object());
        step["picture"]["file"] = cases[i].pszFile;
        ASSERT_TRUE(cases[i].make(PicturePath(folder, cases[i].pszFile))) << cases[i].pszFile;
        step["picture"]["width"] = cx;
        step["picture"]["height"] = cy;
        step["picture"]["hash"] = PixelHash(cx, cy, pixels);
        expected.insert(step["key"].get<std::string>());
    }
    ASSERT_TRUE(WriteRecordFile(record, folder));
    json loaded;
    std::wstring path, error;
    ASSERT_TRUE(LoadRecord(folder, &loaded, &path, &error)) << Narrow(error);

    const json reference = m_reference;
    const Comparison comparison = CompareRecords(loaded, folder, reference, g_tourPaths.reference);
    std::set<std::string> differing;
    for (const StepComparison& step : comparison.steps) {
        if (Differs(step))
            differing.insert(step.configKey + " / " + step.stepKey);
    }
    std::set<std::string> expectedNames;
    for (const std::string& key : expected)
        expectedNames.insert(record["configurations"][0]["key"].get<std::string>() + " / " + key);
    EXPECT_EQ(differing, expectedNames);

    const std::wstring out = m_folder.File(L"out");
    std::wstring pageError;
    ASSERT_TRUE(WriteComparePage({{&loaded, path, folder}, {&reference, g_tourPaths.reference, g_tourPaths.reference}},
                                 {comparison}, out, &pageError));
    const std::string page = ReadText(out + L"\\compare.html");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].pszFile);
        const StepComparison& step = comparison.steps[i + 1];
        EXPECT_TRUE(step.fPicturesDiffer);
        EXPECT_EQ(step.pictureNote, "picture of A " + cases[i].why);
        EXPECT_FALSE(Exists(PicturePath(out, std::string("compare-pictures/a/") + cases[i].pszFile)));
        EXPECT_NE(page.find(HtmlEscape(std::string("picture ") + cases[i].pszFile + " " + cases[i].why)),
                  std::string::npos);
    }
    // The reference's side of the same steps is copied.
    EXPECT_TRUE(Exists(PicturePath(
        out, "compare-pictures/b/" + m_reference["configurations"][0]["steps"][1]["picture"]["file"].get<std::string>())));
}

// What each picture file of the reference truly is: the claim its own steps make of it.
// What a picture claims of its file: its size and hash (not where the control drew, nor what
// changed since the step before, which differ from step to step for one file).
json Claim(const json& picture)
{
    return {{"file", picture["file"]}, {"width", picture["width"]}, {"height", picture["height"]},
            {"hash", picture["hash"]}};
}

std::map<std::string, json> TrueClaims(const json& record)
{
    std::map<std::string, json> claims;
    for (const json& configuration : record["configurations"]) {
        for (const json& step : configuration["steps"]) {
            if (step["picture"].is_object())
                claims[step["picture"]["file"].get<std::string>()] = Claim(step["picture"]);
        }
    }
    return claims;
}

// The reference's own picture files, each step claiming of its file what it is not: every
// step's claim is checked against the file it names, however many steps name that file.
TEST_F(HostileRecord, EachStepsPictureIsCheckedAgainstItsOwnClaim)
{
    const json& first = FirstStep(m_reference)["picture"];
    const json& steps = m_reference["configurations"][0]["steps"];
    size_t iOther = 1;
    while (iOther < steps.size() && (!steps[iOther]["picture"].is_object() ||
                                     steps[iOther]["picture"]["hash"] == first["hash"]))
        ++iOther;
    ASSERT_LT(iOther, steps.size()) << "no step whose picture is not the first one's";
    const std::string why = "picture of B does not match its hash";
    const struct {
        const char* pszName;
        std::function<void(json&)> change;
        std::string why;
    } cases[] = {
        {"a step names the first step's file, keeping its own hash",
         [&](json& r) { r["configurations"][0]["steps"][iOther]["picture"]["file"] = first["file"]; }, why},
        {"every step names one file, each keeping its own hash",
         [&](json& r) {
             for (json& configuration : r["configurations"]) {
                 for (json& step : configuration["steps"]) {
                     if (step["picture"].is_object())
                         step["picture"]["file"] = first["file"];
                 }
             }
         },
         why},
        {"a step's width and height swapped",
         [](json& r) {
             json& picture = FirstStep(r)["picture"];
             std::swap(picture["width"], picture["height"]);
             // What lies inside the true size may lie past the swapped one, which the reader refuses.
             picture["regions"] = nullptr;
             picture["changed"] = nullptr;
         },
         "picture of B is " + first["width"].dump() + " x " + first["height"].dump() + " pixels, not the record's " +
             first["height"].dump() + " x " + first["width"].dump()},
    };
    const std::map<std::string, json> truth = TrueClaims(m_reference);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string text = With(c.change);
        const std::wstring folder = RecordFolderWith(L"claims", text, true);
        json record;
        std::wstring path, error;
        ASSERT_TRUE(LoadRecord(folder, &record, &path, &error)) << Narrow(error);
        // The steps whose claim is not what their file is.
        std::set<std::string> expected;
        for (const json& configuration : record["configurations"]) {
            for (const json& step : configuration["steps"]) {
                const json& picture = step["picture"];
                if (picture.is_object() && Claim(picture) != truth.at(picture["file"].get<std::string>()))
                    expected.insert(configuration["key"].get<std::string>() + " / " + step["key"].get<std::string>());
            }
        }
        ASSERT_FALSE(expected.empty());

        const json reference = m_reference;
        const Comparison comparison = CompareRecords(reference, g_tourPaths.reference, record, folder);
        std::set<std::string> differing;
        for (const StepComparison& step : comparison.steps) {
            if (!step.fPicturesDiffer)
                continue;
            differing.insert(step.configKey + " / " + step.stepKey);
            EXPECT_EQ(step.pictureNote, c.why) << step.configKey << " / " << step.stepKey;
        }
        EXPECT_EQ(differing, expected);
        EXPECT_EQ(ComparisonOutcome(comparison), c_nOnlyPicturesDiffer);
    }
}

// "pictures/spelling.png" with the letters of its path in upper case where the bits of i say.
std::string Spelling(size_t i)
{
    std::string file = "pictures/spelling";
    size_t iBit = 0;
    for (char& ch : file) {
        if (ch != '/' && (i >> iBit++ & 1))
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return file + ".png";
}

// Every step names one large picture, each under a spelling of its own: the file, known by
// what it is rather than how it is spelt, is decoded once, so the comparison takes about as
// long as the reference's with itself rather than once a decoding per step.
TEST_F(HostileRecord, OneFileUnderManySpellingsIsDecodedOnce)
{
    constexpr int c_cxy = 2048;
    std::vector<uint32_t> pixels(static_cast<size_t>(c_cxy) * c_cxy);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(((i % c_cxy) / 7 ^ (i / c_cxy) / 5) * 0x010203u) & 0xFFFFFFu;
    const std::string hash = PixelHash(c_cxy, c_cxy, pixels);
    size_t cSteps = 0;
    const std::string text = With([&](json& r) {
        for (json& configuration : r["configurations"]) {
            for (json& step : configuration["steps"]) {
                if (step["picture"].is_object())
                    step["picture"] = {{"file", Spelling(cSteps++)}, {"width", c_cxy}, {"height", c_cxy}, {"hash", hash},
                                       {"regions", nullptr}, {"changed", nullptr}};
            }
        }
    });
    ASSERT_GT(cSteps, 100u);
    ASSERT_NE(Spelling(1), Spelling(2));
    const std::wstring folder = RecordFolderWith(L"spellings", text, true);
    ASSERT_TRUE(WritePng(PicturePath(folder, "pictures/spelling.png"), c_cxy, c_cxy, pixels));
    const std::wstring copy = RecordFolderWith(L"copy", m_reference.dump(), true);
    json record, own;
    std::wstring path, error;
    ASSERT_TRUE(LoadRecord(folder, &record, &path, &error)) << Narrow(error);
    ASSERT_TRUE(LoadRecord(copy, &own, &path, &error)) << Narrow(error);

    const json reference = m_reference;
    const double secondsOwn = Seconds([&] { CompareRecords(reference, g_tourPaths.reference, own, copy); });
    Comparison comparison;
    const double secondsSpelt = Seconds([&] { comparison = CompareRecords(reference, g_tourPaths.reference, record, folder); });
    // Each spelling is the picture it claims to be, which is not the reference's.
    size_t cDiffering = 0;
    for (const StepComparison& step : comparison.steps) {
        cDiffering += step.fPicturesDiffer ? 1 : 0;
        EXPECT_EQ(step.pictureNote.find("picture of"), std::string::npos) << step.stepKey << ": " << step.pictureNote;
    }
    EXPECT_EQ(cDiffering, cSteps);
    RecordProperty("seconds_reference_with_itself", std::to_string(secondsOwn));
    RecordProperty("seconds_spellings", std::to_string(secondsSpelt));
    // Decoded once a spelling, it took some 75 times the reference's own comparison.
    EXPECT_LT(secondsSpelt, 3 * secondsOwn) << secondsSpelt << " s against " << secondsOwn << " s";
}

// Pictures whose headers claim the largest size, one file a step: what they would cost to decode
// passes the comparison's pixel budget, and the comparison ends with 2 before decoding them.
TEST_F(HostileRecord, PicturesPastThePixelBudgetEndWithTwo)
{
    const std::wstring folder = RecordFolderWith(L"budget", "{}", true);
    json record = m_reference;
    const size_t cPictures = tour::c_cPixelsDecodedMax / (tour::c_cxyPictureMax * tour::c_cxyPictureMax) + 1;
    json& steps = record["configurations"][0]["steps"];
    ASSERT_LE(cPictures, steps.size());
    for (size_t i = 0; i < cPictures; ++i) {
        const std::string file = "pictures/large-" + std::to_string(i) + ".png";
        ASSERT_TRUE(WriteFileBytes(PicturePath(folder, file), PngHeaderOnly(tour::c_cxyPictureMax, tour::c_cxyPictureMax)));
        steps[i]["picture"] = {{"file", file}, {"width", tour::c_cxyPictureMax}, {"height", tour::c_cxyPictureMax},
                               {"hash", steps[i]["picture"].value("hash", std::string("0"))},
                               {"regions", nullptr}, {"changed", nullptr}};
    }
    ASSERT_TRUE(WriteRecordFile(record, folder));
    json loaded;
    std::wstring path, error;
    ASSERT_TRUE(LoadRecord(folder, &loaded, &path, &error)) << Narrow(error);
    const json reference = m_reference;
    EXPECT_THROW(CompareRecords(reference, g_tourPaths.reference, loaded, folder), PixelBudgetExceeded);
    const std::wstring out = m_folder.File(L"out");
    EXPECT_EQ(RunComparison({g_tourPaths.reference, folder}, out), 2);
    EXPECT_FALSE(Exists(out + L"\\compare.html"));
}

}  // namespace
