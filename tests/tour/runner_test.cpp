// The tour keeps going when the toured program does not behave: each step is recorded, with
// its problem, and the record is still written.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/test_files.h"
#include "text_file.h"
#include "tour/runner.h"
#include "tour/steps.h"

namespace {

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
    const nlohmann::json& configurations = result.record["configurations"];
    ASSERT_EQ(tour::Configurations().size(), configurations.size());
    EXPECT_EQ(static_cast<int>(configurations.size() * (cSteps + 1)), result.cProblems)
        << "every step and every configuration's end";
    for (const nlohmann::json& configuration : configurations) {
        ASSERT_EQ(cSteps, configuration["steps"].size());
        EXPECT_EQ("the program ended before the tour was done", configuration["problem"]);
        const nlohmann::json& start = configuration["steps"][0];
        EXPECT_EQ("start", start["key"]);
        EXPECT_NE(std::string::npos, start["problem"].get<std::string>().find("no main window")) << start["problem"];
        for (const nlohmann::json& step : configuration["steps"]) {
            EXPECT_TRUE(step["problem"].is_string()) << step["key"];
            EXPECT_TRUE(step["picture"].is_null()) << step["key"];
            EXPECT_TRUE(step["boxes"].empty()) << step["key"];
        }
    }
    // The file holds what the run returned.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(out.File(L"record.json").c_str()));
    EXPECT_EQ(result.record, nlohmann::json::parse(ReadText(out.File(L"record.json")), nullptr, false));
}

TEST(TourRunner, NoProgramNoRecord)
{
    TestFolder out;
    ASSERT_TRUE(out.IsValid());
    tour::TourResult result;
    std::wstring error;
    EXPECT_FALSE(tour::RunTour(out.File(L"missing.exe"), out.Path(), &result, &error));
    EXPECT_NE(std::wstring::npos, error.find(L"missing.exe"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(out.File(L"record.json").c_str()));
}

}  // namespace
