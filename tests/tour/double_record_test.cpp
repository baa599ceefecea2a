// The tour against a list view that answers as a full control does (the list-view double,
// loaded into every program the tour starts): its record carries the successes, two such runs
// compare as the same, and against Wine's answers the comparison finds exactly the steps that
// a full control answers otherwise.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "common/text.h"
#include "driver/driver.h"
#include "record_copy.h"
#include "text_file.h"
#include "tour/record/answer.h"
#include "tour/compare/compare.h"
#include "tour/compare_command.h"
#include "tour/record/record_read.h"
#include "tour_paths.h"

namespace {

using nlohmann::json;

const json* FindStep(const json& configuration, const std::string& key)
{
    for (const json& step : configuration["steps"]) {
        if (step["key"] == key)
            return &step;
    }
    return nullptr;
}

bool IsInterfaceRoad(const json& configuration)
{
    return configuration["key"].get<std::string>().find("interface") != std::string::npos;
}

class DoubleRecord : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(g_tourPaths.doubleA.empty() || g_tourPaths.doubleB.empty() || g_tourPaths.record.empty() ||
                     g_tourPaths.work.empty())
            << "run with --double-a= --double-b= --record= --work=";
        m_a = LoadOrFail(g_tourPaths.doubleA);
        m_b = LoadOrFail(g_tourPaths.doubleB);
        m_wine = LoadOrFail(g_tourPaths.record);
        ASSERT_FALSE(m_a.is_null() || m_b.is_null() || m_wine.is_null());
        ASSERT_EQ(4u, m_a["configurations"].size());
    }

    json m_a;
    json m_b;
    json m_wine;
};

// What the matrix shows for the steps a full control answers otherwise than Wine.
TEST_F(DoubleRecord, CarriesTheSuccessAnswersAndTheMatrixShowsThem)
{
    const struct {
        const char* pszStep;
        const char* pszWords;
    } c_rgExpected[] = {
        {"start", "no box"},
        {"image-get", "flags 0x00000001, bitmap"},
        {"image-get-tiled-offset", "flags 0x00000111, bitmap, offset 30,40"},
        {"bitmap-null", "no box"},
        {"image-clear", "no box"},
        {"url-set", "no box"},
        {"image-get-url", "flags 0x00000002, URL"},
        {"url-null", "no box"},
        {"watermark-set", "no box"},
        {"watermark-get", "flags 0x30000000, bitmap"},
        {"watermark-clear", "no box"},
        {"sortcolor-set", "no box"},
        {"sortcolor-get", "colour 0,128,255"},
        {"sortcolor-clear", "default colour"},
    };
    const std::string page = WithoutNumberRuns(ReadText(g_tourPaths.doubleA + L"\\index.html"));
    for (const json& configuration : m_a["configurations"]) {
        SCOPED_TRACE(configuration["key"].get<std::string>());
        EXPECT_TRUE(configuration["problem"].is_null()) << configuration["problem"];
        for (const json& step : configuration["steps"])
            EXPECT_TRUE(step["problem"].is_null()) << step["key"] << ": " << step["problem"];
        for (const auto& expected : c_rgExpected) {
            const json* pStep = FindStep(configuration, expected.pszStep);
            ASSERT_TRUE(pStep) << expected.pszStep;
            EXPECT_EQ(expected.pszWords, AnswerWords(AnswersOfStep(*pStep))) << expected.pszStep;
        }
        // The report's exact text, its handle being the toured process's own.
        const std::string report = (*FindStep(configuration, "image-get"))["boxes"][0]["text"].get<std::string>();
        const std::string before = "ulFlags = 0x00000001\nhbm = 0x";
        const std::string after = "\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = 0";
        ASSERT_EQ(before.size() + 8 + after.size(), report.size()) << report;
        EXPECT_EQ(before, report.substr(0, before.size()));
        EXPECT_NE("00000000", report.substr(before.size(), 8));
        EXPECT_EQ(after, report.substr(before.size() + 8));
    }
    for (const auto& expected : c_rgExpected)
        EXPECT_NE(std::string::npos, page.find(expected.pszWords)) << "the matrix lacks " << expected.pszWords;
}

TEST_F(DoubleRecord, TwoRunsCompareAsTheSame)
{
    const Comparison comparison = CompareRecords(m_a, g_tourPaths.doubleA, m_b, g_tourPaths.doubleB);
    ASSERT_FALSE(comparison.steps.empty());
    for (const StepComparison& step : comparison.steps) {
        EXPECT_FALSE(Differs(step)) << step.configKey << " / " << step.stepKey
                                    << (step.fAnswersDiffer ? " answers" : "") << (step.fPicturesDiffer ? " pictures" : "");
    }
}

// The steps whose answers differ between Wine's list view and a full control: every image,
// URL and watermark operation, the selected column's colour, and on the interface road the
// warning at the start that Wine's control has no IListView.
TEST_F(DoubleRecord, AgainstWineDiffersExactlyAtTheStepsThatAnswerOtherwise)
{
    const std::set<std::string> c_differing = {
        "image-get",     "image-get-tiled-offset", "bitmap-null",   "image-clear",     "url-set",
        "image-get-url", "url-null",               "watermark-set", "watermark-get",   "watermark-clear",
        "sortcolor-set", "sortcolor-get",          "sortcolor-clear"};
    std::set<std::string> expected;
    for (const json& configuration : m_a["configurations"]) {
        const std::string key = configuration["key"].get<std::string>();
        for (const std::string& step : c_differing)
            expected.insert(key + " / " + step);
        if (IsInterfaceRoad(configuration))
            expected.insert(key + " / start");
    }
    std::set<std::string> found;
    const Comparison comparison = CompareRecords(m_wine, g_tourPaths.record, m_a, g_tourPaths.doubleA);
    for (const StepComparison& step : comparison.steps) {
        EXPECT_TRUE(InBoth(step)) << step.configKey << " / " << step.stepKey;
        if (step.fAnswersDiffer)
            found.insert(step.configKey + " / " + step.stepKey);
    }
    EXPECT_EQ(expected, found);
    // The pages of that comparison and of all three records, for the browser's check.
    const std::wstring three = g_tourPaths.work + L"\\three";
    CreateDirectoryW(g_tourPaths.work.c_str(), nullptr);
    CreateDirectoryW(three.c_str(), nullptr);
    EXPECT_EQ(1, RunComparison({g_tourPaths.record, g_tourPaths.doubleA}, g_tourPaths.work));
    EXPECT_EQ(1, RunComparison({g_tourPaths.record, g_tourPaths.doubleA, g_tourPaths.doubleB}, three));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((g_tourPaths.work + L"\\compare.html").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((three + L"\\compare.html").c_str()));
}

}  // namespace
