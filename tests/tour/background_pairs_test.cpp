// Pairs of records made at run time from the kept reference's first picture, with regions
// given to it here: a pixel changed inside an item's region, in the header, in the background;
// a region moved; pictures of other sizes; a record without regions against one with them.
// For each, both counts and the exit code with and without /pictures:background; then the
// difference picture of a known two-pixel change, pixel by pixel.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "common/test_files.h"
#include "record_copy.h"
#include "record_fixture.h"
#include "text_file.h"
#include "tour/compare/compare.h"
#include "tour/compare/picture_difference.h"
#include "tour/compare_command.h"
#include "tour/record/png.h"
#include "tour/record/record_read.h"
#include "tour_paths.h"

namespace {

using nlohmann::json;

json Region(const char* pszKind, int left, int top, int right, int bottom)
{
    return {{"kind", pszKind}, {"left", left}, {"top", top}, {"right", right}, {"bottom", bottom}};
}

// A header across the top, an item's icon and its label below it.
json Regions() { return {Region("header", 0, 0, 160, 24), Region("icon", 20, 30, 52, 62), Region("label", 10, 64, 62, 80)}; }

class BackgroundPairs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        ASSERT_FALSE(g_tourPaths.reference.empty()) << "no --reference=";
        const json reference = json::parse(ReadText(g_tourPaths.reference + L"\\record.json"), nullptr, false);
        ASSERT_TRUE(reference.is_object());
        // The first configuration's first step alone: one picture, compared in a moment.
        m_record = reference;
        m_record["configurations"].erase(m_record["configurations"].begin() + 1, m_record["configurations"].end());
        json& steps = m_record["configurations"][0]["steps"];
        steps.erase(steps.begin() + 1, steps.end());
        json& picture = steps[0]["picture"];
        int cx = 0, cy = 0;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(ReadPng(PicturePath(g_tourPaths.reference, picture["file"].get<std::string>()), &cx, &cy, &pixels));
        // Its top left corner is enough, and quick to compare many times over.
        ASSERT_GE(cx, m_cx);
        ASSERT_GE(cy, m_cy);
        for (int y = 0; y < m_cy; ++y)
            m_pixels.insert(m_pixels.end(), pixels.begin() + y * cx, pixels.begin() + y * cx + m_cx);
        picture["regions"] = Regions();
        if (picture.contains("changed"))
            picture["changed"] = {{"left", 0}, {"top", 0}, {"right", m_cx}, {"bottom", m_cy}};
    }

    // The record with its picture's pixels, under name; *pRecord takes the picture's hash.
    std::wstring Save(const std::wstring& name, json* pRecord, int cx, const std::vector<uint32_t>& pixels)
    {
        const std::wstring folder = m_folder.File(name);
        CreateDirectoryW(folder.c_str(), nullptr);
        CreateDirectoryW((folder + L"\\pictures").c_str(), nullptr);
        EXPECT_TRUE(ReplacePicture(&StepOf(*pRecord, 0, 0), folder, cx, static_cast<int>(pixels.size()) / cx, pixels));
        EXPECT_TRUE(WriteRecordFile(*pRecord, folder));
        return folder;
    }

    std::vector<uint32_t> Changed(const std::vector<std::pair<int, int>>& at) const
    {
        std::vector<uint32_t> pixels = m_pixels;
        for (const auto& xy : at)
            pixels[static_cast<size_t>(xy.second) * m_cx + xy.first] ^= 0x808080;
        return pixels;
    }

    TestFolder m_folder;
    json m_record;
    int m_cx = 160, m_cy = 100;
    std::vector<uint32_t> m_pixels;
};

TEST_F(BackgroundPairs, BothCountsAndTheExitCodeWithAndWithoutBackgroundOnly)
{
    struct Case {
        const char* pszWhat;
        std::function<void(json& a, json& b)> records;  // regions changed, from the reference's
        std::vector<std::pair<int, int>> changed;       // pixels of B changed
        int cxB;                                        // 0: A's width
        long long cBackground, cContent;                // -1: no split
        int nOutcome, nOutcomeBackground;
    };
    const std::vector<Case> cases = {
        {"a pixel inside an item's icon", nullptr, {{30, 40}}, 0, 0, 1, 3, 0},
        {"a pixel of an item's label", nullptr, {{61, 79}}, 0, 0, 1, 3, 0},
        {"a pixel in the header", nullptr, {{120, 10}}, 0, 0, 1, 3, 0},
        {"a pixel in the background", nullptr, {{120, 90}}, 0, 1, 0, 3, 3},
        {"a pixel just beside the label", nullptr, {{62, 70}}, 0, 1, 0, 3, 3},
        {"the label moved: pixels where it was and where it is",
         [](json&, json& b) { b["configurations"][0]["steps"][0]["picture"]["regions"][2] = Region("label", 30, 64, 82, 80); },
         {{15, 70}, {75, 70}}, 0, 0, 2, 3, 0},
        {"the same pictures with regions that differ",
         [](json&, json& b) { b["configurations"][0]["steps"][0]["picture"]["regions"] = json::array(); }, {}, 0, -1,
         -1, 0, 0},  // the same hash: not counted
        {"pictures of another size",
         [](json&, json& b) {
             json& picture = b["configurations"][0]["steps"][0]["picture"];
             picture["regions"][0]["right"] = 150;
             picture["changed"]["right"] = 150;
         },
         {}, 150, -1, -1, 3, 3},
        {"a record without regions (format 2) against one with them",
         [](json& a, json&) {
             a["format"] = 2;
             a["configurations"][0]["steps"][0]["picture"].erase("regions");
             a["configurations"][0]["steps"][0]["picture"].erase("changed");
         },
         {{30, 40}}, 0, 1, 0, 3, 3},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.pszWhat);
        json a = m_record, b = m_record;
        if (c.records)
            c.records(a, b);
        std::vector<uint32_t> pixelsB = Changed(c.changed);
        if (c.cxB) {
            pixelsB.clear();
            for (int y = 0; y < m_cy; ++y)
                pixelsB.insert(pixelsB.end(), m_pixels.begin() + y * m_cx, m_pixels.begin() + y * m_cx + c.cxB);
        }
        const std::wstring n = std::to_wstring(i);
        const std::wstring folderA = Save(L"a" + n, &a, m_cx, m_pixels);
        const std::wstring folderB = Save(L"b" + n, &b, c.cxB ? c.cxB : m_cx, pixelsB);
        const Comparison comparison = CompareRecords(a, folderA, b, folderB);
        ASSERT_EQ(comparison.steps.size(), 1u);
        const StepComparison& step = comparison.steps[0];
        EXPECT_EQ(step.cBackgroundDiffering, c.cBackground);
        EXPECT_EQ(step.cContentDiffering, c.cContent);
        EXPECT_EQ(step.fRegionsUnknown, !a["configurations"][0]["steps"][0]["picture"].contains("regions"));
        // A difference picture for every pair of one size that differs, and for no other.
        EXPECT_EQ(step.pDifferencePng != nullptr, c.cBackground + c.cContent > 0);
        EXPECT_EQ(step.fPicturesDiffer, c.nOutcome == 3);
        EXPECT_EQ(RunComparison({folderA, folderB}, m_folder.File(L"out" + n)), c.nOutcome);
        EXPECT_EQ(RunComparison({folderA, folderB}, m_folder.File(L"out-background" + n), {{true}, L""}),
                  c.nOutcomeBackground);
    }
}

TEST_F(BackgroundPairs, TheDifferencePictureOfATwoPixelChangeIsCheckedPixelByPixel)
{
    const std::vector<std::pair<int, int>> changed = {{30, 40}, {120, 90}};  // in the icon, in the background
    json a = m_record, b = m_record;
    const std::wstring folderA = Save(L"a", &a, m_cx, m_pixels);
    const std::wstring folderB = Save(L"b", &b, m_cx, Changed(changed));
    const std::wstring out = m_folder.File(L"out");
    ASSERT_EQ(RunComparison({folderA, folderB}, out), 3);
    // As the page shows it: the file beside the copies of A's and B's pictures.
    const std::string html = ReadText(out + L"\\compare.html");
    EXPECT_NE(html.find("<img src=\"compare-pictures/difference/b-1.png\""), std::string::npos);
    EXPECT_NE(html.find("2 pixels: 1 in the background, 1 in the header, icons and labels"), std::string::npos);
    int cx = 0, cy = 0;
    std::vector<uint32_t> drawn;
    ASSERT_TRUE(ReadPng(out + L"\\compare-pictures\\difference\\b-1.png", &cx, &cy, &drawn));
    ASSERT_EQ(cx, m_cx);
    ASSERT_EQ(cy, m_cy);
    // Every pixel: the two marks, the regions' edges, else A's pixel faded.
    std::vector<std::vector<int>> regions;
    for (const json& region : Regions())
        regions.push_back({region["left"], region["top"], region["right"], region["bottom"]});
    const auto onEdge = [&regions](int x, int y) {
        for (const std::vector<int>& region : regions) {
            const int left = region[0], top = region[1], right = region[2], bottom = region[3];
            const bool fInside = x >= left && x < right && y >= top && y < bottom;
            if (fInside && (x == left || x == right - 1 || y == top || y == bottom - 1))
                return true;
        }
        return false;
    };
    long long cWrong = 0;
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            const size_t i = static_cast<size_t>(y) * cx + x;
            const uint32_t expected = x == 30 && y == 40     ? c_rgbContentDiffers
                                      : x == 120 && y == 90  ? c_rgbBackgroundDiffers
                                      : onEdge(x, y)         ? c_rgbRegionEdge
                                                             : FadedPixel(m_pixels[i]);
            if (drawn[i] != expected && cWrong++ < 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << drawn[i] << ", expected " << expected;
        }
    }
    EXPECT_EQ(cWrong, 0);
}

}  // namespace
