/*
 * Turns a step's changed rectangle into a crop of its picture and writes the link that shows it.
 * ThumbnailCrop works in picture pixels; ThumbnailHtml then expresses the crop as percentages of
 * the link's box, so the full picture is scaled and shifted behind it and no second image file is
 * needed. A picture without the "changed" member goes to PictureLinkHtml instead.
 */
#include "tour/pages/thumbnail.h"

#include <algorithm>
#include <cstdio>

#include "tour/pages/html.h"

namespace {

constexpr int c_cxyMargin = 8;
constexpr int c_cxCropMin = 160;
constexpr int c_cyCropMin = 120;
// Taller than wide by at most 3:2, wider than tall by at most 3:1.
constexpr int c_nTallNum = 3, c_nTallDen = 2;
constexpr int c_nWideMax = 3;
// A small change is shown at most this many times its size.
constexpr int c_nZoomMax = 2;

// [*pFrom, *pTo) grown about its middle to cSize, kept inside [0, cLimit).
void GrowCrop(int* pFrom, int* pTo, int cSize, int cLimit)
{
    // With the size capped first, at most one of the two shifts below applies, and neither pushes
    // the other end outside. For example [0, 16) grown to 160 becomes [-72, 88), then [0, 160).
    cSize = std::min(cSize, cLimit);
    if (*pTo - *pFrom >= cSize)
        return;
    const int cMore = cSize - (*pTo - *pFrom);
    *pFrom -= cMore / 2;
    *pTo = *pFrom + cSize;
    if (*pFrom < 0) {
        *pTo -= *pFrom;
        *pFrom = 0;
    }
    if (*pTo > cLimit) {
        *pFrom -= *pTo - cLimit;
        *pTo = cLimit;
    }
}

std::string Percent(double value)
{
    // Also catches the -0.0 that a crop at the left or top edge gives, which would print as
    // "-0.0000%".
    if (value == 0)
        return "0";
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%.4f%%", value);
    return sz;
}

}  // namespace

PictureRect ThumbnailCrop(int cx, int cy, const PictureRect& changed)
{
    PictureRect crop = {std::max(0, changed.left - c_cxyMargin), std::max(0, changed.top - c_cxyMargin),
                        std::min(cx, changed.right + c_cxyMargin), std::min(cy, changed.bottom + c_cxyMargin)};
    // Nothing of the change lies inside the picture, so the whole picture is shown.
    if (crop.left >= crop.right || crop.top >= crop.bottom)
        return {0, 0, cx, cy};
    GrowCrop(&crop.left, &crop.right, c_cxCropMin, cx);
    GrowCrop(&crop.top, &crop.bottom, c_cyCropMin, cy);
    // The minimum sizes come first, since the shape is judged on the grown crop: 300 high asks for
    // a width of 200. The height is then raised to a third of the width, rounded up, so 400 wide
    // asks for 134. That step cannot make the crop too tall again.
    GrowCrop(&crop.left, &crop.right, (crop.bottom - crop.top) * c_nTallDen / c_nTallNum, cx);
    GrowCrop(&crop.top, &crop.bottom, (crop.right - crop.left + c_nWideMax - 1) / c_nWideMax, cy);
    return crop;
}

std::string ThumbnailHtml(const nlohmann::json& picture, const std::string& file, const std::string& alt)
{
    const auto itChanged = picture.find("changed");
    if (itChanged == picture.end())
        return PictureLinkHtml(picture, file, alt);
    const int cx = picture.at("width").get<int>();
    const int cy = picture.at("height").get<int>();
    PictureRect crop = {0, 0, cx, cy};
    std::string note = "the same as the step before";
    // A "changed" that is present but no object keeps the full crop and the note set above.
    if (itChanged->is_object()) {
        const PictureRect changed = {itChanged->at("left").get<int>(), itChanged->at("top").get<int>(),
                                     itChanged->at("right").get<int>(), itChanged->at("bottom").get<int>()};
        const int cxChanged = changed.right - changed.left, cyChanged = changed.bottom - changed.top;
        if (cxChanged == cx && cyChanged == cy) {
            note = "all of it changed";
        } else {
            crop = ThumbnailCrop(cx, cy, changed);
            note = "changed: " + std::to_string(cxChanged) + " x " + std::to_string(cyChanged) + " pixels at " +
                   std::to_string(changed.left) + "," + std::to_string(changed.top);
        }
    }
    // A crop 160 wide of an 800 wide picture gives an image width of 500% in a box of at most
    // 320px.
    const int cxCrop = crop.right - crop.left, cyCrop = crop.bottom - crop.top;
    const std::string href = HtmlEscape(UrlPath(file));
    return "<a class=\"thumb\" href=\"" + href + "\" style=\"aspect-ratio:" + std::to_string(cxCrop) + "/" +
           std::to_string(cyCrop) + ";width:min(100%," + std::to_string(std::min(cx, cxCrop * c_nZoomMax)) +
           "px)\"><img src=\"" + href + "\" width=\"" + std::to_string(cx) + "\" height=\"" + std::to_string(cy) +
           "\" alt=\"" + HtmlEscape(alt) + "\" style=\"width:" + Percent(100.0 * cx / cxCrop) +
           ";height:" + Percent(100.0 * cy / cyCrop) + ";left:" + Percent(-100.0 * crop.left / cxCrop) +
           ";top:" + Percent(-100.0 * crop.top / cyCrop) + "\"></a><p class=\"change\">" + HtmlEscape(note) + "</p>";
}
