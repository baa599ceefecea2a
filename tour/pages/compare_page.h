// compare.html. Two records: each configuration's A beside its B, and below it the pictures and
// box texts of every step that differs. Three or more: one matrix against the first record,
// the baseline (see compare_matrix.h). Both open with the records, the environment notes and
// each configuration's COMCTL32, problem and environment side by side.
#pragma once
#include <string>
#include <vector>

#include "tour/compare/compare.h"
#include "tour/compare/picture_copies.h"

// Writes outFolder\compare.html through a partial file, outFolder a full path; records[0] is
// the baseline and comparisons[i] compares it with records[i + 1]. The pictures the page
// shows are those copies made (CopyShownPictures), so that the page stands on its own.
bool WriteComparePageFile(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons,
                          const CPictureCopies& copies, const std::wstring& outFolder, std::wstring* pError);
