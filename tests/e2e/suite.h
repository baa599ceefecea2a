// The program under test, named on the driver's command line.
#pragma once

#include <string>

namespace e2e {

void SetProgramPath(const std::wstring& path);
const std::wstring& ProgramPath();

}  // namespace e2e
