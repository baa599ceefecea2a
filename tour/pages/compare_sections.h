// The pieces both comparison pages are made of: the records' names and headers, the table of
// each configuration's COMCTL32, problem and environment, a picture's mark and a step's figures.
// records[0] is the baseline and comparisons[i] compares it with records[i + 1].
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tour/compare/compare.h"
#include "tour/compare/picture_copies.h"

// A record's platform: "Windows 6.1.7601, Wine 8.0, i686, COMCTL32 5.81.4704.1100 and 6.0.2600.2982".
std::string PlatformName(const nlohmann::json& record);

// A row per record: its letter, file, platform, program and tour.
std::string RecordHeaderHtml(const std::vector<ComparedRecord>& records);

// The environment note of every comparison that has one, at the top of the page.
std::string EnvironmentNotesHtml(const std::vector<Comparison>& comparisons);

// A column group per configuration, a column per record; rows for COMCTL32's version and path,
// the configuration's problem (marked where it differs from the baseline's: it is an answer)
// and each environment field (marked where it differs).
std::string ConfigurationTableHtml(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons);

// How many steps and configurations of a comparison differ, for its summary line.
struct DifferenceCounts {
    size_t cAnswers = 0, cPictures = 0, cOnlyOne = 0, cProblems = 0;
};
DifferenceCounts CountDifferences(const Comparison& comparison);

// The heading over a differing step's figures, its id the matrix links to.
std::string DifferingStepHeadingHtml(const StepComparison& step);

// The mark beside a cell: "=" for the same picture, the differing pixels otherwise.
std::string PictureBadgeHtml(const StepComparison& step);
// "Pictures differ: 3 pixels (size ...)." for a step whose pictures differ, else empty.
std::string PictureDifferenceHtml(const StepComparison& step);

// A step's figure for record iRecord: its picture as checked, shown from its copy (or why it is
// not); pStep null: the step is not in that record.
std::string ComparedFigureHtml(size_t iRecord, const nlohmann::json* pStep, const CheckedPicture& picture,
                               const CPictureCopies& copies);

// The figures side by side, a column each; empty ones (a step with no difference picture) are left out.
std::string PicturesHtml(const std::vector<std::string>& figures);
