// Pixels that differ, split into background and content by both pictures' regions, and the
// difference picture drawn from them, on pictures of a few pixels.
#include <gtest/gtest.h>

#include "tour/compare/picture_difference.h"
#include "tour/compare/picture_regions.h"

namespace {

using nlohmann::json;

constexpr int c_cx = 6;
constexpr int c_cy = 5;

std::vector<uint32_t> Plain(uint32_t rgb) { return std::vector<uint32_t>(c_cx * c_cy, rgb); }

size_t At(int x, int y) { return static_cast<size_t>(y) * c_cx + static_cast<size_t>(x); }

PictureRegion Region(int left, int top, int right, int bottom) { return {"label", left, top, right, bottom}; }

TEST(PictureDifference, PixelsAreCountedAsBackgroundOrContentByBothPicturesRegions)
{
    struct Case {
        const char* pszWhat;
        std::vector<std::pair<int, int>> changed;
        std::vector<PictureRegion> regionsA, regionsB;
        long long cBackground, cInRegions;
    };
    const std::vector<Case> cases = {
        {"the same pictures", {}, {Region(1, 1, 4, 3)}, {Region(1, 1, 4, 3)}, 0, 0},
        {"no regions: all background", {{0, 0}, {5, 4}}, {}, {}, 2, 0},
        {"inside A's region", {{2, 2}}, {Region(1, 1, 4, 3)}, {}, 0, 1},
        {"inside B's region only, as when it moved", {{4, 3}}, {Region(1, 1, 4, 3)}, {Region(2, 2, 5, 4)}, 0, 1},
        {"right and bottom are outside", {{4, 1}, {1, 3}}, {Region(1, 1, 4, 3)}, {}, 2, 0},
        {"left and top are inside", {{1, 1}}, {Region(1, 1, 4, 3)}, {}, 0, 1},
        {"overlapping regions count a pixel once", {{2, 2}, {5, 4}}, {Region(0, 0, 4, 4), Region(2, 2, 6, 5)},
         {Region(1, 1, 3, 3)}, 0, 2},
        {"beside a region and inside it", {{0, 2}, {2, 2}}, {Region(1, 0, 4, 5)}, {Region(1, 0, 4, 5)}, 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> a = Plain(0x336699), b = a;
        for (const auto& xy : c.changed)
            b[At(xy.first, xy.second)] = 0x000000;
        const PixelCounts counts = CountDifferingPixels(c_cx, c_cy, a, b, c.regionsA, c.regionsB);
        EXPECT_EQ(counts.cBackground, c.cBackground) << c.pszWhat;
        EXPECT_EQ(counts.cInRegions, c.cInRegions) << c.pszWhat;
    }
}

TEST(PictureDifference, TheDifferencePictureMarksEachPixelByWhereItDiffers)
{
    // Region (1,1)-(4,3) in A: its edge is every pixel of it but none (the region is two rows).
    // In B a second region (3,3)-(5,5); one pixel changed inside A's region, one in the background.
    std::vector<uint32_t> a = Plain(0x204060);
    a[At(0, 4)] = 0xFFFFFF;
    std::vector<uint32_t> b = a;
    b[At(2, 1)] = 0x000000;
    b[At(5, 0)] = 0x000000;
    const std::vector<PictureRegion> regionsA = {Region(1, 1, 4, 3)}, regionsB = {Region(3, 3, 5, 5)};
    const std::vector<uint32_t> drawn = DrawDifference(c_cx, c_cy, a, b, regionsA, regionsB);
    ASSERT_EQ(drawn.size(), a.size());
    const char* const rows[c_cy] = {
        "fffffb",  // b: background differs
        "feCeff",  // C: content differs; e: a region's edge
        "feeeff",
        "fffeef",
        "gffeef",  // g: A's white pixel, faded
    };
    for (int y = 0; y < c_cy; ++y) {
        for (int x = 0; x < c_cx; ++x) {
            const char mark = rows[y][x];
            const uint32_t expected = mark == 'b'   ? c_rgbBackgroundDiffers
                                      : mark == 'C' ? c_rgbContentDiffers
                                      : mark == 'e' ? c_rgbRegionEdge
                                                    : FadedPixel(a[At(x, y)]);
            EXPECT_EQ(drawn[At(x, y)], expected) << "at " << x << "," << y;
        }
    }
    // Faded pixels are light, and apart from every mark.
    EXPECT_EQ(FadedPixel(0x000000), 0xBFBFBFu);
    EXPECT_EQ(FadedPixel(0xFFFFFF), 0xFEFEFEu);
    EXPECT_EQ(FadedPixel(0x204060), 0xC7CFD7u);
}

TEST(PictureDifference, RegionsAreReadClippedToThePictureAndUnknownWithoutTheField)
{
    std::vector<PictureRegion> regions;
    EXPECT_FALSE(RegionsOf(json{{"file", "a.png"}}, c_cx, c_cy, &regions));
    EXPECT_TRUE(RegionsOf(json{{"regions", json::array()}}, c_cx, c_cy, &regions));
    EXPECT_TRUE(regions.empty());
    const json picture = {{"regions",
                           {{{"kind", "header"}, {"left", -3}, {"top", 0}, {"right", 99}, {"bottom", 2}},
                            {{"kind", "icon"}, {"left", 2}, {"top", 2}, {"right", 2}, {"bottom", 4}},
                            {{"kind", "label"}, {"left", 1}, {"top", 6}, {"right", 3}, {"bottom", 9}},
                            {{"kind", "label"}, {"left", 1}, {"top", 3}, {"right", 3}, {"bottom", 5}}}}};
    ASSERT_TRUE(RegionsOf(picture, c_cx, c_cy, &regions));
    // The empty one and the one below the picture are left out.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].kind, "header");
    EXPECT_EQ(regions[0].left, 0);
    EXPECT_EQ(regions[0].right, c_cx);
    EXPECT_EQ(regions[1].kind, "label");
    EXPECT_EQ(regions[1].top, 3);
    EXPECT_EQ(regions[1].bottom, 5);
}

}  // namespace
