// The /compare mode: loads the records, compares them, writes the page and prints the summary.
#pragma once
#include <string>
#include <vector>

#include "tour/compare/compare.h"

struct CompareCommandOptions {
    CompareOptions compare;
    std::wstring junitPath;  // /junit:<file> as given; empty: none
};

// Each argument names a record file or its folder; the first is the baseline. Writes
// outFolder\compare.html and prints a summary; returns 0 when every record answers and draws as
// the baseline, 1 when an answer differs or a step or configuration is in one record only, 3
// when only pictures differ (under /pictures:background: a background), 2 (with a message naming
// the file on stderr, and no page left in outFolder nor a JUnit file of the tour's at the JUnit
// path) when a record is missing, unreadable, malformed or of another format, when an
// output would land on one of the records or their pictures, or when the page cannot be
// made; the copies of pictures it made are removed again then.
// With options.junitPath, the results are written there as JUnit XML too.
int RunComparison(const std::vector<std::wstring>& args, const std::wstring& outFolder,
                  const CompareCommandOptions& options = {});

// For a /compare command line that is bad usage: removes outFolder's compare.html (and its
// partial file) of an earlier comparison, unless it is one of the records named.
void RemoveEarlierComparePage(const std::vector<std::wstring>& records, const std::wstring& outFolder,
                              const std::wstring& junitPath);
