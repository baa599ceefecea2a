// The tour's command line: /name:value options, names in any case, /? for help.
#pragma once

#include <string>
#include <vector>

namespace tour {

// /compare takes up to this many records, for one page.
constexpr size_t c_cCompareRecordsMax = 16;

struct TourOptions {
    bool fHelp = false;
    std::wstring exe;        // empty: tarnwell.exe beside the tour
    std::wstring outFolder;  // empty: a folder "tour" beside the tour
    bool fCompare = false;
    std::vector<std::wstring> compareRecords;  // the baseline first
    bool fOpen = false;                         // open the page written in the default browser
    bool fBackgroundOnly = false;               // /pictures:background, with /compare only
    std::wstring junitPath;                     // /junit:<file>, as given; empty: none
};

// False with a message naming the bad argument.
bool ParseOptions(const std::vector<std::wstring>& args, TourOptions* pOptions, std::wstring* pError);
// Of a command line ParseOptions refuses: whether it asks for a comparison, the records it names,
// its out folder and its JUnit path (each left as it is when none is named).
bool AsksForComparison(const std::vector<std::wstring>& args, std::vector<std::wstring>* pRecords,
                       std::wstring* pOutFolder, std::wstring* pJUnitPath);
// Opens with the tour's name and version.
std::wstring HelpText();

}  // namespace tour
