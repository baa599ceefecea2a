#include "tour/pages/difference_figure.h"

#include <algorithm>
#include <cctype>

#include "tour/pages/compare_sections.h"
#include "tour/pages/html.h"

std::string DifferenceFigureHtml(size_t iRecord, const StepComparison& step, CPictureCopies* pCopies)
{
    if (!step.pDifferencePng || !step.pStepA)
        return std::string();
    std::string side = RecordLetter(iRecord);
    std::transform(side.begin(), side.end(), side.begin(), [](char ch) { return static_cast<char>(std::tolower(ch)); });
    const std::string caption = RecordLetter(0) + " against " + RecordLetter(iRecord) + ": where they differ";
    const std::string file = pCopies->WriteDifference(step.pDifferencePng, side);
    if (file.empty())
        return FigureHtml(caption, "<p class=\"problem\">the difference picture cannot be written</p>");
    const nlohmann::json& picture = step.pStepA->at("picture");
    return FigureHtml(caption, PictureLinkHtml(picture, file, caption));
}

std::string DifferenceLegendHtml()
{
    return "<p class=\"legend\">In a difference picture, pixels that agree are drawn faded; a pixel that differs "
           "in the background (outside the header and every item's icon and label) is magenta, one that differs "
           "inside them blue; the header's, icons' and labels' rectangles of both pictures are outlined in green. "
           "A pair where a picture has no rectangles (a record of format 1 or 2) counts every pixel as "
           "background.</p>\n";
}
