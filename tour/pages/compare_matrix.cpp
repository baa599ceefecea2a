/*
 * Builds the whole comparison page as one string and writes nothing to disk. A first pass over the
 * comparisons collects the columns and rows and indexes each compared step by configuration and
 * step; a second pass walks that grid, filling the table and, beside it, the details of the steps
 * that differ, which are appended after the table. The index holds pointers into the caller's
 * comparisons, which must stay unchanged until the string is returned.
 */
#include "tour/pages/compare_matrix.h"

#include <map>
#include <set>

#include "tour/pages/compare_sections.h"
#include "tour/pages/difference_figure.h"
#include "tour/pages/html.h"
#include "tour/pages/wide_table.h"

namespace {

using nlohmann::json;
using CellKey = std::pair<std::string, std::string>;  // configuration key, step key

// iRecord counts in records, where 0 is the baseline, so the caller passes i + 1 for
// comparisons[i].
std::string SummaryLineHtml(size_t iRecord, const Comparison& comparison)
{
    const DifferenceCounts counts = CountDifferences(comparison);
    return "<li><b>" + RecordLetter(iRecord) + "</b>: steps whose answers differ from the baseline: <b>" +
           std::to_string(counts.cAnswers) + "</b>; whose pictures differ: <b>" + std::to_string(counts.cPictures) +
           "</b>; in one of the two only: <b>" + std::to_string(counts.cOnlyOne) +
           "</b>; configurations whose problem differs: <b>" + std::to_string(counts.cProblems) + "</b>.</li>\n";
}

}  // namespace

// Needs exactly one comparison fewer than records: the header makes records.size() columns per
// configuration, while each row makes one baseline cell and one cell per comparison.
std::string MatrixPageHtml(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons,
                           const CPictureCopies& copies)
{
    // Columns and rows: every configuration and step any record has, in order of first showing;
    // each comparison starts with the baseline's, so the baseline's order leads.
    std::vector<std::pair<std::string, std::string>> configurations, rows;  // key, title
    // The sets only turn away repeats; the vectors keep the order. The title shown is that of the
    // first comparison to bring the key.
    std::set<std::string> configSeen, rowSeen;
    std::vector<std::map<CellKey, const StepComparison*>> cellsOf(comparisons.size());
    for (size_t i = 0; i < comparisons.size(); ++i) {
        for (const StepComparison& step : comparisons[i].steps) {
            if (configSeen.insert(step.configKey).second)
                configurations.push_back({step.configKey, step.configTitle});
            if (rowSeen.insert(step.stepKey).second)
                rows.push_back({step.stepKey, step.stepTitle});
            cellsOf[i][{step.configKey, step.stepKey}] = &step;
        }
    }

    std::string html = PageStart("Tarnwell feature tour: comparison of " + std::to_string(records.size()) + " records");
    html += RecordHeaderHtml(records);
    html += EnvironmentNotesHtml(comparisons);
    html += "<ul class=\"summary\">\n";
    for (size_t i = 0; i < comparisons.size(); ++i)
        html += SummaryLineHtml(i + 1, comparisons[i]);
    html += "</ul>\n";
    html += ConfigurationTableHtml(records, comparisons);
    html += "<p class=\"legend\">Each row is a step, each configuration has a column per record; A is the "
            "baseline. A yellow cell answers otherwise than the baseline (its boxes' icons or texts, or a step "
            "that could not be driven, or a step one of the two lacks); the mark says whether the list view's "
            "picture is the baseline's (=) or how many pixels differ. The steps that differ follow the table.</p>\n";

    // "Step" spans both header rows, and each configuration's title spans its records' letters.
    // With 2 configurations and 3 records a row has 7 cells: the step and 2 x 3 answers.
    html += WideTableStart("matrix", 12, configurations.size() * records.size()) + "<thead><tr><th rowspan=\"2\">Step</th>";
    for (const auto& configuration : configurations)
        html += "<th class=\"config\" colspan=\"" + std::to_string(records.size()) + "\">" +
                HtmlEscape(configuration.second) + "</th>";
    html += "</tr><tr>";
    // Each column is titled by its record's letter alone: the records' platforms stand once, above.
    for (size_t i = 0; i < configurations.size(); ++i) {
        for (size_t iRecord = 0; iRecord < records.size(); ++iRecord)
            html += "<th class=\"record\">" + RecordLetter(iRecord) + "</th>";
    }
    html += "</tr></thead><tbody>\n";

    // Gathered while the rows are built but added after the table, since the legend between them
    // depends on whether any difference picture turned up.
    std::string details;
    bool fDifferencePictures = false;
    for (const auto& row : rows) {
        bool fRowDiffers = false;
        std::string cells;
        for (const auto& configuration : configurations) {
            const CellKey key = {configuration.first, row.first};
            // The baseline's step, from whichever comparison has it.
            const StepComparison* pBaseline = nullptr;
            // Holds indexes into records, not comparisons, as the letters and figures below need.
            std::vector<std::pair<size_t, const StepComparison*>> differing;  // record, its comparison
            for (size_t i = 0; i < comparisons.size(); ++i) {
                const auto it = cellsOf[i].find(key);
                if (it == cellsOf[i].end())
                    continue;
                // The first comparison that has the baseline's step is kept. If none has it,
                // pBaseline is still set as long as some comparison knows this pair, so it is not
                // null where differing has an entry; it stays null when no comparison has the
                // pair.
                pBaseline = pBaseline && pBaseline->pStepA ? pBaseline : it->second;
                if (Differs(*it->second))
                    differing.push_back({i + 1, it->second});
            }
            cells += "<td>" + (pBaseline && pBaseline->pStepA ? AnswerCellHtml(*pBaseline->pStepA)
                                                              : "<span class=\"none\">absent</span>") +
                     "</td>";
            for (size_t i = 0; i < comparisons.size(); ++i) {
                const auto it = cellsOf[i].find(key);
                // A pair this comparison lacks altogether is "not toured"; one it has without the
                // record's step is "absent". For a step only C has, A shows "absent", B "not
                // toured" and C its answer, marked as differing.
                if (it == cellsOf[i].end()) {
                    cells += "<td><span class=\"none\">not toured</span></td>";
                    continue;
                }
                const StepComparison& step = *it->second;
                // A picture difference alone does not colour the cell; the badge tells it, and
                // only where both records have the step, as otherwise there are no two pictures to
                // compare.
                cells += std::string(step.fAnswersDiffer || !InBoth(step) ? "<td class=\"differs\">" : "<td>") +
                         (step.pStepB ? AnswerCellHtml(*step.pStepB) : "<span class=\"none\">absent</span>") +
                         (InBoth(step) ? PictureBadgeHtml(step) : "") + "</td>";
            }
            // The cells are already added by now, so only the details are skipped.
            if (differing.empty())
                continue;
            fRowDiffers = true;
            details += DifferingStepHeadingHtml(*differing.front().second);
            // The baseline's figure comes first and once, however many records differ; each of
            // those adds its own figure and a difference figure, so two records make five entries.
            std::vector<std::string> figures = {ComparedFigureHtml(0, pBaseline->pStepA, pBaseline->pictureA, copies)};
            for (const auto& record : differing) {
                // The text must open with exactly "<p>": substr(3) cuts those three characters so
                // that the letter can go inside the paragraph.
                const std::string difference = PictureDifferenceHtml(*record.second);
                // "<p>Pictures differ..." under the record's letter.
                if (!difference.empty())
                    details += "<p><b>" + RecordLetter(record.first) + "</b>: " + difference.substr(3);
                figures.push_back(
                    ComparedFigureHtml(record.first, record.second->pStepB, record.second->pictureB, copies));
                // Added even when empty, so PicturesHtml has to cope with empty entries; only a
                // non-empty one calls for the legend.
                const std::string differenceFigure = DifferenceFigureHtml(record.first, *record.second, copies);
                figures.push_back(differenceFigure);
                fDifferencePictures = fDifferencePictures || !differenceFigure.empty();
            }
            details += PicturesHtml(figures);
        }
        // One differing configuration is enough to mark the whole row.
        html += std::string("<tr") + (fRowDiffers ? " class=\"differs\"" : "") + "><th>" + HtmlEscape(row.second) +
                "</th>" + cells + "</tr>\n";
    }
    html += "</tbody>" + WideTableEnd() + "\n";
    html += fDifferencePictures ? DifferenceLegendHtml() : "";
    html += details.empty() ? "<p>Every record answers and draws as the baseline at every step.</p>\n" : details;
    html += PageEnd();
    return html;
}
