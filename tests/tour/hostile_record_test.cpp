// Records someone else sends, made at run time from the kept reference: each is either refused
// as unusable (exit 2, the file named, a short message, nothing written) or, where only a
// picture is wrong, compared with that picture reported and not copied onto the page.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <set>

#include "common/test_files.h"
#include "common/text.h"
#include "text_file.h"
#include "tour/compare.h"
#include "tour/compare_command.h"
#include "tour/compare_page.h"
#include "tour/html.h"
#include "tour/png.h"
#include "tour/record_limits.h"
#include "tour/record_read.h"
#include "tour_paths.h"

namespace {

using nlohmann::json;

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<BYTE> Bytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

class HostileRecord : public testing::Test {
protected:
    void SetUp() override
    {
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
        if (fPictures) {
            CreateDirectoryW((folder + L"\\pictures").c_str(), nullptr);
            std::set<std::string> files;
            for (const json& configuration : m_reference["configurations"]) {
                for (const json& step : configuration["steps"]) {
                    if (step["picture"].is_object())
                        files.insert(step["picture"]["file"].get<std::string>());
                }
            }
            for (const std::string& file : files)
                EXPECT_TRUE(CopyFileW(PicturePath(g_tourPaths.reference, file).c_str(),
                                      PicturePath(folder, file).c_str(), FALSE));
        }
        EXPECT_TRUE(WriteFileBytes(folder + L"\\record.json", Bytes(text)));
        return folder;
    }

    json m_reference;
    TestFolder m_folder;
};

json& FirstStep(json& record) { return record["configurations"][0]["steps"][0]; }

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
        {"100,000 boxes", With(boxes(100000)), "holds more than 250000 values"},
        {"17 commands",
         With([](json& r) { FirstStep(r)["commands"] = json(std::vector<json>(17, {{"id", 1}, {"menu", "m"}})); }),
         "configurations[0].steps[0].commands has 17 entries"},
        {"a picture of 12000 x 12000",
         With([](json& r) { FirstStep(r)["picture"]["width"] = 12000, FirstStep(r)["picture"]["height"] = 12000; }),
         "configurations[0].steps[0].picture is larger than 4096 x 4096 pixels"},
        {"larger than 4 MB", m_reference.dump() + std::string(4 * 1024 * 1024, ' '), "is too large to be a record"},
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
            for (size_t i = configurations.size(); i < tour::c_cConfigurationsMax; ++i) {
                configurations.push_back(configurations[i % 4]);
                configurations.back()["key"] = "more-" + std::to_string(i);
            }
            json& steps = configurations[1]["steps"];
            for (size_t i = steps.size(); i < tour::c_cStepsMax; ++i) {
                steps.push_back(steps[1]);
                steps.back()["key"] = "more-" + std::to_string(i);
            }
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

}  // namespace
