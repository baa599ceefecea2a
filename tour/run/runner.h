// Runs the tour: each configuration in a program of its own, every step driven from outside
// as a user would, and the record written as it goes.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "driver/driver.h"

namespace tour {

struct TourResult {
    nlohmann::json record;
    int cProblems = 0;  // steps that could not be driven as planned
    // Each step's seconds, by configuration and step in the record's order (not recorded: a
    // record's answers do not depend on how long they took).
    std::vector<std::vector<double>> stepSeconds;
};

// exe and outFolder are Windows paths; outFolder must exist. Writes outFolder\record.json and
// outFolder\pictures\*.png and prints a line per step. False (with pError) only when nothing
// useful could be written; a step that fails is recorded as a problem instead.
// beforeResume runs on each started program before its first instruction.
bool RunTour(const std::wstring& exe, const std::wstring& outFolder, TourResult* pResult, std::wstring* pError,
             const e2e::Program::BeforeResume& beforeResume = nullptr);

}  // namespace tour
