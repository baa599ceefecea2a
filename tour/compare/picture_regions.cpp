/*
 * Turns the record's JSON regions into rectangles that the pixel loops can index without further
 * checks. Entries of the wrong shape are skipped one by one, and the rest still count.
 */
#include "tour/compare/picture_regions.h"

#include <algorithm>

namespace {

bool Coordinate(const nlohmann::json& region, const char* pszKey, int* pValue)
{
    const auto it = region.find(pszKey);
    if (it == region.end() || !it->is_number_integer())
        return false;
    // Read wide and clamped before narrowing, so 5000000000 becomes 65536 instead of wrapping to
    // some other int.
    const long long value = it->get<long long>();
    *pValue = static_cast<int>(std::clamp<long long>(value, -1, 0x10000));
    return true;
}

}  // namespace

bool RegionsOf(const nlohmann::json& picture, int cx, int cy, std::vector<PictureRegion>* pRegions)
{
    pRegions->clear();
    const auto it = picture.find("regions");
    if (it == picture.end() || !it->is_array())
        return false;
    for (const nlohmann::json& region : *it) {
        PictureRegion read;
        if (!region.is_object() || !region.value("kind", nlohmann::json()).is_string() ||
            !Coordinate(region, "left", &read.left) || !Coordinate(region, "top", &read.top) ||
            !Coordinate(region, "right", &read.right) || !Coordinate(region, "bottom", &read.bottom))
            continue;
        read.kind = region["kind"].get<std::string>();
        read.left = std::clamp(read.left, 0, cx);
        read.right = std::clamp(read.right, 0, cx);
        read.top = std::clamp(read.top, 0, cy);
        read.bottom = std::clamp(read.bottom, 0, cy);
        // Clipping can empty a region: with cx 100, left 120 and right 150 both become 100, and it
        // is dropped.
        if (read.left < read.right && read.top < read.bottom)
            pRegions->push_back(read);
    }
    // True even for an empty array: the content is known, and there is none.
    return true;
}
