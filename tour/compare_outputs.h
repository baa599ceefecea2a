// What /compare writes in its out folder: compare.html, its partial file and the page's copies
// of the pictures, and their removal when it fails; and the JUnit file with its partial file,
// wherever /junit puts them. None of them may be one of the comparison's inputs (a record file
// or a picture a record names), for the out folder may hold records, even under
// compare-pictures, and /junit may name one.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tour/compare/compare.h"
#include "tour/record/file_identity.h"

class CCompareOutputs {
public:
    // junitPath: /junit's file as given; empty: none.
    explicit CCompareOutputs(const std::wstring& outFolder, const std::wstring& junitPath = std::wstring())
        : m_outFolder(outFolder), m_junitPath(junitPath)
    {
    }

    // A record as named on the command line (its file, or its folder's record.json), before it is read.
    void AddNamedRecord(const std::wstring& fileOrFolder);
    // The loaded records, each already added by AddNamedRecord: every picture they name is an
    // input, and each has a place among the page's copies, as has each difference picture a
    // record compared with the baseline may have.
    void AddRecords(const std::vector<ComparedRecord>& records);

    // Empty when no output is an input; else which output is which input.
    std::wstring OutputOnInput() const;

    // Notes which copies are there before the page is written, and when each was last written.
    void NoteCopiesBefore();
    // Removes the page and its partial file, but never an input.
    void RemovePage() const;
    // Removes the page and every picture copy this comparison wrote since NoteCopiesBefore
    // (with the folders that are left empty), but never an input.
    void RemoveAll() const;

private:
    void AddInput(const std::wstring& path);
    bool IsInput(const std::wstring& path) const;
    std::vector<std::wstring> PageFiles() const;

    std::wstring m_outFolder;
    std::wstring m_junitPath;
    std::set<std::wstring> m_inputPaths;                        // final paths, upper case
    std::set<FileKey> m_inputKeys;                              // the same files by volume and index
    std::set<std::wstring> m_copies;                            // where each picture's copy goes
    std::map<std::wstring, unsigned long long> m_copiesBefore;  // those there before: last written
};

// Writes outFolder\compare.html through a partial file, outFolder a full path; records[0] is
// the baseline and comparisons[i] compares it with records[i + 1]. The pictures the page
// shows are first copied into outFolder\compare-pictures\<letter>, from the pictures the
// comparison checked, so that the page stands on its own.
bool WriteComparePage(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons,
                      const std::wstring& outFolder, std::wstring* pError);
