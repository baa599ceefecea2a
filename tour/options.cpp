/*
 * Turns the command line's /name:value arguments into a TourOptions, or into a message about the
 * first one that is wrong. Each argument goes through SplitArgument, and a /compare value goes on
 * to SplitRecords, which looks at the disk to tell a comma inside a path from one between records.
 * ParseOptions stops at the first fault, while AsksForComparison skips what it cannot use, so that
 * a refused command line still yields its records, out folder and JUnit path. No state is kept
 * between calls.
 */
#include "tour/options.h"

#include <windows.h>

#include "tour/record/same_name.h"
#include "tour/record/version.h"

namespace tour {

namespace {

bool Exists(const std::wstring& path)
{
    // A file and a folder both count, as a record may be given as either; a relative path is
    // looked up from the current directory.
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// "A,B,C": a path may hold a comma, so the records are split where every part exists; else at
// every comma, and the reader names the one that is missing. Past this many commas only the
// plain split is tried, so the search stays small.
constexpr size_t c_cCommasSearched = 32;

// Fills from[] left to right, each end building on the splits found before it. For "a,b,c" where
// only "a,b" and "c" exist, ends is {1, 3, 5}: end 0 finds nothing, end 1 takes "a,b" from the
// start (from[1] = 0), and end 2 takes "c" after end 1 (from[2] = 2). The walk back then gives
// "a,b" and "c".
std::vector<std::wstring> SplitRecords(const std::wstring& value)
{
    std::vector<size_t> commas;
    for (size_t pos = value.find(L','); pos != std::wstring::npos; pos = value.find(L',', pos + 1))
        commas.push_back(pos);
    // Part ends: each comma, then the end of the value. from[j]: where a split whose last part
    // ends at end j starts that part, or npos when none is found.
    std::vector<size_t> ends = commas;
    ends.push_back(value.size());
    std::vector<size_t> from(ends.size(), std::wstring::npos);
    // Past the limit from stays all npos, which leads to the plain split. At the limit there are
    // 33 ends and at most 561 lookups on disk.
    if (commas.size() <= c_cCommasSearched) {
        for (size_t j = 0; j < ends.size(); ++j) {
            // The smallest i wins, so each last part is the longest that exists: a value that is
            // itself an existing path stays one record, commas included.
            for (size_t i = 0; i <= j && from[j] == std::wstring::npos; ++i) {
                const bool fStartReached = i == 0 || from[i - 1] != std::wstring::npos;
                const size_t start = i == 0 ? 0 : ends[i - 1] + 1;
                if (fStartReached && Exists(value.substr(start, ends[j] - start)))
                    from[j] = i;
            }
        }
    }
    std::vector<std::wstring> parts;
    if (from.back() == std::wstring::npos) {
        size_t start = 0;
        // Empty parts are kept: "A,,B" gives three, the middle one empty, and an empty value gives
        // one empty part.
        for (size_t end : ends) {
            parts.push_back(value.substr(start, end - start));
            start = end + 1;
        }
        return parts;
    }
    // Ends at the part that starts the value. from[j] is at most j, so j shrinks each time, and it
    // never lands on npos because a part was accepted only where its start was reached.
    for (size_t j = ends.size() - 1;; j = from[j] - 1) {
        const size_t start = from[j] == 0 ? 0 : ends[from[j] - 1] + 1;
        parts.insert(parts.begin(), value.substr(start, ends[j] - start));
        if (from[j] == 0)
            break;
    }
    return parts;
}

// "/name:value" or "-name:value"; a name alone has no value.
struct Argument {
    bool fOption = false;  // '/' or '-' and something after it
    std::wstring name;
    bool fValue = false;  // has a ':'
    std::wstring value;
};

Argument SplitArgument(const std::wstring& arg)
{
    Argument argument;
    argument.fOption = arg.size() >= 2 && (arg[0] == L'/' || arg[0] == L'-');
    if (!argument.fOption)
        return argument;
    const size_t colon = arg.find(L':');
    // Only the first colon separates, so a drive letter stays in the value: in "/out:C:\x" the
    // colon is at 4, the name is the 3 characters "out" and the value is "C:\x".
    argument.name = arg.substr(1, colon == std::wstring::npos ? std::wstring::npos : colon - 1);
    argument.fValue = colon != std::wstring::npos;
    argument.value = argument.fValue ? arg.substr(colon + 1) : std::wstring();
    return argument;
}

}  // namespace

// The "2 to 16 records" below is plain text and has to be changed together with
// c_cCompareRecordsMax.
std::wstring HelpText()
{
    // At most 79 characters a line: an 80th wraps in a console of 80 columns.
    return std::wstring(L"tarnwell-tour ") + TourVersionW() + L"\n\n"
           L"Usage: tarnwell-tour [/exe:<path>] [/out:<folder>] [/junit:<file>] [/open]\n"
           L"       tarnwell-tour /compare:<A>,<B>[,<C>...] [/pictures:background]\n"
           L"                     [/out:<folder>] [/junit:<file>] [/open]\n"
           L"\n"
           L"Tours tarnwell.exe through every menu command with and without the manifest,\n"
           L"on the message road and the interface road, and writes record.json, its\n"
           L"pictures and index.html.\n"
           L"\n"
           L"  /exe:<path>      the program to tour (default: tarnwell.exe beside this one)\n"
           L"  /out:<folder>    where to write (default: a folder \"tour\" beside this one)\n"
           L"  /compare:<A>,<B>[,<C>...]\n"
           L"                   compare 2 to 16 records instead (each a record.json or its\n"
           L"                   folder), each with the first, A; writes compare.html\n"
           L"  /pictures:background\n"
           L"                   with /compare: pictures agree when their backgrounds do\n"
           L"                   (outside the header, icons and labels)\n"
           L"  /junit:<file>    also write the results as JUnit XML for CI\n"
           L"  /open            open the page written in the default browser\n"
           L"  /?               this help\n"
           L"\n"
           L"Started alone in a console window of its own (from Explorer), it waits for\n"
           L"Enter before the window closes.\n"
           L"\n"
           L"Exit codes of a tour: 0 every step driven, 1 a step could not be driven,\n"
           L"2 bad usage.\n"
           L"Exit codes of /compare: 0 answers and pictures agree; 1 an answer differs or a\n"
           L"step or configuration is in one record only; 3 only pictures differ (with\n"
           L"/pictures:background: a background differs); 2 bad usage, or a record\n"
           L"missing, unreadable, malformed or of another format: then nothing is written,\n"
           L"and a compare.html or JUnit file of an earlier comparison is removed.\n";
}

// Works on a local copy, so a refusal leaves *pOptions as the caller had it. An option given twice
// takes its last value, and /? does not end the parsing: a bad argument after it is still refused.
bool ParseOptions(const std::vector<std::wstring>& args, TourOptions* pOptions, std::wstring* pError)
{
    TourOptions options;
    for (const std::wstring& arg : args) {
        const Argument argument = SplitArgument(arg);
        if (!argument.fOption) {
            *pError = L"unexpected argument: " + arg;
            return false;
        }
        const std::wstring& name = argument.name;
        const bool fValue = argument.fValue;
        const std::wstring& value = argument.value;
        if ((name == L"?" || SameNameIgnoringCase(name, L"help")) && !fValue) {
            options.fHelp = true;
            continue;
        }
        if (SameNameIgnoringCase(name, L"open") && !fValue) {
            options.fOpen = true;
            continue;
        }
        // The options below all take a value, so none of them has to check for an empty one.
        if (!fValue || value.empty()) {
            *pError = (fValue ? L"missing value in: " : L"unknown option: ") + arg;
            return false;
        }
        if (SameNameIgnoringCase(name, L"exe")) {
            options.exe = value;
        } else if (SameNameIgnoringCase(name, L"out")) {
            options.outFolder = value;
        } else if (SameNameIgnoringCase(name, L"pictures")) {
            if (!SameNameIgnoringCase(value, L"background")) {
                *pError = L"/pictures takes only background: " + arg;
                return false;
            }
            options.fBackgroundOnly = true;
        } else if (SameNameIgnoringCase(name, L"junit")) {
            options.junitPath = value;
        } else if (SameNameIgnoringCase(name, L"compare")) {
            options.compareRecords = SplitRecords(value);
            const size_t cRecords = options.compareRecords.size();
            bool fEmpty = false;
            for (const std::wstring& record : options.compareRecords)
                fEmpty = fEmpty || record.empty();
            // The count is of the parts after the split, so one existing path with a comma in it
            // is a single record and is refused. Empty parts come only from the plain split, as an
            // empty path never exists.
            if (cRecords < 2 || cRecords > c_cCompareRecordsMax || fEmpty) {
                *pError = L"/compare needs 2 to " + std::to_wstring(c_cCompareRecordsMax) +
                          L" records, A,B[,C...]: " + arg;
                return false;
            }
            options.fCompare = true;
        } else {
            *pError = L"unknown option: " + arg;
            return false;
        }
    }
    // Checked after the loop because /pictures may stand before /compare.
    if (options.fBackgroundOnly && !options.fCompare) {
        *pError = L"/pictures:background compares pictures: it goes with /compare";
        return false;
    }
    *pOptions = options;
    return true;
}

// Checks neither the number of records nor that they are non-empty: "/compare:" alone returns true
// with one empty record, while "/compare" without a colon is no request.
bool AsksForComparison(const std::vector<std::wstring>& args, std::vector<std::wstring>* pRecords,
                       std::wstring* pOutFolder, std::wstring* pJUnitPath)
{
    bool fCompare = false;
    for (const std::wstring& arg : args) {
        const Argument argument = SplitArgument(arg);
        if (!argument.fOption || !argument.fValue)
            continue;
        // An empty value is passed over, so a folder named earlier, or the caller's own string,
        // stands.
        if (SameNameIgnoringCase(argument.name, L"out") && !argument.value.empty()) {
            *pOutFolder = argument.value;
        } else if (SameNameIgnoringCase(argument.name, L"junit") && !argument.value.empty()) {
            *pJUnitPath = argument.value;
        } else if (SameNameIgnoringCase(argument.name, L"compare")) {
            fCompare = true;
            *pRecords = SplitRecords(argument.value);
        }
    }
    return fCompare;
}

}  // namespace tour
