/*
 * Reduces the texts of message boxes to short words for display, and builds the key by which two
 * steps are compared. AnswerOfBox tries one pattern after another and falls back to the text
 * itself; AnswersOfStep and AnswerWords apply it to a whole step. AnswerKey starts from the exact
 * texts instead, so two steps can show the same words and still have different keys. The Take
 * helpers share a cursor that moves only past what matched.
 */
#include "tour/record/answer.h"

#include <cstdlib>

#include "tour/record/exit_code_text.h"

// Plain string parsing: a box text comes from a record someone sent, of any length, so no
// matcher that recurses per character and nothing compiled per box.
namespace {

// Searching backwards from position 0 tests that one position, so a long text is not scanned.
bool StartsWith(const std::string& text, const char* pszPrefix) { return text.rfind(pszPrefix, 0) == 0; }

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsUpperHexDigit(char ch) { return IsDigit(ch) || (ch >= 'A' && ch <= 'F'); }

// [A-Za-z]+, or [A-Za-z ]+ with fSpaces.
bool IsName(const std::string& text, bool fSpaces)
{
    if (text.empty())
        return false;
    for (char ch : text) {
        if (!IsLetter(ch) && !(fSpaces && ch == ' '))
            return false;
    }
    return true;
}

// [0-9]+, or -?[0-9]+ with fSign.
bool IsNumber(const std::string& text, bool fSign)
{
    // A lone "-" leaves no digits after the sign and is refused, as is an empty text.
    const size_t iFirst = fSign && !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == iFirst)
        return false;
    for (size_t i = iFirst; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
    }
    return true;
}

// Reads pszLiteral at *pi and moves past it.
bool Take(const std::string& text, size_t* pi, const char* pszLiteral)
{
    const std::string literal = pszLiteral;
    // *pi may equal the text's length but not exceed it, or compare throws. A remainder shorter
    // than the literal simply does not match, and *pi stays where it was.
    if (text.compare(*pi, literal.size(), literal) != 0)
        return false;
    *pi += literal.size();
    return true;
}

// Eight upper-case hex digits at *pi, moved past.
bool TakeHex8(const std::string& text, size_t* pi, std::string* pDigits)
{
    // Relies on *pi being at most the text's length; the unsigned difference would wrap otherwise.
    if (text.size() - *pi < 8)
        return false;
    for (size_t i = *pi; i < *pi + 8; ++i) {
        if (!IsUpperHexDigit(text[i]))
            return false;
    }
    *pDigits = text.substr(*pi, 8);
    *pi += 8;
    return true;
}

// The rest of the line at *pi (up to a line break or the end), moved past.
std::string TakeLine(const std::string& text, size_t* pi)
{
    // The line break itself is left unread, which is why the literals that follow a line in
    // ImageReportWords begin with "\n".
    const size_t iEnd = text.find('\n', *pi);
    const std::string line = text.substr(*pi, iEnd == std::string::npos ? std::string::npos : iEnd - *pi);
    *pi = iEnd == std::string::npos ? text.size() : iEnd;
    return line;
}

// "<prefix>[A-Za-z ]+<suffix>", the whole text.
bool IsNameBetween(const std::string& text, const char* pszPrefix, const std::string& suffix)
{
    const size_t cchPrefix = std::string(pszPrefix).size();
    // The strict size test demands at least one character of name and keeps prefix and suffix from
    // sharing characters: "No colour" has 9 characters, while "No " and " colour" need 10 between
    // them.
    return StartsWith(text, pszPrefix) && text.size() > cchPrefix + suffix.size() && EndsWith(text, suffix) &&
           IsName(text.substr(cchPrefix, text.size() - cchPrefix - suffix.size()), true);
}

// "<Name> colour is R,G,B" with each part 0..255 in one to three digits.
bool ColourWords(const std::string& text, BoxAnswer* pAnswer)
{
    // The name holds no digit, so the numbers follow the last " colour is ".
    const std::string c_marker = " colour is ";
    const size_t iMarker = text.rfind(c_marker);
    if (iMarker == std::string::npos || !IsName(text.substr(0, iMarker), true))
        return false;
    std::string parts[3];
    size_t i = iMarker + c_marker.size();
    for (int iPart = 0; iPart < 3; ++iPart) {
        // The last part runs to the end of the text, so a fourth number or trailing words end up
        // in it and fail the digit test.
        const size_t iEnd = iPart < 2 ? text.find(',', i) : text.size();
        if (iEnd == std::string::npos)
            return false;
        parts[iPart] = text.substr(i, iEnd - i);
        // The length is tested before the conversion, so atol sees three digits at most and cannot
        // overflow.
        if (parts[iPart].size() > 3 || !IsNumber(parts[iPart], false) || std::atol(parts[iPart].c_str()) > 255)
            return false;
        i = iEnd + 1;
    }
    pAnswer->words = "colour " + parts[0] + "," + parts[1] + "," + parts[2];
    // Red goes in the high byte: 255,128,0 becomes 0xFF8000.
    pAnswer->rgb = (std::atol(parts[0].c_str()) << 16) | (std::atol(parts[1].c_str()) << 8) |
                   std::atol(parts[2].c_str());
    return true;
}

// The image queries' reports: two lines for the watermark, five for the background image.
bool ImageReportWords(const std::string& text, std::string* pWords)
{
    // Every literal must follow directly on the part before it. *pWords is written only once the
    // whole text has matched, so a failed attempt leaves the caller's answer untouched for the
    // next pattern.
    size_t i = 0;
    std::string flags, handle;
    if (!Take(text, &i, "ulFlags = 0x") || !TakeHex8(text, &i, &flags) || !Take(text, &i, "\nhbm = 0x") ||
        !TakeHex8(text, &i, &handle))
        return false;
    std::string words = "flags 0x" + flags;
    if (std::strtoul(handle.c_str(), nullptr, 16) != 0)
        words += ", bitmap";
    // A report may end after the handle; if anything follows, all three further lines must be
    // there.
    if (i < text.size()) {
        if (!Take(text, &i, "\npszImage -> "))
            return false;
        const std::string image = TakeLine(text, &i);
        if (!Take(text, &i, "\nxOffsetPercent = "))
            return false;
        const std::string x = TakeLine(text, &i);
        if (!IsNumber(x, true) || !Take(text, &i, "\nyOffsetPercent = "))
            return false;
        const std::string y = TakeLine(text, &i);
        // Text after the second offset means this is not an image report.
        if (!IsNumber(y, true) || i != text.size())
            return false;
        if (!image.empty())
            words += ", URL";
        if (x != "0" || y != "0")
            words += ", offset " + x + "," + y;
    }
    *pWords = words;
    return true;
}

// "hbm = 0x" and eight hex digits that are not all 0: a handle line of an image report.
bool IsSetHandleLine(const std::string& line)
{
    size_t i = 0;
    std::string digits;
    return Take(line, &i, "hbm = 0x") && TakeHex8(line, &i, &digits) && i == line.size() && digits != "00000000";
}

// Replaces each non-zero handle line by "hbm = set" and copies the others, so "hbm = 0x0001A2B4"
// and "hbm = 0x00020F10" compare equal while "hbm = 0x00000000" stays distinct. Line breaks are
// put back as they were, a trailing one included.
std::string WithHandlesAsSet(const std::string& text)
{
    std::string result;
    size_t i = 0;
    for (;;) {
        const std::string line = TakeLine(text, &i);
        result += IsSetHandleLine(line) ? "hbm = set" : line;
        if (i == text.size())
            return result;
        result += '\n';
        ++i;
    }
}

}  // namespace

BoxAnswer AnswerOfBox(const std::string& text)
{
    BoxAnswer answer;
    const std::string c_returnedFalse = " returned FALSE";
    const std::string c_colour = " colour";
    const char c_szSelectedColumn[] = "Selected column is ";
    // The operation must be a single run of letters; with a space in it the text falls through to
    // the later patterns. ColourWords and ImageReportWords fill in the answer themselves when they
    // match, so their branches are empty.
    if (EndsWith(text, c_returnedFalse) && IsName(text.substr(0, text.size() - c_returnedFalse.size()), false)) {
        answer.words = "FALSE";
    } else if (ColourWords(text, &answer)) {
    } else if (IsNameBetween(text, "No ", c_colour)) {
        answer.words = "no colour";
    } else if (IsNameBetween(text, "Default ", c_colour)) {
        answer.words = "default colour";
    } else if (text == "No column selected") {
        answer.words = "-1";
    } else if (StartsWith(text, c_szSelectedColumn) && IsNumber(text.substr(sizeof(c_szSelectedColumn) - 1), true)) {
        // The prefix is an array, so sizeof gives its length plus the terminating NUL, hence the -
        // 1. The number is kept as written, sign included.
        answer.words = text.substr(sizeof(c_szSelectedColumn) - 1);
    } else if (ImageReportWords(text, &answer.words)) {
    } else if (StartsWith(text, "No IListView interface found")) {
        answer.words = "no IListView";
    } else if (StartsWith(text, "Error loading bitmap from ")) {
        answer.words = "cannot load bitmap";
    } else if (text == "Insufficient memory") {
        answer.words = "out of memory";
    } else {
        answer.words = text;
    }
    return answer;
}

std::vector<BoxAnswer> AnswersOfStep(const nlohmann::json& step)
{
    std::vector<BoxAnswer> answers;
    for (const nlohmann::json& box : step.at("boxes"))
        answers.push_back(AnswerOfBox(box.at("text").get<std::string>()));
    return answers;
}

std::string AnswerKey(const nlohmann::json& step)
{
    // Serialising an array keeps the boxes apart: quoting and escaping stop a text that contains
    // separators from looking like two boxes. The problem is always the last entry, so a step
    // without boxes still has a key.
    nlohmann::json key = nlohmann::json::array();
    for (const nlohmann::json& box : step.at("boxes"))
        key.push_back({box.at("icon"), WithHandlesAsSet(box.at("text").get<std::string>())});
    key.push_back(tour::ProblemKey(step.at("problem")));
    return key.dump();
}

std::string AnswerWords(const std::vector<BoxAnswer>& answers)
{
    if (answers.empty())
        return "no box";
    std::string words;
    for (const BoxAnswer& answer : answers)
        words += (words.empty() ? "" : " / ") + answer.words;
    return words;
}
