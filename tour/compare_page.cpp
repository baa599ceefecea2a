/*
 * Builds the page that sets two records, A and B, side by side and writes it as compare.html.
 * WriteComparePage first gathers the columns and rows from the comparison's steps, then walks the
 * table cell by cell, collecting a detail section for each cell that differs to go below the
 * table. Figure fills those sections and copies their pictures into the out folder as it goes, so
 * pictures of steps that agree are not copied. The HTML is held in memory and written in one call
 * at the end.
 */
#include "tour/compare_page.h"

#include <windows.h>

#include <map>
#include <set>

#include "common/text.h"
#include "tour/folder_tree.h"
#include "tour/html.h"
#include "tour/record_read.h"

namespace {

using nlohmann::json;

// The page's own copy of a picture, so compare.html does not point into the records' folders.
std::string CopyPicture(const std::wstring& folder, const json& picture, const wchar_t* pszSide,
                        const std::wstring& outFolder)
{
    const std::string file = picture.at("file").get<std::string>();
    // Written with forward slashes because the same text serves as the link in the page;
    // PicturePath turns it into the target under outFolder.
    const std::string relative = std::string("compare-pictures/") + Narrow(pszSide) + "/" + file;
    const std::wstring target = PicturePath(outFolder, relative);
    // FALSE lets the copy replace one left by an earlier run. If the folder or the copy fails, the
    // empty string tells Figure to show a message instead of a link.
    if (!tour::MakeFolderTree(RecordFolder(target)) ||
        !CopyFileW(PicturePath(folder, file).c_str(), target.c_str(), FALSE))
        return std::string();
    return relative;
}

std::string RecordHeader(const char* pszSide, const ComparedRecord& record)
{
    return std::string("<tr><th>") + pszSide + "</th><td>" + HtmlEscape(Narrow(record.path)) + "</td><td>" +
           HtmlEscape(PlatformText(*record.pRecord)) + "</td><td>" + HtmlEscape(ProgramText(*record.pRecord)) +
           "</td></tr>";
}

std::string PictureBadge(const StepComparison& step)
{
    if (!step.fPicturesDiffer)
        return "<span class=\"pic\" title=\"the same picture\">=</span>";
    // A negative count means that no pixel count is known, and a not-equal sign stands in its
    // place; a count of 12 gives "12 px". Neither form needs escaping, unlike the note in the
    // title.
    std::string text = step.cPixelsDiffering >= 0 ? std::to_string(step.cPixelsDiffering) + " px" : "&ne;";
    return "<span class=\"pic odd\" title=\"" + HtmlEscape(step.pictureNote.empty() ? "pictures differ" : step.pictureNote) +
           "\">" + text + "</span>";
}

std::string Figure(const char* pszSide, const ComparedRecord& record, const json* pStep, const std::wstring& outFolder)
{
    // A null step means that this record lacks it; the figure is still made, so that A and B keep
    // their places in the two-column grid.
    if (!pStep)
        return FigureHtml(pszSide, "<p class=\"none\">not in this record</p>");
    const json& picture = pStep->at("picture");
    std::string pictureHtml;
    if (picture.is_null()) {
        pictureHtml = "<p class=\"none\">no picture</p>";
    } else {
        // Each side has its own subfolder, so files of the same name in both records do not
        // overwrite each other.
        const std::string copy = CopyPicture(record.folder, picture, pszSide[0] == 'A' ? L"a" : L"b", outFolder);
        // A picture that cannot be copied puts a message in its figure and does not fail the page.
        pictureHtml = copy.empty() ? "<p class=\"problem\">picture " +
                                         HtmlEscape(picture.at("file").get<std::string>()) + " cannot be copied</p>"
                                   : PictureLinkHtml(picture, copy, pszSide);
    }
    return StepFigureHtml(pszSide, pictureHtml, *pStep);
}

}  // namespace

bool WriteComparePage(const ComparedRecord& a, const ComparedRecord& b, const Comparison& comparison,
                      const std::wstring& outFolder, std::wstring* pError)
{
    // Made before any HTML is built, so an out folder that cannot be created ends the call early
    // with its own message.
    if (!tour::MakeFolderTree(outFolder)) {
        *pError = L"cannot create the folder " + outFolder;
        return false;
    }
    // Columns: every configuration either record has; rows: every step key, in order of first showing.
    std::vector<std::pair<std::string, std::string>> configurations;  // key, title
    // The vectors keep the order of first showing, which the sets beside them would lose by
    // sorting; the sets serve to detect repeats. The title kept is the one that came with the
    // key's first step.
    std::vector<std::pair<std::string, std::string>> rows;            // key, title
    std::set<std::string> configSeen, rowSeen;
    // The pointers refer into comparison.steps, which is const here and outlives the map. Should a
    // step and configuration pair occur twice, the later one fills the cell.
    std::map<std::pair<std::string, std::string>, const StepComparison*> cellOf;
    for (const StepComparison& step : comparison.steps) {
        if (configSeen.insert(step.configKey).second)
            configurations.push_back({step.configKey, step.configTitle});
        if (rowSeen.insert(step.stepKey).second)
            rows.push_back({step.stepKey, step.stepTitle});
        cellOf[{step.stepKey, step.configKey}] = &step;
    }

    // The three counts overlap: a step with both another answer and another picture adds to the
    // first two.
    size_t cAnswers = 0, cPictures = 0, cOnlyOne = 0;
    for (const StepComparison& step : comparison.steps) {
        cAnswers += step.fAnswersDiffer ? 1 : 0;
        cPictures += step.fPicturesDiffer ? 1 : 0;
        cOnlyOne += InBoth(step) ? 0 : 1;
    }

    std::string html = PageStart("Tarnwell feature tour: comparison");
    html += "<table class=\"header\">" + RecordHeader("A", a) + RecordHeader("B", b) + "</table>\n";
    html += "<p>Steps whose answers differ: <b>" + std::to_string(cAnswers) + "</b>; whose pictures differ: <b>" +
            std::to_string(cPictures) + "</b>; in one record only: <b>" + std::to_string(cOnlyOne) + "</b>.</p>\n";
    html += "<p class=\"legend\">Each row is a step, each configuration has two columns: A and B. A yellow pair "
            "answers differently (its boxes' icons or texts, or a step that could not be driven); the mark in B's "
            "cell says whether the list view's pictures are the same (=) or how many pixels differ. Platform and "
            "program are shown above, not compared. The steps that differ follow the table.</p>\n";

    // The Step heading spans both header rows, so the second row holds just an A and a B for each
    // configuration.
    html += "<table class=\"matrix\"><colgroup><col style=\"width:16%\"></colgroup><thead><tr><th rowspan=\"2\">Step</th>";
    for (const auto& configuration : configurations)
        html += "<th class=\"config\" colspan=\"2\">" + HtmlEscape(configuration.second) + "</th>";
    html += "</tr><tr>";
    for (size_t i = 0; i < configurations.size(); ++i)
        html += "<th>A</th><th>B</th>";
    html += "</tr></thead><tbody>\n";

    std::string details;
    for (const auto& row : rows) {
        bool fRowDiffers = false;
        std::string cells;
        for (const auto& configuration : configurations) {
            // The table crosses every row with every column, so a pair that neither record has
            // finds no entry and gets two "not toured" cells.
            const auto it = cellOf.find({row.first, configuration.first});
            if (it == cellOf.end()) {
                cells += "<td><span class=\"none\">not toured</span></td><td><span class=\"none\">not toured</span></td>";
                continue;
            }
            const StepComparison& step = *it->second;
            const bool fDiffers = Differs(step);
            fRowDiffers = fRowDiffers || fDiffers;
            // A differing picture alone does not colour the pair; it shows in the badge in B's
            // cell.
            const char* pszTd = step.fAnswersDiffer || !InBoth(step) ? "<td class=\"differs\">" : "<td>";
            cells += pszTd + (step.pStepA ? AnswerCellHtml(*step.pStepA) : "<span class=\"none\">absent</span>") +
                     "</td>";
            // The badge needs a picture comparison of two steps, so it is left out when either
            // record lacks the step.
            cells += pszTd + (step.pStepB ? AnswerCellHtml(*step.pStepB) : "<span class=\"none\">absent</span>") +
                     (InBoth(step) ? PictureBadge(step) : "") + "</td>";
            // The sections are gathered during the walk over the table, so they follow its order:
            // by row, then by configuration.
            if (fDiffers) {
                details += "<h2 id=\"" + HtmlEscape(UrlPath("diff-" + step.configKey + "-" + step.stepKey)) + "\">" +
                           HtmlEscape(step.configTitle + ": " + step.stepTitle) + " <span class=\"key\">" +
                           HtmlEscape(step.configKey + " / " + step.stepKey) + "</span></h2>\n";
                if (step.fPicturesDiffer)
                    details += "<p>Pictures differ" +
                               (step.cPixelsDiffering >= 0 ? ": " + Counted(step.cPixelsDiffering, "pixel", "pixels") : "") +
                               (step.pictureNote.empty() ? "" : " (" + HtmlEscape(step.pictureNote) + ")") + ".</p>\n";
                details += "<div class=\"pictures\" style=\"grid-template-columns:repeat(2,minmax(0,1fr))\">" +
                           Figure("A", a, step.pStepA, outFolder) + Figure("B", b, step.pStepB, outFolder) + "</div>\n";
            }
        }
        // The row is opened only now because its class depends on all its cells, which were
        // collected in a string of their own.
        html += std::string("<tr") + (fRowDiffers ? " class=\"differs\"" : "") + "><th>" + HtmlEscape(row.second) +
                "</th>" + cells + "</tr>\n";
    }
    html += "</tbody></table>\n";
    // Empty details mean that no cell differed, so the sentence of agreement takes their place.
    html += details.empty() ? "<p>The two records agree at every step.</p>\n" : details;
    html += PageEnd();
    return WritePageFile(outFolder + L"\\compare.html", html, pError);
}
