#include "tour/compare/pixel_comparison.h"

#include "tour/compare/picture_difference.h"
#include "tour/compare/picture_regions.h"
#include "tour/record/png.h"

void ComparePixels(const RecordPicture& a, const nlohmann::json& pictureA, const RecordPicture& b,
                   const nlohmann::json& pictureB, const CompareOptions& options, StepComparison* pResult)
{
    std::vector<PictureRegion> regionsA, regionsB;
    const bool fKnownA = RegionsOf(pictureA, a.cx, a.cy, &regionsA);
    const bool fKnownB = RegionsOf(pictureB, b.cx, b.cy, &regionsB);
    // Where either side's content is unknown, no pixel can be set apart as content.
    pResult->fRegionsUnknown = !fKnownA || !fKnownB;
    if (pResult->fRegionsUnknown) {
        regionsA.clear();
        regionsB.clear();
    }
    const PixelCounts counts = CountDifferingPixels(a.cx, a.cy, a.pixels, b.pixels, regionsA, regionsB);
    pResult->cBackgroundDiffering = counts.cBackground;
    pResult->cContentDiffering = counts.cInRegions;
    pResult->cPixelsDiffering = counts.cBackground + counts.cInRegions;
    pResult->fPicturesDiffer = options.fBackgroundOnly ? counts.cBackground > 0 : pResult->cPixelsDiffering > 0;
    if (pResult->cPixelsDiffering > 0 &&
        !EncodePng(a.cx, a.cy, DrawDifference(a.cx, a.cy, a.pixels, b.pixels, regionsA, regionsB),
                   &pResult->differencePng))
        pResult->differencePng.clear();
}
