// Two pictures of one size compared pixel by pixel, split by where the control's content lies:
// a pixel inside a region of either picture (its header, an item's icon or label) is content;
// every other pixel is the background, where the list view paints its colour, image and
// watermark. Pixels are 0x00RRGGBB, rows from the top, cx * cy of them in each picture.
#pragma once
#include <cstdint>
#include <vector>

#include "tour/compare/picture_regions.h"

struct PixelCounts {
    long long cBackground = 0;  // differing outside every region
    long long cInRegions = 0;   // differing inside a region of either picture
};

PixelCounts CountDifferingPixels(int cx, int cy, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                 const std::vector<PictureRegion>& regionsA, const std::vector<PictureRegion>& regionsB);

// The difference picture, cx x cy: a pixel that differs in the background is
// c_rgbBackgroundDiffers, one that differs inside a region c_rgbContentDiffers; every region's
// edge is c_rgbRegionEdge where its pixels agree; any other pixel is A's, faded (FadedPixel).
constexpr uint32_t c_rgbBackgroundDiffers = 0xE0006E;
constexpr uint32_t c_rgbContentDiffers = 0x0050E0;
constexpr uint32_t c_rgbRegionEdge = 0x20A040;
// Each channel three quarters of the way to white: no faded pixel is as strong as the marks.
uint32_t FadedPixel(uint32_t rgb);
std::vector<uint32_t> DrawDifference(int cx, int cy, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                     const std::vector<PictureRegion>& regionsA,
                                     const std::vector<PictureRegion>& regionsB);
