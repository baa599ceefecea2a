// What a comparison leaves in its out folder: the copies of the pictures the page shows, made
// by the comparison from the pictures it checked, then compare.html, which shows them.
#pragma once
#include <string>
#include <vector>

#include "tour/compare/compare.h"

// Writes outFolder\compare.html through a partial file, outFolder a full path; records[0] is
// the baseline and comparisons[i] compares it with records[i + 1]. The pictures the page
// shows are copied into outFolder\compare-pictures\<letter>, so the page stands on its own.
bool WriteComparePage(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons,
                      const std::wstring& outFolder, std::wstring* pError);
