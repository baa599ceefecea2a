// A problem text as the comparison reads it. Older tours wrote a program's exit code as the
// unsigned value ("exit code 4294967295"); newer ones write the program's own signed number
// ("exit code -1"): both name the same end.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace tour {

// The text with every "exit code <n>" of 2147483648 to 4294967295 written as the signed number.
std::string WithSignedExitCodes(const std::string& text);
// A step's or configuration's problem (a string or null) in that form.
nlohmann::json ProblemKey(const nlohmann::json& problem);

}  // namespace tour
