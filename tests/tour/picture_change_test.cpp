// What a step did to the picture: the rectangle around every pixel that differs from the
// picture before it, found wherever in the picture the pixels lie.
#include <gtest/gtest.h>
#include <windows.h>

#include <nlohmann/json.hpp>

#include "tour/run/picture_change.h"

namespace {

using nlohmann::json;

constexpr int c_cx = 7, c_cy = 5;

json Rect(int left, int top, int right, int bottom)
{
    return {{"left", left}, {"top", top}, {"right", right}, {"bottom", bottom}};
}

TEST(PictureChange, TheRectangleAroundEveryPixelThatDiffers)
{
    const std::vector<uint32_t> base(c_cx * c_cy, 0x405060);
    const struct {
        const char* pszName;
        std::vector<POINT> changed;  // pixels flipped from the base
        json expected;
    } rows[] = {
        {"none", {}, nullptr},
        {"the first pixel", {{0, 0}}, Rect(0, 0, 1, 1)},
        {"the last pixel", {{c_cx - 1, c_cy - 1}}, Rect(c_cx - 1, c_cy - 1, c_cx, c_cy)},
        {"two far apart", {{5, 1}, {2, 3}}, Rect(2, 1, 6, 4)},
        {"two in a row", {{1, 2}, {4, 2}}, Rect(1, 2, 5, 3)},
        {"a row's last and the next row's first", {{c_cx - 1, 1}, {0, 2}}, Rect(0, 1, c_cx, 3)},
        {"every corner", {{0, 0}, {c_cx - 1, 0}, {0, c_cy - 1}, {c_cx - 1, c_cy - 1}}, Rect(0, 0, c_cx, c_cy)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszName);
        tour::CPictureChange change;
        std::vector<uint32_t> pixels = base;
        for (const POINT& pt : row.changed)
            pixels[static_cast<size_t>(pt.y) * c_cx + pt.x] ^= 0x000001;
        EXPECT_EQ(change.Since(c_cx, c_cy, base), Rect(0, 0, c_cx, c_cy)) << "the first picture is all new";
        EXPECT_EQ(change.Since(c_cx, c_cy, pixels), row.expected);
        // Against the picture given last, not the first.
        EXPECT_EQ(change.Since(c_cx, c_cy, pixels), json(nullptr));
    }
}

TEST(PictureChange, APictureOfAnotherSizeIsAllNew)
{
    tour::CPictureChange change;
    const std::vector<uint32_t> wide(c_cx * c_cy, 1);
    const std::vector<uint32_t> tall(c_cy * c_cx, 1);  // as many pixels, another shape
    EXPECT_EQ(change.Since(c_cx, c_cy, wide), Rect(0, 0, c_cx, c_cy));
    EXPECT_EQ(change.Since(c_cy, c_cx, tall), Rect(0, 0, c_cy, c_cx));
    EXPECT_EQ(change.Since(c_cy, c_cx, tall), json(nullptr));
}

}  // namespace
