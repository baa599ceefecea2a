// compare.html: two records' matrices side by side, each configuration's A beside its B, and
// below it the pictures and box texts of every step that differs.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tour/compare.h"

struct ComparedRecord {
    const nlohmann::json* pRecord;
    std::wstring path;    // the record file
    std::wstring folder;  // where its pictures are
};

// Writes outFolder\compare.html, outFolder a full path; the pictures it shows are copied into
// outFolder\compare-pictures\a and \b, so the page stands on its own.
bool WriteComparePage(const ComparedRecord& a, const ComparedRecord& b, const Comparison& comparison,
                      const std::wstring& outFolder, std::wstring* pError);
