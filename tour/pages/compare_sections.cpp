/*
 * Turns records and their comparisons into the HTML pieces of the comparison pages: record header,
 * environment notes, configuration table, and a step's heading, badge and figures. Values are read
 * from the records' JSON, put into words by the helpers at the top, and escaped when they are
 * placed in markup. Record 0 is the baseline, so comparison i belongs to record i + 1, and code
 * that starts from a record index subtracts one. Each function returns its piece as a string and
 * keeps no state between calls.
 */
#include "tour/pages/compare_sections.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "common/text.h"
#include "tour/pages/html.h"
#include "tour/pages/picture_counts.h"
#include "tour/pages/wide_table.h"

namespace {

using nlohmann::json;

// Asks for the type first, because get<std::string>() throws on a value that is not a string.
// Null, the default for a missing key in the calls here, thus gives pszNone.
std::string TextOr(const json& value, const char* pszNone)
{
    return value.is_string() ? value.get<std::string>() : std::string(pszNone);
}

// A file's identity in a few words: "tarnwell.exe, 45568 bytes, i686, SHA-256 0a1b…".
std::string IdentityText(const json& record, const char* pszKey)
{
    const auto it = record.find(pszKey);
    // A missing or oddly shaped identity becomes one word, so the header row still stands.
    if (it == record.end() || !it->is_object())
        return "unknown";
    const json& identity = *it;
    std::string text = TextOr(identity.value("file", json()), "?");
    const json size = identity.value("size", json());
    // The size is left out unless it is an unsigned number. With file "a.exe", size 10 and a null
    // sha256, the text is "a.exe, 10 bytes, SHA-256 unknown".
    text += size.is_number_unsigned() ? ", " + std::to_string(size.get<unsigned long long>()) + " bytes" : "";
    // From here on an absent key drops its part altogether, while a key that is present without a
    // string is shown as unknown.
    if (identity.contains("architecture"))
        text += ", " + TextOr(identity["architecture"], "architecture unknown");
    if (identity.contains("sha256"))
        text += ", SHA-256 " + TextOr(identity["sha256"], "unknown");
    if (identity.contains("version"))
        text += ", version " + TextOr(identity["version"], "unknown");
    return text;
}

// Looks through the configurations in order and returns the first match, or null. The pointer
// leads into the record's JSON, so it holds only as long as that record lives unchanged. A
// configuration without a "key" makes at() throw.
const json* ConfigurationOf(const json& record, const std::string& key)
{
    for (const json& configuration : record.at("configurations")) {
        if (configuration.at("key") == key)
            return &configuration;
    }
    return nullptr;
}

// An environment field's value in words; the record's reader has checked the types, yet a
// value of another shape is shown as it is rather than trusted.
std::string EnvironmentValueText(const std::string& field, const json& value)
{
    // Null is a field that was recorded without a value; a field that is not there at all is
    // handled by CellText as "unknown".
    if (value.is_null())
        return "no answer";
    if (value.is_boolean() && field == "fontSmoothing")
        return value.get<bool>() ? "on" : "off";
    if (value.is_boolean() && field == "visualStyles")
        return value.get<bool>() ? "active" : "not active";
    // Types other than 1 and 2 drop through to the last line and show as the bare number.
    if (field == "fontSmoothingType" && value == 1)
        return "1 (standard)";
    if (field == "fontSmoothingType" && value == 2)
        return "2 (ClearType)";
    if (field == "screen" && value.is_object() && value.contains("width") && value.contains("height"))
        return value["width"].dump() + " x " + value["height"].dump();
    // Both faces must be strings, because get would throw otherwise. The heights are only dumped,
    // so they may be of any type, and a missing one prints as null.
    if (field == "listViewFont" && value.is_object() && value.value("face", json()).is_string() &&
        value.value("requestedFace", json()).is_string())
        return value["face"].get<std::string>() + " " + value.value("height", json()).dump() + " (asked for " +
               value["requestedFace"].get<std::string>() + " " + value.value("requestedHeight", json()).dump() + ")";
    // Strings go out bare, since dump() would put quotes round them. Anything else is shown as its
    // JSON text.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// One row of the configuration table: a cell per configuration and record. The version and
// path are shown; the problem is an answer; an environment field is the row's field.
struct ConfigurationRow {
    // The kind decides both where CellText finds the value and whether Marked can mark it.
    enum class Kind { Comctl32Version, Comctl32Path, Problem, Environment };
    Kind kind;
    std::string field;  // the environment's field, or the row's heading for the others
};

// Gives the plain, unescaped text of one cell. The table compares these texts between records as
// well as printing them, so wording changed here also changes what counts as the same.
std::string CellText(const ConfigurationRow& row, const json& configuration)
{
    switch (row.kind) {
    case ConfigurationRow::Kind::Comctl32Version: return TextOr(configuration.value("comctl32", json()), "unknown");
    case ConfigurationRow::Kind::Comctl32Path: return TextOr(configuration.value("comctl32_path", json()), "unknown");
    case ConfigurationRow::Kind::Problem: return TextOr(configuration.value("problem", json()), "none");
    // Leaves the switch for the lookup below, the one kind that needs row.field as a key.
    case ConfigurationRow::Kind::Environment: break;
    }
    const auto it = configuration.find("environment");
    if (it == configuration.end() || !it->is_object())
        return "unknown";
    const auto itValue = it->find(row.field);
    return itValue == it->end() ? "unknown" : EnvironmentValueText(row.field, *itValue);
}

// Whether the cell of a configuration in record iRecord (> 0) is marked against the baseline.
bool Marked(const ConfigurationRow& row, const std::vector<Comparison>& comparisons, size_t iRecord,
            const std::string& key)
{
    // The baseline is not marked against itself, and the test also keeps iRecord - 1 from wrapping
    // round to a huge index.
    if (iRecord == 0)
        return false;
    for (const ConfigurationComparison& configuration : comparisons[iRecord - 1].configurations) {
        if (configuration.key != key)
            continue;
        if (row.kind == ConfigurationRow::Kind::Problem)
            return configuration.fProblemDiffers;
        if (row.kind == ConfigurationRow::Kind::Environment)
            return std::find(configuration.environmentDiffers.begin(), configuration.environmentDiffers.end(),
                             row.field) != configuration.environmentDiffers.end();
    }
    // Reached when the comparison does not hold the configuration, and by the version and path
    // rows, for which neither test in the loop returns.
    return false;
}

}  // namespace

// Joins the platform, the program's architecture and the distinct COMCTL32 versions of all
// configurations. A version that is not a string takes part as "unknown", and several such
// collapse into one.
std::string PlatformName(const json& record)
{
    std::string name = PlatformText(record);
    const json& program = record.at("program");
    name += ", " + TextOr(program.value("architecture", json()), "architecture unknown");
    std::vector<std::string> versions;
    for (const json& configuration : record.at("configurations")) {
        const std::string version = TextOr(configuration.value("comctl32", json()), "unknown");
        // A linear search instead of a set keeps the versions in the order in which the record
        // shows them.
        if (std::find(versions.begin(), versions.end(), version) == versions.end())
            versions.push_back(version);
    }
    std::string comctl32;
    // One version gives "a", two give "a and b", three give "a, b and c". The first index is
    // tested before the last, so a single version gets no leading "and".
    for (size_t i = 0; i < versions.size(); ++i)
        comctl32 += (i == 0 ? "" : i + 1 == versions.size() ? " and " : ", ") + versions[i];
    return name + ", COMCTL32 " + (comctl32.empty() ? "unknown" : comctl32);
}

// Writes a row per record and dereferences pRecord unchecked, so each record must have its JSON
// loaded. The baseline is named only when there are more than two, as a pair is symmetric to the
// reader.
std::string RecordHeaderHtml(const std::vector<ComparedRecord>& records)
{
    std::string html = "<table class=\"header\">";
    for (size_t i = 0; i < records.size(); ++i) {
        const json& record = *records[i].pRecord;
        html += "<tr><th>" + RecordLetter(i) + "</th><td>" + HtmlEscape(Narrow(records[i].path)) +
                (i == 0 && records.size() > 2 ? " <b>(baseline)</b>" : "") + "</td><td>" +
                HtmlEscape(PlatformName(record)) + "</td><td>program " + HtmlEscape(IdentityText(record, "program")) +
                "</td><td>tour " + HtmlEscape(IdentityText(record, "tour")) + "</td></tr>";
    }
    return html + "</table>\n";
}

std::string EnvironmentNotesHtml(const std::vector<Comparison>& comparisons)
{
    std::string html;
    for (size_t i = 0; i < comparisons.size(); ++i) {
        // Comparison i sets the baseline against record i + 1, hence the shifted letter:
        // comparison 0 speaks of A and B.
        const std::string note = EnvironmentNote(comparisons[i], RecordLetter(0), RecordLetter(i + 1));
        if (note.empty())
            continue;
        std::string text = note;
        // The note is not empty here, so text[0] exists. The cast to unsigned char is needed
        // because toupper is undefined for negative values, which bytes above 127 become where
        // char is signed.
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        html += "<p class=\"envnote\">" +
                (comparisons.size() > 1 ? "<b>" + RecordLetter(i + 1) + " against " + RecordLetter(0) + ":</b> " : "") +
                HtmlEscape(text) + ".</p>\n";
    }
    return html;
}

// Collects the columns first, then writes a two-line heading and one line per row kind or
// environment field. Each cell is looked up by configuration key, so records may list their
// configurations in different orders, or lack some.
std::string ConfigurationTableHtml(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons)
{
    // Every configuration any record has, in order of first showing.
    std::vector<std::pair<std::string, std::string>> configurations;  // key, title
    for (const ComparedRecord& record : records) {
        for (const json& configuration : record.pRecord->at("configurations")) {
            const std::string key = configuration.at("key").get<std::string>();
            // A later record adds only keys not seen yet, so the title shown is that of the first
            // record having the configuration.
            if (std::none_of(configurations.begin(), configurations.end(),
                             [&key](const std::pair<std::string, std::string>& c) { return c.first == key; }))
                configurations.push_back({key, configuration.at("title").get<std::string>()});
        }
    }
    // For these three the second value is only a heading. In the environment rows below it is also
    // the key of the lookup.
    std::vector<ConfigurationRow> rows = {{ConfigurationRow::Kind::Comctl32Version, "COMCTL32 version"},
                                          {ConfigurationRow::Kind::Comctl32Path, "COMCTL32 path"},
                                          {ConfigurationRow::Kind::Problem, "problem"}};
    for (const std::string& field : EnvironmentFields())
        rows.push_back({ConfigurationRow::Kind::Environment, field});

    // Two configurations in three records make 6 value columns; the column of headings is not
    // counted.
    std::string html = WideTableStart("configurations", 12, configurations.size() * records.size()) + "<thead><tr>"
                       "<th rowspan=\"2\">Configuration</th>";
    for (const auto& configuration : configurations)
        html += "<th colspan=\"" + std::to_string(records.size()) + "\">" + HtmlEscape(configuration.second) + "</th>";
    html += "</tr><tr>";
    for (size_t i = 0; i < configurations.size(); ++i) {
        for (size_t iRecord = 0; iRecord < records.size(); ++iRecord)
            html += "<th>" + RecordLetter(iRecord) + "</th>";
    }
    html += "</tr></thead><tbody>\n";
    for (const ConfigurationRow& row : rows) {
        html += "<tr><th>" + HtmlEscape(row.field) + "</th>";
        for (const auto& configuration : configurations) {
            for (size_t iRecord = 0; iRecord < records.size(); ++iRecord) {
                const json* pConfiguration = ConfigurationOf(*records[iRecord].pRecord, configuration.first);
                // The placeholder holds the column's place, so the cells after it stay under their
                // own letters.
                if (!pConfiguration) {
                    html += "<td><span class=\"none\">not in this record</span></td>";
                    continue;
                }
                const bool fMarked = Marked(row, comparisons, iRecord, configuration.first);
                // A problem is an answer and gets the same mark as differing answers. Environment
                // differences have a colour of their own, as they do not count as answers.
                const char* pszClass = !fMarked ? "" : row.kind == ConfigurationRow::Kind::Problem ? " class=\"differs\"" : " class=\"envdiffers\"";
                const std::string text = CellText(row, *pConfiguration);
                // With many records, a cell as the baseline's says so, and long paths stand once.
                const json* pBaseline = ConfigurationOf(*records[0].pRecord, configuration.first);
                // Goes by the displayed text. A pair prints both values in full, and so does a
                // configuration the baseline lacks.
                if (records.size() > 2 && iRecord > 0 && pBaseline && text == CellText(row, *pBaseline)) {
                    html += "<td class=\"same\">= A</td>";
                    continue;
                }
                html += std::string("<td") + pszClass + ">" + HtmlEscape(text) + "</td>";
            }
        }
        html += "</tr>\n";
    }
    return html + "</tbody>" + WideTableEnd() + "\n";
}

// The step counts overlap: a step whose answers and pictures both differ adds one to each, so
// their sum is not the number of differing steps.
DifferenceCounts CountDifferences(const Comparison& comparison)
{
    DifferenceCounts counts;
    for (const StepComparison& step : comparison.steps) {
        counts.cAnswers += step.fAnswersDiffer ? 1 : 0;
        counts.cPictures += step.fPicturesDiffer ? 1 : 0;
        counts.cOnlyOne += InBoth(step) ? 0 : 1;
    }
    for (const ConfigurationComparison& configuration : comparison.configurations)
        counts.cProblems += configuration.fProblemDiffers ? 1 : 0;
    return counts;
}

// The id is percent-escaped, so a space in a key becomes %20, and a link to the heading has to
// spell it the same way. The visible text keeps the keys as they are.
std::string DifferingStepHeadingHtml(const StepComparison& step)
{
    return "<h2 id=\"" + HtmlEscape(UrlPath("diff-" + step.configKey + "-" + step.stepKey)) + "\">" +
           HtmlEscape(step.configTitle + ": " + step.stepTitle) + " <span class=\"key\">" +
           HtmlEscape(step.configKey + " / " + step.stepKey) + "</span></h2>\n";
}

std::string PictureBadgeHtml(const StepComparison& step)
{
    if (!step.fPicturesDiffer)
        return "<span class=\"pic\" title=\"the same picture\">=</span>";
    // A negative count means there is no number of pixels to give, so the badge shows the
    // not-equal sign. The text goes out unescaped because it may be that entity; escaping would
    // print its letters.
    std::string text = step.cPixelsDiffering >= 0 ? std::to_string(step.cPixelsDiffering) + " px" : "&ne;";
    return "<span class=\"pic odd\" title=\"" + HtmlEscape("pictures differ: " + PictureDifferenceText(step)) + "\">" +
           text + "</span>";
}

std::string PictureDifferenceHtml(const StepComparison& step)
{
    // Asked before the general case, so that the finer statement, that the backgrounds agree, is
    // not lost to the plain sentence.
    if (OnlyContentDiffers(step))
        return "<p>Pictures differ only in the header, icons and labels: " + HtmlEscape(PictureDifferenceText(step)) +
               "; the backgrounds agree.</p>\n";
    if (!step.fPicturesDiffer)
        return std::string();
    return "<p>Pictures differ: " + HtmlEscape(PictureDifferenceText(step)) + ".</p>\n";
}

// Picks what stands in the picture's place: a note that the step is absent, that there is no
// picture, the linked copy, or the reason it cannot be shown. In all but the first, StepFigureHtml
// adds the problem and box texts, so the answers are readable without a picture.
std::string ComparedFigureHtml(size_t iRecord, const json* pStep, const CheckedPicture& picture,
                               const CPictureCopies& copies)
{
    const std::string letter = RecordLetter(iRecord);
    if (!pStep)
        return FigureHtml(letter, "<p class=\"none\">not in this record</p>");
    std::string pictureHtml;
    const PictureCopy* pCopy = copies.Find(iRecord, picture);
    if (!picture.fClaimed) {
        pictureHtml = "<p class=\"none\">no picture</p>";
    } else if (picture.IsGood() && pCopy && !pCopy->path.empty()) {
        // The size comes from the step's own "picture" entry, the address from the copy.
        pictureHtml = PictureLinkHtml(pStep->at("picture"), pCopy->path, letter);
    } else {
        // The picture's own problem comes first, as it explains more than the copying does; then
        // the copy's reason, and the fixed words if no copy is on record.
        const std::string why = !picture.IsGood() ? picture.problem : pCopy ? pCopy->why : "was not copied";
        pictureHtml = "<p class=\"problem\">picture " + HtmlEscape(picture.claim.file + " " + why) + "</p>";
    }
    return StepFigureHtml(letter, pictureHtml, *pStep);
}

// Counts the figures that are not empty before writing the opening tag, which needs the number of
// columns: A, B and an empty difference give repeat(2, ...). The zero minimum lets a column become
// narrower than its picture.
std::string PicturesHtml(const std::vector<std::string>& figures)
{
    std::string html;
    size_t cFigures = 0;
    for (const std::string& figure : figures) {
        if (figure.empty())
            continue;
        html += figure;
        ++cFigures;
    }
    return "<div class=\"pictures\" style=\"grid-template-columns:repeat(" + std::to_string(cFigures) +
           ",minmax(0,1fr))\">" + html + "</div>\n";
}
