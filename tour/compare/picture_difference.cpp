/*
 * Counts and draws the differing pixels of two pictures from one shared mask of where the content
 * lies, so the numbers and the colours agree. Both public functions build the mask with
 * ContentMask and then walk the pixels in the same order. They index without checks: a and b must
 * hold cx * cy pixels, and regions must be non-empty and clipped to that size, as RegionsOf leaves
 * them.
 */
#include "tour/compare/picture_difference.h"

namespace {

// 1 where a pixel lies inside a region of either picture. Each row is built from the regions
// that cross it, their edges added and summed along the row, so that a record with many large
// regions costs rows times (regions + width), never regions times area.
std::vector<uint8_t> ContentMask(int cx, int cy, const std::vector<PictureRegion>& regionsA,
                                 const std::vector<PictureRegion>& regionsB)
{
    std::vector<uint8_t> mask(static_cast<size_t>(cx) * static_cast<size_t>(cy), 0);
    if (regionsA.empty() && regionsB.empty())
        return mask;
    // One more than the width, because an exclusive right edge may equal cx.
    std::vector<int> edges(static_cast<size_t>(cx) + 1);
    for (int y = 0; y < cy; ++y) {
        bool fAny = false;
        std::fill(edges.begin(), edges.end(), 0);
        for (const std::vector<PictureRegion>* pRegions : {&regionsA, &regionsB}) {
            for (const PictureRegion& region : *pRegions) {
                if (y < region.top || y >= region.bottom)
                    continue;
                // Overlaps add up: in a row of 8, regions 1 to 4 and 3 to 6 (right exclusive) put
                // +1 at 1 and 3, -1 at 4 and 6. The running sum is 0 1 1 2 1 1 0 0, so pixels 1 to
                // 5 are content and the overlap is marked once.
                ++edges[static_cast<size_t>(region.left)];
                --edges[static_cast<size_t>(region.right)];
                fAny = true;
            }
        }
        // The mask began as zeros, so a row no region crosses is already right.
        if (!fAny)
            continue;
        uint8_t* pRow = &mask[static_cast<size_t>(y) * static_cast<size_t>(cx)];
        int cInside = 0;
        for (int x = 0; x < cx; ++x) {
            cInside += edges[static_cast<size_t>(x)];
            pRow[x] = cInside > 0 ? 1 : 0;
        }
    }
    return mask;
}

// Right and bottom are exclusive, so the last column and row drawn are right - 1 and bottom - 1.
// An empty region would draw outside itself.
void OutlineRegions(int cx, const std::vector<PictureRegion>& regions, std::vector<uint32_t>* pPixels)
{
    uint32_t* pPixel = pPixels->data();
    const auto at = [cx, pPixel](int x, int y) -> uint32_t& {
        return pPixel[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)];
    };
    for (const PictureRegion& region : regions) {
        for (int x = region.left; x < region.right; ++x) {
            at(x, region.top) = c_rgbRegionEdge;
            at(x, region.bottom - 1) = c_rgbRegionEdge;
        }
        for (int y = region.top; y < region.bottom; ++y) {
            at(region.left, y) = c_rgbRegionEdge;
            at(region.right - 1, y) = c_rgbRegionEdge;
        }
    }
}

}  // namespace

PixelCounts CountDifferingPixels(int cx, int cy, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                 const std::vector<PictureRegion>& regionsA, const std::vector<PictureRegion>& regionsB)
{
    PixelCounts counts;
    const std::vector<uint8_t> mask = ContentMask(cx, cy, regionsA, regionsB);
    long long cDiffering = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        const bool fDiffers = a[i] != b[i];
        cDiffering += fDiffers ? 1 : 0;
        // Counted only when the pixel both differs and is masked; the background count is then the
        // remainder, so the two add up to all differing pixels.
        counts.cInRegions += fDiffers && mask[i] ? 1 : 0;
    }
    counts.cBackground = cDiffering - counts.cInRegions;
    return counts;
}

uint32_t FadedPixel(uint32_t rgb)
{
    uint32_t faded = 0;
    // Works on blue, green and red in turn. A channel becomes 0xBF to 0xFE, so nothing carries
    // into the next: 0x0050E0 becomes 0xBFD3F7.
    for (int shift = 0; shift < 24; shift += 8)
        faded |= (0xBFu + ((rgb >> shift) & 0xFFu) / 4u) << shift;
    return faded;
}

std::vector<uint32_t> DrawDifference(int cx, int cy, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                     const std::vector<PictureRegion>& regionsA,
                                     const std::vector<PictureRegion>& regionsB)
{
    const std::vector<uint8_t> mask = ContentMask(cx, cy, regionsA, regionsB);
    std::vector<uint32_t> pixels(mask.size());
    for (size_t i = 0; i < mask.size(); ++i)
        pixels[i] = FadedPixel(a[i]);
    OutlineRegions(cx, regionsA, &pixels);
    OutlineRegions(cx, regionsB, &pixels);
    // The marks last: a differing pixel on a region's edge is still seen to differ.
    for (size_t i = 0; i < mask.size(); ++i) {
        if (a[i] != b[i])
            pixels[i] = mask[i] ? c_rgbContentDiffers : c_rgbBackgroundDiffers;
    }
    return pixels;
}
