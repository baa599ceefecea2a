#include "tour/answer.h"

#include <cstdlib>
#include <regex>

namespace {

bool Match(const std::string& text, const char* pszPattern, std::smatch* pMatch)
{
    return std::regex_match(text, *pMatch, std::regex(pszPattern));
}

unsigned long Hex(const std::string& digits) { return std::strtoul(digits.c_str(), nullptr, 16); }

// The image queries' reports: two lines for the watermark, five for the background image.
bool ImageReportWords(const std::string& text, std::string* pWords)
{
    std::smatch m;
    if (!Match(text, "ulFlags = 0x([0-9A-F]{8})\nhbm = 0x([0-9A-F]{8})"
                     "(?:\npszImage -> ([^\n]*)\nxOffsetPercent = (-?[0-9]+)\nyOffsetPercent = (-?[0-9]+))?",
               &m))
        return false;
    std::string words = "flags 0x" + m[1].str();
    if (Hex(m[2].str()) != 0)
        words += ", bitmap";
    if (m[3].matched && !m[3].str().empty())
        words += ", URL";
    if (m[4].matched && (m[4].str() != "0" || m[5].str() != "0"))
        words += ", offset " + m[4].str() + "," + m[5].str();
    *pWords = words;
    return true;
}

}  // namespace

BoxAnswer AnswerOfBox(const std::string& text)
{
    BoxAnswer answer;
    std::smatch m;
    if (Match(text, "[A-Za-z]+ returned FALSE", &m)) {
        answer.words = "FALSE";
    } else if (Match(text, "[A-Za-z ]+ colour is ([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3})", &m) &&
               std::atol(m[1].str().c_str()) <= 255 && std::atol(m[2].str().c_str()) <= 255 &&
               std::atol(m[3].str().c_str()) <= 255) {
        answer.words = "colour " + m[1].str() + "," + m[2].str() + "," + m[3].str();
        answer.rgb = (std::atol(m[1].str().c_str()) << 16) | (std::atol(m[2].str().c_str()) << 8) |
                     std::atol(m[3].str().c_str());
    } else if (Match(text, "No [A-Za-z ]+ colour", &m)) {
        answer.words = "no colour";
    } else if (Match(text, "Default [A-Za-z ]+ colour", &m)) {
        answer.words = "default colour";
    } else if (text == "No column selected") {
        answer.words = "-1";
    } else if (Match(text, "Selected column is (-?[0-9]+)", &m)) {
        answer.words = m[1].str();
    } else if (ImageReportWords(text, &answer.words)) {
    } else if (text.rfind("No IListView interface found", 0) == 0) {
        answer.words = "no IListView";
    } else if (text.rfind("Error loading bitmap from ", 0) == 0) {
        answer.words = "cannot load bitmap";
    } else if (text == "Insufficient memory") {
        answer.words = "out of memory";
    } else {
        answer.words = text;
    }
    return answer;
}

// One answer per box, in recorded order. A step without "boxes", or a box without a "text" string,
// throws a json exception.
std::vector<BoxAnswer> AnswersOfStep(const nlohmann::json& step)
{
    std::vector<BoxAnswer> answers;
    for (const nlohmann::json& box : step.at("boxes"))
        answers.push_back(AnswerOfBox(box.at("text").get<std::string>()));
    return answers;
}

std::string AnswerKey(const nlohmann::json& step)
{
    static const std::regex s_handle("(^|\n)hbm = 0x(?!00000000)[0-9A-F]{8}(?=\n|$)");
    nlohmann::json key = nlohmann::json::array();
    for (const nlohmann::json& box : step.at("boxes"))
        key.push_back({box.at("icon"), std::regex_replace(box.at("text").get<std::string>(), s_handle, "$1hbm = set")});
    key.push_back(step.at("problem"));
    return key.dump();
}

// Two boxes read, for example, "FALSE / colour 255,224,160".
std::string AnswerWords(const std::vector<BoxAnswer>& answers)
{
    if (answers.empty())
        return "no box";
    std::string words;
    for (const BoxAnswer& answer : answers)
        words += (words.empty() ? "" : " / ") + answer.words;
    return words;
}
