// A comparison as JUnit XML: a testsuite per configuration (with three or more records, per
// record and configuration against the baseline), a testcase per step and one named
// "configuration" for the configuration's own problem. Formats the comparison's result only.
#pragma once
#include <string>
#include <vector>

#include "tour/compare/compare.h"

// records[0] is the baseline and comparisons[i] compares it with records[i + 1].
std::string ComparisonJUnit(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons,
                            const CompareOptions& options);
