// Runs the tour: each configuration in a program of its own, every step driven from outside
// as a user would, and the record written as it goes.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "driver/driver.h"

namespace tour {

// The record's format number. A reader takes every format from the oldest on; format 1 has no
// identities of the files and no environments, formats 1 and 2 no regions and no changed part
// of the pictures.
constexpr int c_nRecordFormat = 3;
constexpr int c_nOldestRecordFormat = 1;

struct TourResult {
    nlohmann::json record;
    int cProblems = 0;  // steps that could not be driven as planned
};

// exe and outFolder are Windows paths; outFolder must exist. Writes outFolder\record.json and
// outFolder\pictures\*.png and prints a line per step. False (with pError) only when nothing
// useful could be written; a step that fails is recorded as a problem instead.
// beforeResume runs on each started program before its first instruction.
bool RunTour(const std::wstring& exe, const std::wstring& outFolder, TourResult* pResult, std::wstring* pError,
             const e2e::Program::BeforeResume& beforeResume = nullptr);

}  // namespace tour
