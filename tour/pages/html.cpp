/*
 * Holds the common HTML building blocks of the pages: escaping, page frame and style, platform and
 * program text, answer cells and figures, and the final write to disk. Small functions return
 * fragments which callers join into one string. Parameters named as HTML are inserted as they are,
 * while captions, titles and record texts are escaped here, so a caller must not escape those
 * beforehand. WritePageFile takes the finished string last and puts it in place through a partial
 * file.
 */
#include "tour/pages/html.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "common/text.h"
#include "tour/record/answer.h"

namespace {

// Wide enough for 1280 pixels without sideways scrolling: fixed table layout, wrapping text; a
// table of more columns than fit scrolls in a box of its own (wide_table.h).
constexpr char c_szStyle[] = R"css(
body{font-family:sans-serif;font-size:14px;margin:12px;color:#222;max-width:100%}
h1{font-size:22px;margin:4px 0 8px}h2{font-size:17px;margin:22px 0 6px}
table{border-collapse:collapse;width:100%;table-layout:fixed}
th,td{border:1px solid #ccc;padding:3px 5px;vertical-align:top;text-align:left;overflow-wrap:anywhere}
thead th{background:#eef}
tbody th{font-weight:normal}
td.odd,td.differs{background:#ffe08a}
tr.differs th{font-weight:bold}
.problem{color:#a00;font-weight:bold}
.pic{display:inline-block;min-width:1.2em;padding:0 3px;margin-left:4px;border:1px solid #888;
border-radius:3px;font-size:12px;text-align:center;color:#333;background:#fff}
.pic.odd{background:#ffb347}
.swatch{display:inline-block;width:12px;height:12px;border:1px solid #444;vertical-align:middle;margin-right:4px}
.key{color:#777;font-size:12px}
.header td,.header th{border:none;padding:1px 8px 1px 0}
.header{width:auto}
.pictures{display:grid;gap:10px;align-items:start}
figure{margin:0;min-width:0}
figure img{max-width:100%;height:auto;border:1px solid #999;image-rendering:auto}
figcaption{font-weight:bold;margin:2px 0}
pre{white-space:pre-wrap;overflow-wrap:anywhere;background:#f4f4f4;padding:4px;margin:3px 0;font-size:12px}
.none{color:#888;margin:3px 0}
.legend{color:#444;max-width:1000px}
td.envdiffers{background:#ffc98a}
.envnote{background:#fff3c4;border-left:4px solid #e0a000;padding:4px 8px}
table.configurations{margin:8px 0;font-size:12px}
td.same{color:#888}
.summary{margin:6px 0;padding-left:20px}
.wide{overflow-x:auto}
h1,h2,p,li,figcaption{overflow-wrap:anywhere}
)css";

// Written from the text itself: a page may be a few hundred MB, not to be copied first.
bool WriteWholeText(const std::wstring& path, const std::string& text)
{
    // CREATE_ALWAYS empties a partial file left by an earlier run. The share mode of 0 keeps
    // others from opening the file until it is closed.
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    bool fOk = true;
    for (size_t ib = 0; fOk && ib < text.size();) {
        // WriteFile takes a 32-bit count, so the text goes out in pieces of at most 16,777,216
        // bytes. A text of 40,000,000 bytes takes two full pieces and one of 6,445,568.
        const DWORD cb = static_cast<DWORD>(std::min<size_t>(text.size() - ib, 1u << 24));
        DWORD cbWritten = 0;
        // A short write counts as failure and ends the loop through fOk.
        fOk = WriteFile(hFile, text.data() + ib, cb, &cbWritten, nullptr) && cbWritten == cb;
        ib += cb;
    }
    // CloseHandle stands first so that it runs even after a failed write; the other order would
    // leak the handle.
    return CloseHandle(hFile) && fOk;
}

// A cell holds a few words: a longer text is cut short there, and stands whole in the step's
// figure, so that a record's long texts do not stand twice on a page.
constexpr size_t c_cbCellTextMax = 120;

std::string CellTextHtml(const std::string& text)
{
    // The limit counts bytes, not characters: 120 bytes stand whole, 121 are cut.
    if (text.size() <= c_cbCellTextMax)
        return HtmlEscape(text);
    // Cutting comes before escaping, otherwise the cut could fall inside an entity such as &amp;
    // and leave half of it.
    return HtmlEscape(Utf8Start(text, c_cbCellTextMax)) + "&hellip;";
}

}  // namespace

// Works character by character, so the ampersands it adds are not escaped again. Calling it twice
// on a text would show entities to the reader. Both kinds of quote are replaced, so the result
// also fits inside attribute values.
std::string HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += ch;
        }
    }
    return out;
}

// Only exactly 1 takes the singular; 0 and negative counts take the plural.
std::string Counted(long long count, const char* pszOne, const char* pszMany)
{
    return std::to_string(count) + " " + (count == 1 ? pszOne : pszMany);
}

// Escapes byte by byte, so a UTF-8 character becomes several groups: é turns into %C3%A9. The
// slash is kept to separate folders, while # and ? are escaped, as they would end the path in a
// link.
std::string UrlPath(const std::string& path)
{
    std::string out;
    for (unsigned char ch : path) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '_' || ch == '.' || ch == '~' || ch == '/') {
            out += static_cast<char>(ch);
        } else {
            // Room for the percent sign, two digits and the closing null. ch is unsigned, so it
            // never needs more than two digits.
            char sz[4];
            std::snprintf(sz, sizeof(sz), "%%%02X", ch);
            out += sz;
        }
    }
    return out;
}

// The page's own style follows the common one, so its rules win where both are equally specific.
// It is inserted unescaped and must not be null.
std::string PageStart(const std::string& title, const char* pszPageStyle)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width\"><title>" +
           HtmlEscape(title) + "</title>\n<style>" + c_szStyle + pszPageStyle + "</style></head>\n<body>\n<h1>" +
           HtmlEscape(title) + "</h1>\n";
}

std::string PageEnd() { return "</body></html>\n"; }

std::string PlatformText(const nlohmann::json& record)
{
    const nlohmann::json& platform = record.at("platform");
    std::string text = "Windows " + platform.at("windows").get<std::string>();
    // The "wine" key has to exist, since at() throws without it; a value that is not a string,
    // such as null, reads as not Wine.
    if (platform.at("wine").is_string())
        text += ", Wine " + platform.at("wine").get<std::string>();
    else
        text += ", not Wine";
    return text;
}

// Unlike IdentityText this has no fallback: a missing file or size, or one of the wrong type,
// throws.
std::string ProgramText(const nlohmann::json& record)
{
    const nlohmann::json& program = record.at("program");
    return program.at("file").get<std::string>() + ", " + std::to_string(program.at("size").get<unsigned long long>()) +
           " bytes";
}

// Writes the step's box answers separated by slashes, each with a colour swatch if it has one,
// then the problem if the step has one. Long words are shortened here; BoxTextsHtml gives the
// boxes' texts in full.
std::string AnswerCellHtml(const nlohmann::json& step)
{
    std::string html;
    const std::vector<BoxAnswer> answers = AnswersOfStep(step);
    if (answers.empty())
        html = "<span class=\"none\">no box</span>";
    for (size_t i = 0; i < answers.size(); ++i) {
        if (i > 0)
            html += " / ";
        // A negative rgb means no colour. Otherwise six digits are padded with zeros, so 0x00FF80
        // gives #00FF80, which with its closing null just fills the 8 characters.
        if (answers[i].rgb >= 0) {
            char szColour[8];
            std::snprintf(szColour, sizeof(szColour), "#%06lX", static_cast<unsigned long>(answers[i].rgb));
            html += std::string("<span class=\"swatch\" style=\"background:") + szColour + "\"></span>";
        }
        html += CellTextHtml(answers[i].words);
    }
    // at() has shown that the key exists, which the unchecked [] on a const object relies on.
    if (step.at("problem").is_string())
        html += "<br><span class=\"problem\">not driven: " + CellTextHtml(step["problem"].get<std::string>()) +
                "</span>";
    return html;
}

// One pre element per box keeps the line breaks of its text, and nothing is cut.
std::string BoxTextsHtml(const nlohmann::json& step)
{
    const nlohmann::json& boxes = step.at("boxes");
    if (boxes.empty())
        return "<p class=\"none\">no box</p>";
    std::string html;
    for (const nlohmann::json& box : boxes)
        html += "<pre>[" + HtmlEscape(box.at("icon").get<std::string>()) + "] " +
                HtmlEscape(box.at("text").get<std::string>()) + "</pre>";
    return html;
}

std::string FigureHtml(const std::string& caption, const std::string& bodyHtml)
{
    return "<figure><figcaption>" + HtmlEscape(caption) + "</figcaption>" + bodyHtml + "</figure>";
}

// Takes the size from the picture's JSON and passes it on; a missing or non-numeric width or
// height throws.
std::string PictureLinkHtml(const nlohmann::json& picture, const std::string& file, const std::string& alt)
{
    return PictureLinkHtml(picture.at("width").get<unsigned long long>(), picture.at("height").get<unsigned long long>(),
                           file, alt);
}

std::string PictureLinkHtml(unsigned long long cx, unsigned long long cy, const std::string& file,
                            const std::string& alt)
{
    // Two layers in this order: percent-escaping for the address, then HTML escaping for the
    // attribute. Swapped, the ampersand of an entity would itself be percent-escaped.
    const std::string href = HtmlEscape(UrlPath(file));
    return "<a href=\"" + href + "\"><img src=\"" + href + "\" width=\"" + std::to_string(cx) + "\" height=\"" +
           std::to_string(cy) + "\" alt=\"" + HtmlEscape(alt) + "\"></a>";
}

// The problem stands between picture and box texts, uncut. pictureHtml must already be markup, as
// it is not escaped.
std::string StepFigureHtml(const std::string& caption, const std::string& pictureHtml, const nlohmann::json& step)
{
    std::string html = pictureHtml;
    if (step.at("problem").is_string())
        html += "<p class=\"problem\">not driven: " + HtmlEscape(step.at("problem").get<std::string>()) + "</p>";
    return FigureHtml(caption, html + BoxTextsHtml(step));
}

bool WritePageFile(const std::wstring& path, const std::string& html, std::wstring* pError)
{
    // Through a partial file, so that a page is either the old one or the whole new one.
    const std::wstring partial = path + L".partial";
    // WriteWholeText has closed the file by the time of the move, which its share mode of 0 would
    // otherwise block. The partial file lies in the same folder, so the move is a rename.
    if (WriteWholeText(partial, html) && MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // Clears away what a failed write or move left behind; a page from an earlier run stays as it
    // was.
    DeleteFileW(partial.c_str());
    *pError = L"cannot write " + path;
    return false;
}
