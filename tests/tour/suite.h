// What the tour's checks are given on their command line.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace tour_test {

// tarnwell_tour_test (main.cpp): the folder of the record the tour_run entry wrote, and the
// program it toured (Windows paths).
const std::wstring& RecordFolder();
const std::wstring& ProgramPath();
// The record.json of that folder, parsed; a discarded value when it is not there or not JSON.
nlohmann::json TheRecord();

// tarnwell_tour_runner_test (runner_test_main.cpp): the stand-in program that faults.
const std::wstring& FaultingProgramPath();

}  // namespace tour_test
