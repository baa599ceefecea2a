#include "tour/options.h"

#include <windows.h>

#include "tour/same_name.h"
#include "tour/version.h"

namespace tour {

namespace {

bool Exists(const std::wstring& path)
{
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// "A,B": a path may hold a comma, so the split is where both sides exist; else at the first
// comma, and the reader names the one that is missing.
bool SplitPair(const std::wstring& value, std::wstring* pA, std::wstring* pB)
{
    const size_t first = value.find(L',');
    if (first == std::wstring::npos)
        return false;
    size_t split = first;
    for (size_t pos = first; pos != std::wstring::npos; pos = value.find(L',', pos + 1)) {
        if (Exists(value.substr(0, pos)) && Exists(value.substr(pos + 1))) {
            split = pos;
            break;
        }
    }
    *pA = value.substr(0, split);
    *pB = value.substr(split + 1);
    return !pA->empty() && !pB->empty();
}

}  // namespace

std::wstring HelpText()
{
    return std::wstring(L"tarnwell-tour ") + TourVersionW() + L"\n\n"
           L"Usage: tarnwell-tour [/exe:<path>] [/out:<folder>]\n"
           L"       tarnwell-tour /compare:<A>,<B> [/out:<folder>]\n"
           L"\n"
           L"Tours tarnwell.exe through every menu command with and without the manifest, on the\n"
           L"message road and the interface road, and writes record.json, its pictures and index.html.\n"
           L"\n"
           L"  /exe:<path>        the program to tour (default: tarnwell.exe beside this program)\n"
           L"  /out:<folder>      where to write (default: a folder \"tour\" beside this program)\n"
           L"  /compare:<A>,<B>   compare two records instead (each a record.json or its folder);\n"
           L"                     writes compare.html; exit 0 when they agree, 1 when they differ\n"
           L"  /?                 this help\n"
           L"\n"
           L"Exit codes: 0 done, 1 a step could not be driven or the records differ, 2 bad usage\n"
           L"or an unreadable record.\n";
}

bool ParseOptions(const std::vector<std::wstring>& args, TourOptions* pOptions, std::wstring* pError)
{
    TourOptions options;
    for (const std::wstring& arg : args) {
        if (arg.size() < 2 || (arg[0] != L'/' && arg[0] != L'-')) {
            *pError = L"unexpected argument: " + arg;
            return false;
        }
        const size_t colon = arg.find(L':');
        const std::wstring name = arg.substr(1, colon == std::wstring::npos ? std::wstring::npos : colon - 1);
        const bool fValue = colon != std::wstring::npos;
        const std::wstring value = fValue ? arg.substr(colon + 1) : std::wstring();
        if ((name == L"?" || SameNameIgnoringCase(name, L"help")) && !fValue) {
            options.fHelp = true;
            continue;
        }
        if (!fValue || value.empty()) {
            *pError = (fValue ? L"missing value in: " : L"unknown option: ") + arg;
            return false;
        }
        if (SameNameIgnoringCase(name, L"exe")) {
            options.exe = value;
        } else if (SameNameIgnoringCase(name, L"out")) {
            options.outFolder = value;
        } else if (SameNameIgnoringCase(name, L"compare")) {
            if (!SplitPair(value, &options.compareA, &options.compareB)) {
                *pError = L"/compare needs two records, A,B: " + arg;
                return false;
            }
            options.fCompare = true;
        } else {
            *pError = L"unknown option: " + arg;
            return false;
        }
    }
    *pOptions = options;
    return true;
}

}  // namespace tour
