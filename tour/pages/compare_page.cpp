/*
 * Builds compare.html as one string and then writes it to disk. For exactly two records the page
 * is put together here: a table of steps by configurations, then the figures of the steps that
 * differ. Other record counts go to MatrixPageHtml. The pair page indexes the comparison's steps
 * first and then walks rows by columns, filling the table and the details below it in the same
 * walk. The folder is made before the page is built, and a failure there or in the write returns
 * false with its text in pError.
 */
#include "tour/pages/compare_page.h"

#include <map>
#include <set>

#include "tour/pages/compare_matrix.h"
#include "tour/pages/compare_sections.h"
#include "tour/pages/difference_figure.h"
#include "tour/record/folder_tree.h"
#include "tour/pages/html.h"
#include "tour/pages/wide_table.h"

namespace {

using nlohmann::json;

std::string PairPageHtml(const ComparedRecord& a, const ComparedRecord& b, const Comparison& comparison,
                         const CPictureCopies& copies)
{
    // Columns: every configuration either record has; rows: every step key, in order of first showing.
    std::vector<std::pair<std::string, std::string>> configurations;  // key, title
    std::vector<std::pair<std::string, std::string>> rows;            // key, title
    std::set<std::string> configSeen, rowSeen;
    // Keyed by step key, then configuration key. The values point into comparison.steps, so that
    // vector must not change while the page is built.
    std::map<std::pair<std::string, std::string>, const StepComparison*> cellOf;
    for (const StepComparison& step : comparison.steps) {
        // insert().second is true only at a key's first showing, so the first step to carry a key
        // settles both its place and its title.
        if (configSeen.insert(step.configKey).second)
            configurations.push_back({step.configKey, step.configTitle});
        if (rowSeen.insert(step.stepKey).second)
            rows.push_back({step.stepKey, step.stepTitle});
        // Assignment rather than insert: if a pair of keys came twice, the later step would fill
        // the cell.
        cellOf[{step.stepKey, step.configKey}] = &step;
    }

    const DifferenceCounts counts = CountDifferences(comparison);

    std::string html = PageStart("Tarnwell feature tour: comparison");
    html += RecordHeaderHtml({a, b});
    html += EnvironmentNotesHtml({comparison});
    html += "<p>Steps whose answers differ: <b>" + std::to_string(counts.cAnswers) +
            "</b>; whose pictures differ: <b>" + std::to_string(counts.cPictures) + "</b>; in one record only: <b>" +
            std::to_string(counts.cOnlyOne) + "</b>; configurations whose problem differs: <b>" +
            std::to_string(counts.cProblems) + "</b>.</p>\n";
    html += ConfigurationTableHtml({a, b}, {comparison});
    html += "<p class=\"legend\">Each row is a step, each configuration has two columns: A and B. A yellow pair "
            "answers differently (its boxes' icons or texts, or a step that could not be driven); the mark in B's "
            "cell says whether the list view's pictures are the same (=) or how many pixels differ. A "
            "configuration's problem is an answer too; platform, program, COMCTL32 and environment are shown "
            "above, not compared as answers, and an environment field that differs is marked there. The steps "
            "that differ follow the table.</p>\n";

    // Two columns per configuration, A and B: three configurations ask for 6. The step column is
    // not in that count.
    html += WideTableStart("matrix", 16, configurations.size() * 2) + "<thead><tr><th rowspan=\"2\">Step</th>";
    for (const auto& configuration : configurations)
        html += "<th class=\"config\" colspan=\"2\">" + HtmlEscape(configuration.second) + "</th>";
    html += "</tr><tr>";
    for (size_t i = 0; i < configurations.size(); ++i)
        html += "<th>A</th><th>B</th>";
    html += "</tr></thead><tbody>\n";

    // Collected while the rows are built and added after the table, so the figures follow in the
    // table's reading order.
    std::string details;
    bool fDifferencePictures = false;
    for (const auto& row : rows) {
        bool fRowDiffers = false;
        std::string cells;
        for (const auto& configuration : configurations) {
            // A pair can be missing although its row and its column exist, as when a step ran
            // under one configuration only. Both cells are still written, or the later ones would
            // slide under the wrong heading.
            const auto it = cellOf.find({row.first, configuration.first});
            if (it == cellOf.end()) {
                cells += "<td><span class=\"none\">not toured</span></td><td><span class=\"none\">not toured</span></td>";
                continue;
            }
            const StepComparison& step = *it->second;
            const bool fDiffers = Differs(step);
            fRowDiffers = fRowDiffers || fDiffers;
            // Yellow is for answers that differ or a step in one record only. Where just the
            // pictures differ the cells stay plain and the badge in B's cell tells it, while
            // fDiffers decides the row's mark and the details.
            const char* pszTd = step.fAnswersDiffer || !InBoth(step) ? "<td class=\"differs\">" : "<td>";
            cells += pszTd + (step.pStepA ? AnswerCellHtml(*step.pStepA) : "<span class=\"none\">absent</span>") +
                     "</td>";
            cells += pszTd + (step.pStepB ? AnswerCellHtml(*step.pStepB) : "<span class=\"none\">absent</span>") +
                     (InBoth(step) ? PictureBadgeHtml(step) : "") + "</td>";
            if (fDiffers) {
                details += DifferingStepHeadingHtml(step) + PictureDifferenceHtml(step);
                // The 1 is B's index among the records; copies are looked up by record index, the
                // baseline being 0.
                const std::string difference = DifferenceFigureHtml(1, step, copies);
                fDifferencePictures = fDifferencePictures || !difference.empty();
                details += PicturesHtml({ComparedFigureHtml(0, step.pStepA, step.pictureA, copies),
                                         ComparedFigureHtml(1, step.pStepB, step.pictureB, copies), difference});
            }
        }
        // The row is written only now because its opening tag depends on fRowDiffers, known after
        // the last cell.
        html += std::string("<tr") + (fRowDiffers ? " class=\"differs\"" : "") + "><th>" + HtmlEscape(row.second) +
                "</th>" + cells + "</tr>\n";
    }
    html += "</tbody>" + WideTableEnd() + "\n";
    // Used only when no step gave details. The outcome can still be other than agreement then,
    // since a configuration's problem counts as an answer too.
    const bool fAgree = ComparisonOutcome(comparison) == c_nRecordsAgree;
    html += fDifferencePictures ? DifferenceLegendHtml() : "";
    html += !details.empty() ? details
            : fAgree         ? "<p>The two records agree at every step.</p>\n"
                             : "<p>The steps agree; a configuration's problem differs (above).</p>\n";
    html += PageEnd();
    return html;
}

}  // namespace

bool WriteComparePageFile(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons,
                          const CPictureCopies& copies, const std::wstring& outFolder, std::wstring* pError)
{
    // Must come before the write: creating a file does not create the folders above it.
    if (!tour::MakeFolderTree(outFolder)) {
        *pError = L"cannot create the folder " + outFolder;
        return false;
    }
    // Two records need one comparison in the vector, as comparisons[0] is read without a check.
    const std::string html = records.size() == 2 ? PairPageHtml(records[0], records[1], comparisons[0], copies)
                                                 : MatrixPageHtml(records, comparisons, copies);
    return WritePageFile(outFolder + L"\\compare.html", html, pError);
}
