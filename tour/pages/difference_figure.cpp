/*
 * Makes the figure for a step's difference picture, or nothing if the comparison drew none, and
 * the legend that explains its colours.
 */
#include "tour/pages/difference_figure.h"

#include "tour/pages/compare_sections.h"
#include "tour/pages/html.h"

std::string DifferenceFigureHtml(size_t iRecord, const StepComparison& step, const CPictureCopies& copies)
{
    if (!step.pDifferencePng)
        return std::string();
    const std::string caption = RecordLetter(0) + " against " + RecordLetter(iRecord) + ": where they differ";
    // Looked up by record and by the picture's pointer, so the same StepComparison data must be
    // used here as when the pictures were written.
    const PictureCopy* pWritten = copies.FindDifference(iRecord, step.pDifferencePng);
    // No entry and an entry with an empty path both mean there is no file to link, so the figure
    // gives the reason instead of a broken image.
    if (!pWritten || pWritten->path.empty())
        return FigureHtml(caption, "<p class=\"problem\">the difference picture " +
                                       HtmlEscape(pWritten ? pWritten->why : "was not written") + "</p>");
    // A's size serves for the drawing, since a difference is drawn only for pictures of equal
    // size.
    return FigureHtml(caption, PictureLinkHtml(step.pictureA.claim.width, step.pictureA.claim.height, pWritten->path,
                                               caption));
}

std::string DifferenceLegendHtml()
{
    return "<p class=\"legend\">In a difference picture, pixels that agree are drawn faded; a pixel that differs "
           "in the background (outside the header and every item's icon and label) is magenta, one that differs "
           "inside them blue; the header's, icons' and labels' rectangles of both pictures are outlined in green. "
           "A pair where a picture has no rectangles (a record of format 1 or 2) counts every pixel as "
           "background.</p>\n";
}
