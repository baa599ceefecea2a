/*
 * Builds the pieces of a JUnit file as strings, from the head down to a single testcase, and
 * recognises a file by that head. Every value that goes into an attribute or a body passes through
 * XmlText, which decodes UTF-8 one code point at a time and escapes or replaces what XML cannot
 * hold. Callers count each testcase with CountJUnitCase and wrap the finished testcases in
 * JUnitTestSuite. Nothing here touches a file or keeps state between calls.
 */
#include "tour/pages/junit_xml.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char c_szReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The gaps are deliberate: most control characters, the surrogates U+D800 to U+DFFF, and U+FFFE
// and U+FFFF are refused.
bool AllowedInXml(unsigned long code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// The code point at text[*pi], advancing past it; false for a sequence that is no UTF-8
// (advancing one byte), so that the reader goes on at the next.
bool NextCodePoint(const std::string& text, size_t* pi, unsigned long* pCode)
{
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller guarantees that *pi is inside text.
    const unsigned char lead = byte(*pi);
    size_t cTrail = 0;
    // minimum is the smallest code point that needs this many bytes; a smaller result is an
    // overlong form. C0 BC would decode to 0x3C, a '<', but is refused for being below 0x80.
    unsigned long code = 0, minimum = 0;
    if (lead < 0x80) {
        *pCode = lead;
        ++*pi;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        cTrail = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        cTrail = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        cTrail = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        ++*pi;
        return false;
    }
    // The last trailing byte is at *pi + cTrail and must exist: E2 82 at the end of a text needs
    // index 2 of a size of 2 and fails.
    if (*pi + cTrail >= text.size()) {
        ++*pi;
        return false;
    }
    for (size_t k = 1; k <= cTrail; ++k) {
        // Only the lead byte is skipped on failure, so the byte that broke the sequence is read
        // again by itself: in C3 followed by '<', the '<' still gets escaped.
        if ((byte(*pi + k) & 0xC0) != 0x80) {
            ++*pi;
            return false;
        }
        // Each trailing byte adds six bits: C3 A9 starts with 3, and 3 << 6 | 0x29 gives 0xE9.
        code = (code << 6) | (byte(*pi + k) & 0x3F);
    }
    if (code < minimum || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        ++*pi;
        return false;
    }
    *pi += cTrail + 1;
    *pCode = code;
    return true;
}

// JUnitHead writes this text and IsTourJUnit compares against it, so after a change files written
// earlier are no longer recognised. It has to fit in the 1024 bytes that RemoveIfTours reads. The
// properties element stays open here for JUnitHead to fill and close.
constexpr char c_szHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<testsuites name=\"tarnwell-tour\">\n"
                            "<properties><property name=\"writer\" value=\"tarnwell-tour\"/>";

}  // namespace

std::string XmlText(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // No increment in the loop: NextCodePoint moves i forward by at least one byte, even on
    // failure.
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        unsigned long code = 0;
        // A broken sequence is replaced byte by byte, while a well-formed but forbidden character
        // such as U+FFFE gives one replacement for its three bytes.
        if (!NextCodePoint(utf8, &i, &code) || !AllowedInXml(code)) {
            out += c_szReplacement;
            continue;
        }
        switch (code) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // As references, so that an attribute keeps them and a parser does not fold \r\n.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out.append(utf8, start, i - start);
        }
    }
    return out;
}

namespace {

// ' name="value"', the value through XmlText.
std::string XmlAttribute(const char* pszName, const std::string& value)
{
    return std::string(" ") + pszName + "=\"" + XmlText(value) + "\"";
}

std::string PropertyXml(const std::pair<std::string, std::string>& property)
{
    return "<property" + XmlAttribute("name", property.first) + XmlAttribute("value", property.second) + "/>";
}

}  // namespace

std::string JUnitHead(const std::vector<std::pair<std::string, std::string>>& properties)
{
    std::string xml = c_szHead;
    for (const auto& property : properties)
        xml += PropertyXml(property);
    return xml + "</properties>\n";
}
std::string JUnitTail() { return "</testsuites>\n"; }

bool IsTourJUnit(const std::vector<unsigned char>& bytes)
{
    // The terminating zero is left out of the comparison, and the size is tested first because
    // std::equal reads cch bytes.
    const size_t cch = sizeof(c_szHead) - 1;
    return bytes.size() >= cch && std::equal(bytes.begin(), bytes.begin() + cch, c_szHead);
}

std::string JUnitProperties(const std::vector<std::pair<std::string, std::string>>& properties)
{
    if (properties.empty())
        return std::string();
    std::string xml = "<properties>";
    for (const auto& property : properties)
        xml += PropertyXml(property);
    return xml + "</properties>\n";
}

std::string BoxesText(const nlohmann::json& step)
{
    std::string text;
    for (const nlohmann::json& box : step.at("boxes"))
        text += "[" + box.at("icon").get<std::string>() + "] " + box.at("text").get<std::string>() + "\n";
    return text.empty() ? "no box\n" : text;
}

void CountJUnitCase(const std::vector<JUnitResult>& results, JUnitSuiteCounts* pCounts)
{
    // One call per testcase, whatever the number of results: two failures add one test and one
    // failure, and an empty list adds only the test.
    ++pCounts->cTests;
    bool fFailure = false, fError = false;
    for (const JUnitResult& result : results) {
        fFailure = fFailure || result.kind == JUnitResult::Kind::Failure;
        fError = fError || result.kind == JUnitResult::Kind::Error;
    }
    // A testcase counts once, as an error when it has one.
    pCounts->cErrors += fError ? 1 : 0;
    pCounts->cFailures += fFailure && !fError ? 1 : 0;
}

std::string JUnitTestCase(const std::string& classname, const std::string& name, double seconds,
                          const std::vector<JUnitResult>& results, const std::string& systemOut)
{
    std::string xml = "<testcase" + XmlAttribute("classname", classname) + XmlAttribute("name", name);
    // Zero is a real time and is written as "0.000"; only a negative value leaves the attribute
    // out.
    if (seconds >= 0) {
        char szTime[32];
        std::snprintf(szTime, sizeof(szTime), "%.3f", seconds);
        xml += XmlAttribute("time", szTime);
    }
    xml += ">\n";
    for (const JUnitResult& result : results) {
        if (result.kind == JUnitResult::Kind::Passed)
            continue;
        const char* pszElement = result.kind == JUnitResult::Kind::Failure ? "failure" : "error";
        xml += std::string("<") + pszElement + (result.type.empty() ? "" : XmlAttribute("type", result.type)) +
               XmlAttribute("message", result.message) + ">" + XmlText(result.text) + "</" + pszElement + ">\n";
    }
    if (!systemOut.empty())
        xml += "<system-out>" + XmlText(systemOut) + "</system-out>\n";
    return xml + "</testcase>\n";
}

std::string JUnitTestSuite(const std::string& name, const JUnitSuiteCounts& counts, const std::string& properties,
                           const std::string& testcases)
{
    // properties and testcases are inserted as they are, so they must already be XML; only the
    // name is escaped here. counts must come from these same testcases, as nothing here checks it.
    return "<testsuite" + XmlAttribute("name", name) + XmlAttribute("tests", std::to_string(counts.cTests)) +
           XmlAttribute("failures", std::to_string(counts.cFailures)) +
           XmlAttribute("errors", std::to_string(counts.cErrors)) + ">\n" + properties + testcases + "</testsuite>\n";
}
