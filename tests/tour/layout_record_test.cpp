// Records at the bounds of the pages' layout, made from the kept reference, and their pages for
// Chromium to check (tests/tour/browser/page_test.js): sixteen records of sixteen configurations
// (256 record columns), and a record whose keys are 4000 characters long.
#include <gtest/gtest.h>

#include <windows.h>

#include "common/test_files.h"
#include "common/text.h"
#include "record_copy.h"
#include "text_file.h"
#include "tour/compare_command.h"
#include "tour/pages/page.h"
#include "tour/record/record_limits.h"
#include "tour/record/record_read.h"
#include "tour_paths.h"

namespace {

using nlohmann::json;

// The record into folder, with a copy of each picture it names from the reference's folder.
void SaveWithPictures(const json& record, const std::wstring& folder)
{
    CopyRecordPictures(record, g_tourPaths.reference, folder);
    ASSERT_TRUE(WriteRecordFile(record, folder));
}

class PageLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(g_tourPaths.reference.empty() || g_tourPaths.work.empty()) << "run with --reference= --work=";
        std::wstring path, error;
        ASSERT_TRUE(LoadRecord(g_tourPaths.reference, &m_reference, &path, &error)) << Narrow(error);
        ASSERT_FALSE(m_reference["configurations"].empty());
    }

    std::wstring Folder(const std::wstring& name) const { return g_tourPaths.work + L"\\layout\\" + name; }

    json m_reference;
};

// Sixteen records, each of sixteen configurations (the reference's, again and again, a few
// steps each); each record after the first answers one step otherwise, so that the page also
// shows steps that differ with the figures of several records.
TEST_F(PageLayout, SixteenRecordsOfSixteenConfigurations)
{
    const size_t cRecords = 16, cConfigurations = tour::c_cConfigurationsMax, cSteps = 3;
    json wide = m_reference;
    wide["configurations"] = json::array();
    for (size_t i = 0; i < cConfigurations; ++i) {
        json configuration = m_reference["configurations"][i % m_reference["configurations"].size()];
        configuration["key"] = configuration["key"].get<std::string>() + "-" + std::to_string(i);
        configuration["title"] = configuration["title"].get<std::string>() + " " + std::to_string(i);
        json& steps = configuration["steps"];
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(std::min(cSteps, steps.size())), steps.end());
        wide["configurations"].push_back(configuration);
    }
    std::vector<std::wstring> folders;
    for (size_t iRecord = 0; iRecord < cRecords; ++iRecord) {
        json record = wide;
        if (iRecord > 0) {
            record["configurations"][iRecord % cConfigurations]["steps"][1]["boxes"] =
                json::array({{{"icon", "information"}, {"text", "Answer of record " + std::to_string(iRecord)}}});
        }
        folders.push_back(Folder(L"wide-" + std::to_wstring(iRecord)));
        ASSERT_NO_FATAL_FAILURE(SaveWithPictures(record, folders.back()));
    }
    EXPECT_EQ(RunComparison(folders, Folder(L"wide-page")), 1);
    const std::string html = ReadText(Folder(L"wide-page") + L"\\compare.html");
    // Too many columns for the page: the tables keep their columns' least width.
    EXPECT_NE(html.find("<div class=\"wide\"><table class=\"matrix\" style=\"min-width:"), std::string::npos);
    EXPECT_NE(html.find("<div class=\"wide\"><table class=\"configurations\" style=\"min-width:"), std::string::npos);
}

// A configuration key and a step key of 4000 characters: the record's own page, and its
// comparison with the reference, where every step of that configuration and that step are in
// one record only and so are headed by their keys.
TEST_F(PageLayout, KeysOfFourThousandCharacters)
{
    json record = m_reference;
    const std::string longKey(4000, 'k');
    record["configurations"][0]["key"] = "configuration-" + longKey;
    for (json& configuration : record["configurations"])
        configuration["steps"][1]["key"] = "step-" + longKey;
    ASSERT_NO_FATAL_FAILURE(SaveWithPictures(record, Folder(L"long-keys")));
    std::wstring error;
    ASSERT_TRUE(WriteIndexPage(record, Folder(L"long-keys"), &error)) << Narrow(error);
    EXPECT_NE(ReadText(Folder(L"long-keys") + L"\\index.html").find("step-" + longKey), std::string::npos);
    EXPECT_EQ(RunComparison({g_tourPaths.reference, Folder(L"long-keys")}, Folder(L"long-keys-page")), 1);
    const std::string html = ReadText(Folder(L"long-keys-page") + L"\\compare.html");
    EXPECT_NE(html.find("configuration-" + longKey + " / "), std::string::npos);
    // Ordinary columns: they fit the page as before.
    EXPECT_NE(html.find("<div class=\"wide\"><table class=\"matrix\"><colgroup><col style=\"width:16%\">"),
              std::string::npos);
}

}  // namespace
