// compare.html for three records or more: a row per step, a column group per configuration, a
// column per record. The first record is the baseline: a cell that answers or draws otherwise
// than the baseline's is marked, and each record has a summary line.
#pragma once
#include <string>
#include <vector>

#include "tour/compare/compare.h"
#include "tour/compare/picture_copies.h"

// records[0] is the baseline and comparisons[i] compares it with records[i + 1]; the pictures
// of the steps that differ are shown from their copies.
std::string MatrixPageHtml(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons,
                           const CPictureCopies& copies);
