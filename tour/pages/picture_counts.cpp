#include "tour/pages/picture_counts.h"

#include "tour/pages/html.h"

namespace {

// "12 pixels: 10 in the background, 2 in the header, icons and labels"; "12 pixels, all counted
// as background: a record of format 1 or 2 has no regions"; "" when nothing was counted.
std::string PixelCountsText(const StepComparison& step)
{
    if (step.cPixelsDiffering < 0)
        return std::string();
    const std::string total = Counted(step.cPixelsDiffering, "pixel", "pixels");
    if (step.cBackgroundDiffering < 0)
        return total + " (pictures of different sizes: no split into background and content)";
    if (step.fRegionsUnknown)
        return total + ", all counted as background: a record of format 1 or 2 has no regions";
    return total + ": " + std::to_string(step.cBackgroundDiffering) + " in the background, " +
           std::to_string(step.cContentDiffering) + " in the header, icons and labels";
}

}  // namespace

std::string PictureDifferenceText(const StepComparison& step)
{
    std::string text = PixelCountsText(step);
    if (!step.pictureNote.empty())
        text += (text.empty() ? "" : "; ") + step.pictureNote;
    return text.empty() ? "differ" : text;
}

bool OnlyContentDiffers(const StepComparison& step)
{
    return !step.fPicturesDiffer && step.cContentDiffering > 0;
}
