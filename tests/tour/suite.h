// What the tour's checks are given on their command line.
#pragma once

#include <string>

namespace tour_test {

// The folder of the record the tour_run entry wrote, and the program it toured (Windows paths).
const std::wstring& RecordFolder();
const std::wstring& ProgramPath();

}  // namespace tour_test
