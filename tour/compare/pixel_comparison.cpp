#include "tour/compare/pixel_comparison.h"

#include "common/text.h"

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
    auto pPng = std::make_shared<std::vector<unsigned char>>();
    if (pResult->cPixelsDiffering > 0 &&
        EncodePng(a.cx, a.cy, DrawDifference(a.cx, a.cy, a.pixels, b.pixels, regionsA, regionsB), pPng.get()))
        pResult->pDifferencePng = std::move(pPng);
}

namespace {

std::string PairKey(const std::wstring& pathA, const nlohmann::json& pictureA, const std::wstring& pathB,
                    const nlohmann::json& pictureB)
{
    const auto side = [](const std::wstring& path, const nlohmann::json& picture) {
        return Narrow(path) + "\n" + picture.at("hash").get<std::string>() + "\n" +
               picture.value("regions", nlohmann::json()).dump() + "\n";
    };
    return side(pathA, pictureA) + side(pathB, pictureB);
}

}  // namespace

bool CPixelComparisons::Find(const std::wstring& pathA, const nlohmann::json& pictureA, const std::wstring& pathB,
                             const nlohmann::json& pictureB, StepComparison* pResult) const
{
    const auto it = m_kept.find(PairKey(pathA, pictureA, pathB, pictureB));
    if (it == m_kept.end())
        return false;
    const Kept& kept = it->second;
    pResult->cBackgroundDiffering = kept.cBackground;
    pResult->cContentDiffering = kept.cContent;
    pResult->cPixelsDiffering = kept.cBackground + kept.cContent;
    pResult->fRegionsUnknown = kept.fRegionsUnknown;
    pResult->fPicturesDiffer = kept.fPicturesDiffer;
    pResult->pDifferencePng = kept.pPng;
    return true;
}

void CPixelComparisons::Keep(const std::wstring& pathA, const nlohmann::json& pictureA, const std::wstring& pathB,
                             const nlohmann::json& pictureB, const StepComparison& result)
{
    m_kept[PairKey(pathA, pictureA, pathB, pictureB)] = {result.cBackgroundDiffering, result.cContentDiffering,
                                                         result.fRegionsUnknown, result.fPicturesDiffer,
                                                         result.pDifferencePng};
}
