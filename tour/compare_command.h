// The /compare mode: loads the records, compares them, writes the page and prints the summary.
#pragma once
#include <string>

// Each argument names a record file or its folder. Writes outFolder\compare.html and prints a
// short summary; returns 0 when the records agree, 1 when they differ, 2 (with a message naming
// the file on stderr, and nothing written) when a record is missing, unreadable, malformed or of
// another format.
int RunComparison(const std::wstring& argA, const std::wstring& argB, const std::wstring& outFolder);
