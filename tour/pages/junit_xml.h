// JUnit XML as CI servers read it (Jenkins, GitLab, the common GitHub reporters): the file's
// head, which also tells a file this tour wrote from any other, and text made safe for XML 1.0.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Text for an element or an attribute: markup characters escaped, line breaks and tabs kept as
// character references, and every character XML 1.0 cannot carry (U+0001, U+FFFE, a broken
// UTF-8 sequence, ...) replaced by U+FFFD, so that no record makes a file a parser refuses.
std::string XmlText(const std::string& utf8);

// The declaration and the root's opening, its properties the one that names the tour as the
// file's writer and then these.
std::string JUnitHead(const std::vector<std::pair<std::string, std::string>>& properties);
std::string JUnitTail();
// Whether bytes (a file's first ones) open as JUnitHead() does.
bool IsTourJUnit(const std::vector<unsigned char>& bytes);

// A step's boxes, a line "[icon] text" each, or "no box", for a testcase's body.
std::string BoxesText(const nlohmann::json& step);

// <properties> with a <property> per pair; empty for none.
std::string JUnitProperties(const std::vector<std::pair<std::string, std::string>>& properties);

// One testcase's result, as the reporters hand it to JUnitTestCase.
struct JUnitResult {
    enum class Kind { Passed, Failure, Error };
    Kind kind = Kind::Passed;
    std::string type;     // a failure's type: "answer", "picture", "missing"
    std::string message;  // one line
    std::string text;     // the failure's or error's body
};

// <testcase classname name [time]> with its failures or errors and <system-out>. seconds < 0:
// no time attribute.
std::string JUnitTestCase(const std::string& classname, const std::string& name, double seconds,
                          const std::vector<JUnitResult>& results, const std::string& systemOut);

// <testsuite name tests failures errors> around testcases, counted from results.
struct JUnitSuiteCounts {
    size_t cTests = 0;
    size_t cFailures = 0;
    size_t cErrors = 0;
};
void CountJUnitCase(const std::vector<JUnitResult>& results, JUnitSuiteCounts* pCounts);
std::string JUnitTestSuite(const std::string& name, const JUnitSuiteCounts& counts, const std::string& properties,
                           const std::string& testcases);
