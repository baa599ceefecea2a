/*
 * Turns the text of an environment variable into a list of operation and answer pairs, which the
 * rest of the double asks by operation name. LoadAnswers has to run before the first AnswerFor,
 * since until then each operation succeeds. Names are checked against fixed lists while loading,
 * but a lookup with an unknown name simply gets success.
 */
#include "double/answers.h"

#include <cstring>
#include <string>
#include <vector>

namespace listview_double {

namespace {

// The table is a short list written by a test; anything longer is a mistake.
constexpr DWORD c_cchTableMax = 1024;

struct Entry {
    std::string operation;
    Answer answer;
};

std::vector<Entry> g_entries;

// An operation that AnswerFor is asked about must be listed here too, or a table naming it is
// refused.
const char* const c_rgOperations[] = {
    "QueryInterface", "GetBkColor", "SetBkColor", "SetTextBkColor", "GetBkImage", "SetBkImage",
    "GetSelectedColumn", "SetSelectedColumn", "GetItemCount", "GetItemRect", "InsertColumn", "InsertItem",
    "SetItem", "SetImageList", "SetExtendedStyle", "SetView", "GetSortColor", "SetSortColor",
};

const struct {
    const char* pszName;
    Answer answer;
} c_rgAnswers[] = {
    {"ok", Answer::Success},           {"sfalse", Answer::SuccessFalse}, {"fail", Answer::Fail},
    {"notimpl", Answer::NotImpl},      {"unterminated", Answer::Unterminated},
    {"notbitmap", Answer::NotBitmap},  {"none", Answer::NoInterface},    {"hollow", Answer::Hollow},
};

bool IsOperation(const std::string& name)
{
    for (const char* psz : c_rgOperations) {
        if (name == psz)
            return true;
    }
    return false;
}

bool ParseAnswer(const std::string& name, Answer* pAnswer)
{
    for (const auto& known : c_rgAnswers) {
        if (name == known.pszName) {
            *pAnswer = known.answer;
            return true;
        }
    }
    return false;
}

}  // namespace

bool LoadAnswers()
{
    char szTable[c_cchTableMax + 1] = {};
    const DWORD cch = GetEnvironmentVariableA("TARNWELL_DOUBLE_ANSWERS", szTable, c_cchTableMax + 1);
    if (cch == 0)
        return true;
    // When the buffer is too small the result is the size needed, terminator included: 1024
    // characters return 1024 and pass, 1025 return 1026 and are refused.
    if (cch > c_cchTableMax)
        return false;
    const std::string table(szTable, cch);
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find(';', start);
        if (end == std::string::npos)
            end = table.size();
        const std::string item = table.substr(start, end - start);
        start = end + 1;
        // Lets a trailing or doubled semicolon pass.
        if (item.empty())
            continue;
        const size_t equals = item.find('=');
        Entry entry = {item.substr(0, equals), Answer::Success};
        // The test for a missing '=' comes first, as npos + 1 would wrap to 0 and parse the whole
        // item as the answer.
        if (equals == std::string::npos || !IsOperation(entry.operation) ||
            !ParseAnswer(item.substr(equals + 1), &entry.answer))
            return false;
        g_entries.push_back(entry);
    }
    return true;
}

Answer AnswerFor(const char* pszOperation)
{
    // The first match wins when an operation is listed twice.
    for (const Entry& entry : g_entries) {
        if (entry.operation == pszOperation)
            return entry.answer;
    }
    return Answer::Success;
}

}  // namespace listview_double
