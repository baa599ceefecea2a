/*
 * Rewrites unsigned exit codes inside a text as signed numbers, so that problems recorded in
 * either form give equal keys. The text is scanned once; unchanged stretches are copied only when
 * a replacement follows or at the end.
 */
#include "tour/record/exit_code_text.h"

#include <cstdint>

namespace tour {

namespace {

constexpr char c_szExitCode[] = "exit code ";
constexpr size_t c_cchExitCode = sizeof(c_szExitCode) - 1;
// A DWORD has at most ten digits; a longer run of digits is no exit code and stays as it is.
constexpr size_t c_cDigitsMax = 10;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::string WithSignedExitCodes(const std::string& text)
{
    std::string result;
    size_t copied = 0;
    for (size_t at = text.find(c_szExitCode); at != std::string::npos; at = text.find(c_szExitCode, at)) {
        const size_t first = at + c_cchExitCode;
        size_t end = first;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        // Moved on before the tests below, so that each continue resumes the search past this
        // match.
        at = end > first ? end : first;
        if (end == first || end - first > c_cDigitsMax)
            continue;
        uint64_t value = 0;
        for (size_t i = first; i < end; ++i)
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        // Smaller values read the same signed or unsigned; larger ones do not fit a DWORD.
        if (value < 0x80000000u || value > 0xFFFFFFFFu)
            continue;
        result.append(text, copied, first - copied);
        // 4294967295 - 4294967296 gives -1.
        result += std::to_string(static_cast<int64_t>(value) - 0x100000000);
        copied = end;
    }
    // A replacement would have set this past its digits, so 0 means none was made.
    if (copied == 0)
        return text;
    result.append(text, copied, std::string::npos);
    return result;
}

nlohmann::json ProblemKey(const nlohmann::json& problem)
{
    return problem.is_string() ? nlohmann::json(WithSignedExitCodes(problem.get<std::string>())) : problem;
}

}  // namespace tour
