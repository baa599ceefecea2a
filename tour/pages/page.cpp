/*
 * Writes the tour's index page from its record: a matrix of steps against configurations, then
 * each step's pictures side by side. RowsOf lines the configurations' steps up by key, and
 * WriteIndexPage compares each row's answers and pictures through signature strings, marking the
 * cells that differ from the row's majority. Matrix and details grow in the same loop over the
 * rows, and the page is put together and written at the end. The rows point into the record, which
 * has to stay unchanged meanwhile.
 */
#include "tour/pages/page.h"

#include <map>
#include <vector>

#include "tour/record/answer.h"
#include "tour/pages/html.h"
#include "tour/pages/number_runs.h"
#include "tour/pages/thumbnail.h"
#include "tour/pages/wide_table.h"

namespace {

using nlohmann::json;

// One row of the matrix: a step key and, per configuration, that configuration's step or null.
struct Row {
    std::string key;
    std::string title;
    // Same index as the record's configurations. The pointers lead into the record's own JSON, so
    // a row must not outlive it.
    std::vector<const json*> cells;
};

// Rows come in the order in which their keys first show, configuration by configuration: steps a,
// c in the first and a, b in the second give rows a, c, b. The title is the one found first.
std::vector<Row> RowsOf(const json& configurations)
{
    std::vector<Row> rows;
    std::map<std::string, size_t> rowOfKey;
    for (size_t iConfig = 0; iConfig < configurations.size(); ++iConfig) {
        for (const json& step : configurations[iConfig].at("steps")) {
            const std::string key = step.at("key").get<std::string>();
            auto it = rowOfKey.find(key);
            if (it == rowOfKey.end()) {
                it = rowOfKey.emplace(key, rows.size()).first;
                // All cells start as null, and a configuration without this step leaves its cell
                // so.
                rows.push_back({key, step.at("title").get<std::string>(),
                                std::vector<const json*>(configurations.size(), nullptr)});
            }
            // If a configuration lists a key twice, the later step takes the cell.
            rows[it->second].cells[iConfig] = &step;
        }
    }
    return rows;
}

// "absent" takes part in the majority like an answer, so in a row that most configurations lack,
// the toured cell is the one marked.
std::string AnswerSignature(const json* pStep) { return pStep ? AnswerKey(*pStep) : "absent"; }

std::string PictureSignature(const json* pStep)
{
    // A step that was not toured and a step without a picture both give the empty string, so they
    // count as alike here.
    if (!pStep || pStep->at("picture").is_null())
        return "";
    return pStep->at("picture").at("hash").get<std::string>();
}

// The value most cells of the row hold (the earliest on a tie); the others are marked.
std::string Majority(const std::vector<std::string>& values)
{
    std::string best;
    size_t cBest = 0;
    for (const std::string& value : values) {
        size_t c = 0;
        for (const std::string& other : values)
            c += other == value ? 1 : 0;
        // Only a strictly larger count replaces the best, which keeps the earliest value on a tie:
        // for x, y, y, x the result is x. With two configurations that differ, the second is
        // therefore the one marked.
        if (c > cBest) {
            best = value;
            cBest = c;
        }
    }
    return best;
}

// A line such as "Open (101), then Close (102); entries: 7 = "abc", 8 checked". The result is
// plain text that the caller has to escape.
std::string CommandsText(const json& step)
{
    std::string text;
    for (const json& command : step.at("commands")) {
        text += text.empty() ? "" : ", then ";
        // dump() prints an id of any JSON type; a missing one shows as null.
        text += command.value("menu", std::string()) + " (" + command.value("id", json()).dump() + ")";
    }
    std::string entries;
    for (const json& entry : step.at("entries")) {
        entries += entries.empty() ? "" : ", ";
        // An entry with neither "text" nor "checked" shows just its control. The contains() tests
        // come before operator[] because on a const object that operator requires the key to
        // exist.
        entries += entry.value("control", json()).dump();
        if (entry.contains("text"))
            entries += " = \"" + entry["text"].get<std::string>() + "\"";
        else if (entry.contains("checked"))
            entries += entry["checked"].dump() == "true" ? " checked" : " unchecked";
    }
    if (text.empty())
        text = "no command";
    if (!entries.empty())
        text += "; entries: " + entries;
    return text;
}

std::string HeaderHtml(const json& record)
{
    std::string html = "<table class=\"header\"><tr><th>Platform</th><td>" + HtmlEscape(PlatformText(record)) +
                       "</td></tr><tr><th>Program</th><td>" + HtmlEscape(ProgramText(record)) + "</td></tr>";
    for (const json& configuration : record.at("configurations")) {
        std::string options;
        for (const json& option : configuration.at("options"))
            options += (options.empty() ? "" : " ") + option.get<std::string>();
        // at() requires the field to be there; a null in it is how an unreadable version reaches
        // the page.
        const json& comctl32 = configuration.at("comctl32");
        html += "<tr><th>" + HtmlEscape(configuration.at("title").get<std::string>()) + "</th><td>" +
                HtmlEscape(options.empty() ? "no options" : options) + "; COMCTL32 " +
                HtmlEscape(comctl32.is_string() ? comctl32.get<std::string>() : "version unreadable") + "</td></tr>";
    }
    return html + "</table>\n";
}

// Inserted as HTML, unescaped. It explains the marks that WriteIndexPage sets, so the two have to
// change together.
constexpr char c_szLegend[] =
    "<p class=\"legend\">Each row is a step of the tour, each column a configuration. A cell gives the "
    "step's answer in a few words, drawn from the exact texts of its boxes (shown under the pictures "
    "below): <i>FALSE</i> for an operation that returned FALSE, <i>colour R,G,B</i>, <i>no colour</i> and "
    "<i>default colour</i> for a colour query, <i>-1</i> when no column is selected, <i>flags</i> for an "
    "image query, <i>no box</i> when the step showed none; other texts as they are. The letter after it "
    "marks the picture of the list view's area: the same letter in a row is the same picture, pixel for "
    "pixel. A yellow cell answers differently from most of its row; an orange letter marks a picture that "
    "differs from most of its row. Click a step to see its pictures: each shows the part that changed from "
    "the step before, and a click on it the whole picture at 1:1.</p>\n";

// Thumbnails cut from the picture; a narrow window stacks the matrix's cells, each named by its
// configuration, and the pictures of a step; numbers stay whole on one line.
constexpr char c_szPageStyle[] = R"css(.thumb{display:block;position:relative;overflow:hidden;outline:1px solid #999}
.thumb img{position:absolute;max-width:none;border:none}
.change{color:#777;font-size:12px;margin:2px 0 4px}
.num{white-space:nowrap}
@media (max-width:720px){
.pictures{grid-template-columns:minmax(0,1fr)!important}
table.matrix,table.matrix tbody,table.matrix tr,table.matrix th,table.matrix td{display:block;width:auto}
table.matrix thead,table.matrix colgroup{display:none}
table.matrix tr{border:1px solid #ccc;margin:0 0 6px}
table.matrix th,table.matrix td{border:none}
table.matrix td::before{content:attr(data-config) ": ";color:#777;font-size:12px}
}
)css";

}  // namespace

// Returns what WritePageFile returns. A record that lacks a required field makes at() throw before
// anything is written.
bool WriteIndexPage(const json& record, const std::wstring& folder, std::wstring* pError)
{
    const json& configurations = record.at("configurations");
    const std::vector<Row> rows = RowsOf(configurations);
    const size_t cConfigs = configurations.size();

    std::string matrix = WideTableStart("matrix", 22, cConfigs) + "<thead><tr><th>Step</th>";
    for (const json& configuration : configurations) {
        const json& comctl32 = configuration.at("comctl32");
        matrix += "<th class=\"config\">" + HtmlEscape(configuration.at("title").get<std::string>()) +
                  "<br><span class=\"key\">COMCTL32 " +
                  HtmlEscape(comctl32.is_string() ? comctl32.get<std::string>() : "unreadable") + "</span></th>";
    }
    matrix += "</tr></thead><tbody>\n";

    std::string details;
    std::vector<std::string> differing;
    for (const Row& row : rows) {
        // One signature per configuration, at the same index as row.cells.
        std::vector<std::string> answers, pictures;
        for (const json* pStep : row.cells) {
            answers.push_back(AnswerSignature(pStep));
            pictures.push_back(PictureSignature(pStep));
        }
        const std::string answerMajority = Majority(answers), pictureMajority = Majority(pictures);
        std::vector<std::string> letters;  // picture marks, by hash in order of first showing
        bool fRowDiffers = false;
        std::string cells;
        for (size_t i = 0; i < cConfigs; ++i) {
            const json* pStep = row.cells[i];
            const bool fOdd = answers[i] != answerMajority;
            const bool fPictureOdd = pictures[i] != pictureMajority;
            // Updated before the check for a missing step, so a step that only some configurations
            // toured also marks its row.
            fRowDiffers = fRowDiffers || fOdd || fPictureOdd;
            // The narrow layout hides the table's head and shows data-config in front of each cell
            // instead.
            cells += std::string("<td") + (fOdd ? " class=\"odd\"" : "") + " data-config=\"" +
                     HtmlEscape(configurations[i].at("title").get<std::string>()) + "\">";
            if (!pStep) {
                cells += "<span class=\"none\">not toured</span></td>";
                continue;
            }
            cells += AnswerCellHtml(*pStep);
            // The dash stays for a step without a picture; it is HTML already and is not escaped.
            std::string mark = "&ndash;";
            if (!pictures[i].empty()) {
                // Letters are given per row in order of first showing: hashes h1, h2, h1 become A,
                // B, A. The same letter in two rows says nothing about their pictures.
                size_t iLetter = 0;
                while (iLetter < letters.size() && letters[iLetter] != pictures[i])
                    ++iLetter;
                if (iLetter == letters.size())
                    letters.push_back(pictures[i]);
                // After Z the marks go on as numbers, starting with 27 for index 26.
                mark = iLetter < 26 ? std::string(1, static_cast<char>('A' + iLetter)) : std::to_string(iLetter + 1);
            }
            cells += std::string("<span class=\"pic") + (fPictureOdd ? " odd" : "") + "\" title=\"" +
                     (pictures[i].empty() ? "no picture" : "picture " + mark) + "\">" + mark + "</span></td>";
        }
        if (fRowDiffers)
            differing.push_back(row.key);
        // The link in the matrix and the heading's id use this one string, so they match whatever
        // the key holds.
        const std::string anchor = "step-" + UrlPath(row.key);
        matrix += std::string("<tr") + (fRowDiffers ? " class=\"differs\"" : "") + "><th><a href=\"#" + anchor +
                  "\">" + HtmlEscape(row.title) + "</a></th>" + cells + "</tr>\n";

        details += "<h2 id=\"" + anchor + "\">" + HtmlEscape(row.title) + " <span class=\"key\">" +
                   HtmlEscape(row.key) + "</span></h2>\n";
        // The commands shown are those of the first configuration that toured the step. One always
        // exists, because RowsOf makes a row only from a step.
        for (const json* pStep : row.cells) {
            if (pStep) {
                details += "<p class=\"key\">" + HtmlEscape(CommandsText(*pStep)) + "</p>\n";
                break;
            }
        }
        // The column count depends on the record, so it is an inline style; that is why the narrow
        // layout's rule for .pictures needs !important.
        details += "<div class=\"pictures\" style=\"grid-template-columns:repeat(" + std::to_string(cConfigs) +
                   ",minmax(0,1fr))\">\n";
        for (size_t i = 0; i < cConfigs; ++i) {
            const std::string title = configurations[i].at("title").get<std::string>();
            const json* pStep = row.cells[i];
            // A figure is written here too, which keeps the later pictures under their own
            // columns.
            if (!pStep) {
                details += FigureHtml(title, "<p class=\"none\">not toured</p>") + "\n";
                continue;
            }
            // A null picture is a normal case and must be tested before "file" is read from it.
            const json& picture = pStep->at("picture");
            const std::string pictureHtml =
                picture.is_null()
                    ? "<p class=\"none\">no picture</p>"
                    : ThumbnailHtml(picture, picture.at("file").get<std::string>(), row.title + ", " + title);
            details += StepFigureHtml(title, pictureHtml, *pStep) + "\n";
        }
        details += "</div>\n";
    }
    matrix += "</tbody>" + WideTableEnd() + "\n";

    std::string summary = "<p>" + Counted(static_cast<long long>(rows.size()), "step", "steps") + " in " +
                          Counted(static_cast<long long>(cConfigs), "configuration", "configurations") + ". ";
    if (differing.empty()) {
        summary += "Every step answers and draws alike in every configuration.</p>\n";
    } else {
        summary += "Steps that answer or draw differently across configurations: " + std::to_string(differing.size()) +
                   ".</p>\n";
    }

    // Only the body goes through KeepNumbersWhole. The style sheet inside PageStart is text
    // between tags, and its numbers would otherwise be wrapped in spans too.
    const std::string html = PageStart("Tarnwell feature tour", c_szPageStyle) +
                             KeepNumbersWhole(HeaderHtml(record) + summary + c_szLegend + matrix + details) + PageEnd();
    return WritePageFile(folder + L"\\index.html", html, pError);
}
