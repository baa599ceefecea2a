/*
 * Wraps numbers in HTML text in spans so that they do not break across lines. KeepNumbersWhole
 * scans once from left to right, copies tags and character references whole, and asks RunEnd how
 * far a number reaches.
 */
#include "tour/pages/number_runs.h"

namespace {

bool IsNumberDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsNumberPart(char ch) { return IsNumberDigit(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool IsNumberInfix(char ch) { return ch == '.' || ch == ',' || ch == ':'; }

// The end of the run that starts at i.
size_t RunEnd(const std::string& html, size_t i)
{
    size_t iEnd = i + 1;
    for (;;) {
        // A separator joins the run only when a letter or digit follows it. "6.0.2600," ends
        // before the comma, so punctuation after a number stays outside the span.
        if (iEnd < html.size() && IsNumberPart(html[iEnd]))
            ++iEnd;
        else if (iEnd + 1 < html.size() && IsNumberInfix(html[iEnd]) && IsNumberPart(html[iEnd + 1]))
            iEnd += 2;
        else
            return iEnd;
    }
}

}  // namespace

std::string KeepNumbersWhole(const std::string& html)
{
    std::string out;
    out.reserve(html.size() + html.size() / 8);
    size_t i = 0;
    while (i < html.size()) {
        const char ch = html[i];
        size_t iEnd = i + 1;
        if (ch == '<' || ch == '&') {
            // A tag to its '>', a reference to its ';': nothing inside them is text.
            const size_t iClose = html.find(ch == '<' ? '>' : ';', i);
            // Without a closing character the rest of the page is copied unchanged.
            iEnd = iClose == std::string::npos ? html.size() : iClose + 1;
        } else if (IsNumberDigit(ch) && (i == 0 || !IsNumberPart(html[i - 1]))) {
            iEnd = RunEnd(html, i);
            // A single digit has nothing to break and gets no span.
            if (iEnd - i >= 2) {
                out += "<span class=\"num\">" + html.substr(i, iEnd - i) + "</span>";
                i = iEnd;
                continue;
            }
        }
        out.append(html, i, iEnd - i);
        i = iEnd;
    }
    return out;
}
