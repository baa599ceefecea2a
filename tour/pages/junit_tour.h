// A tour run as JUnit XML: a testsuite per configuration, a testcase per step (named by its key,
// so that a CI's history survives a retitled step) and one named "configuration" for the
// configuration's own problem. Formats the run's record only.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// stepSeconds[c][s]: the seconds of step s of configuration c; a step beyond it has no time.
std::string TourJUnit(const nlohmann::json& record, const std::vector<std::vector<double>>& stepSeconds);
