/*
 * Counts the pixels in which two decoded pictures differ, decides from the counts whether the
 * pictures differ, and draws a PNG of the differences. ComparePixels does this work afresh;
 * CPixelComparisons holds finished outcomes in a map, Find copying one out and Keep storing one
 * under a key built from both sides. The compare options are not part of that key, so one
 * CPixelComparisons object must serve one set of options.
 */
#include "tour/compare/pixel_comparison.h"

#include "tour/compare/picture_difference.h"
#include "tour/compare/picture_regions.h"
#include "tour/record/png.h"

void ComparePixels(const DecodedPicture& a, const nlohmann::json& pictureA, const DecodedPicture& b,
                   const nlohmann::json& pictureB, const CompareOptions& options, CPixelBudget* pBudget,
                   StepComparison* pResult)
{
    std::vector<PictureRegion> regionsA, regionsB;
    const bool fKnownA = RegionsOf(pictureA, a.cx, a.cy, &regionsA);
    const bool fKnownB = RegionsOf(pictureB, b.cx, b.cy, &regionsB);
    // Where either side's content is unknown, no pixel can be set apart as content.
    pResult->fRegionsUnknown = !fKnownA || !fKnownB;
    if (pResult->fRegionsUnknown) {
        // Both lists go even when one side's regions are known, so that a one-sided list does not
        // set pixels apart.
        regionsA.clear();
        regionsB.clear();
    }
    const PixelCounts counts = CountDifferingPixels(a.cx, a.cy, a.pixels, b.pixels, regionsA, regionsB);
    pResult->cBackgroundDiffering = counts.cBackground;
    pResult->cContentDiffering = counts.cInRegions;
    pResult->cPixelsDiffering = counts.cBackground + counts.cInRegions;
    pResult->fPicturesDiffer = options.fBackgroundOnly ? counts.cBackground > 0 : pResult->cPixelsDiffering > 0;
    // The test is on the total: with fBackgroundOnly, content pixels alone leave fPicturesDiffer
    // false but still get a difference picture.
    if (pResult->cPixelsDiffering == 0)
        return;
    // Encoding costs as decoding does.
    const unsigned long long cPixels = static_cast<unsigned long long>(a.cx) * static_cast<unsigned long long>(a.cy);
    // Charged before anything is drawn, so passing the budget throws with the counts in *pResult
    // already set and no picture made.
    if (!pBudget->Charge(cPixels))
        throw PixelBudgetExceeded("the difference pictures would pass the comparison's pixel budget of " +
                                  std::to_string(pBudget->Max()) + " pixels");
    auto pPng = std::make_shared<std::vector<unsigned char>>();
    // A failed encoding is not reported: the counts stand and pDifferencePng stays as it was.
    if (EncodePng(a.cx, a.cy, DrawDifference(a.cx, a.cy, a.pixels, b.pixels, regionsA, regionsB), pPng.get()))
        pResult->pDifferencePng = std::move(pPng);
}

namespace {

std::string PairKey(const CheckedPicture& a, const nlohmann::json& pictureA, const CheckedPicture& b,
                    const nlohmann::json& pictureB)
{
    // A picture without regions adds the text null and one with an empty list adds [], so the two
    // get different keys.
    const auto side = [](const CheckedPicture& checked, const nlohmann::json& picture) {
        return std::to_string(checked.file.volumeSerial) + ":" + std::to_string(checked.file.index) + "\n" +
               checked.claim.hash + "\n" + picture.value("regions", nlohmann::json()).dump() + "\n";
    };
    return side(a, pictureA) + side(b, pictureB);
}

}  // namespace

bool CPixelComparisons::Find(const CheckedPicture& a, const nlohmann::json& pictureA, const CheckedPicture& b,
                             const nlohmann::json& pictureB, StepComparison* pResult) const
{
    const auto it = m_kept.find(PairKey(a, pictureA, b, pictureB));
    if (it == m_kept.end())
        return false;
    const Kept& kept = it->second;
    pResult->cBackgroundDiffering = kept.cBackground;
    pResult->cContentDiffering = kept.cContent;
    pResult->cPixelsDiffering = kept.cPixels;
    pResult->fRegionsUnknown = kept.fRegionsUnknown;
    pResult->fPicturesDiffer = kept.fPicturesDiffer;
    pResult->pictureNote = kept.pictureNote;
    pResult->pDifferencePng = kept.pPng;
    return true;
}

void CPixelComparisons::Keep(const CheckedPicture& a, const nlohmann::json& pictureA, const CheckedPicture& b,
                             const nlohmann::json& pictureB, const StepComparison& result)
{
    // The values must follow the order of Kept's fields; two neighbouring counts swapped would
    // still compile.
    m_kept[PairKey(a, pictureA, b, pictureB)] = {result.cBackgroundDiffering, result.cContentDiffering,
                                                 result.cPixelsDiffering,     result.fRegionsUnknown,
                                                 result.fPicturesDiffer,      result.pictureNote,
                                                 result.pDifferencePng};
}
