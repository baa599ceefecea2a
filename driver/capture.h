// The run mode of scripts/run: start the program, save what the screen shows once it has a
// window up, then close it as a user would and hand back its exit code.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Returned when the driver itself could not finish (no window, no exit in time).
constexpr int c_nDriverFailure = 124;

int RunAndCapture(const std::wstring& bmpPath, const std::wstring& exePath, const std::vector<std::wstring>& args);

}  // namespace e2e
