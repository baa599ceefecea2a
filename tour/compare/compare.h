// Comparing tour records: steps are matched by configuration key and step key. A step's
// answers are its boxes (icon and exact text, see AnswerKey) and its problem; a configuration's
// own problem is an answer too. A picture is compared by hash first and pixel by pixel only
// when the hashes differ. Platform, program, COMCTL32 and the rendering environment are shown,
// not compared as answers; environments that differ are named, for they can explain pictures
// that differ.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tour/compare/picture_checks.h"

struct StepComparison {
    std::string configKey;
    std::string configTitle;
    std::string stepKey;
    std::string stepTitle;
    const nlohmann::json* pStepA = nullptr;  // null: the step is not in A
    const nlohmann::json* pStepB = nullptr;
    bool fAnswersDiffer = false;
    bool fPicturesDiffer = false;
    long long cPixelsDiffering = -1;  // -1: not counted (same hash, a picture missing or unreadable)
    std::string pictureNote;          // why the pictures differ beyond the count, e.g. a size
    CheckedPicture pictureA;          // each side's picture as checked, for the page and its copies
    CheckedPicture pictureB;
    // Of the pixels counted in pictures of one size, those in the background (outside every
    // region of either picture) and those inside regions; -1 when not split (not counted, or
    // sizes that differ).
    long long cBackgroundDiffering = -1;
    long long cContentDiffering = -1;
    bool fRegionsUnknown = false;  // a picture has no regions (format 1 or 2): all counted as background
    // The difference picture as PNG, when pixels of one size differ; shared by every step that
    // shows the same two pictures.
    std::shared_ptr<const std::vector<unsigned char>> pDifferencePng;
};

// What a comparison counts as differing pictures.
struct CompareOptions {
    bool fBackgroundOnly = false;  // /pictures:background: a step's pictures agree when their backgrounds do
};

struct ConfigurationComparison {
    std::string key;
    std::string title;
    const nlohmann::json* pConfigA = nullptr;  // null: the configuration is not in A
    const nlohmann::json* pConfigB = nullptr;
    bool fProblemDiffers = false;
    // The environment's fields whose values differ, when both records have an environment.
    std::vector<std::string> environmentDiffers;
    bool fEnvironmentUnknown = false;  // A or B recorded none (format 1)
};

struct Comparison {
    std::vector<ConfigurationComparison> configurations;  // A's order, then what only B has
    std::vector<StepComparison> steps;                    // A's order, then what only B has
};

// A loaded record, and where its pictures are.
struct ComparedRecord {
    const nlohmann::json* pRecord;
    std::wstring path;    // the record file
    std::wstring folder;  // where its pictures are
};

inline bool InBoth(const StepComparison& step) { return step.pStepA && step.pStepB; }
inline bool Differs(const StepComparison& step)
{
    return !InBoth(step) || step.fAnswersDiffer || step.fPicturesDiffer;
}

// Compares two loaded records; pictures are read from each record's folder, and decoded within
// the pixel budget (PixelBudgetExceeded when they would pass it). Computes only: the page and
// the summary are written from the result by others.
Comparison CompareRecords(const nlohmann::json& recordA, const std::wstring& folderA,
                          const nlohmann::json& recordB, const std::wstring& folderB,
                          const CompareOptions& options = {});

// The first record is the baseline: each later one compared with it, in order, all within one
// pixel budget.
std::vector<Comparison> CompareWithBaseline(const std::vector<ComparedRecord>& records,
                                            const CompareOptions& options = {});

// "A", "B", ... by the record's place on the command line.
std::string RecordLetter(size_t iRecord);

// The /compare exit code: 1 when an answer differs or a step or configuration is in one
// record only, else 3 when pictures differ (under /pictures:background: a background), else 0;
// over several comparisons, the first of those that any of them gives.
constexpr int c_nRecordsAgree = 0;
constexpr int c_nAnswersDiffer = 1;
constexpr int c_nOnlyPicturesDiffer = 3;
int ComparisonOutcome(const Comparison& comparison);
int ComparisonOutcome(const std::vector<Comparison>& comparisons);

// The fields of a configuration's environment, in the order the record writes them.
const std::vector<std::string>& EnvironmentFields();
// The environment fields that differ in any configuration, in the record's order of fields.
std::vector<std::string> EnvironmentDifferences(const Comparison& comparison);
// True when a configuration of A or B has no environment to compare.
bool EnvironmentUnknown(const Comparison& comparison);
// What the summary line and the page's top say about the environments, naming the fields
// that differ ("the pictures may differ because fontSmoothing, listViewFont differ") or the
// record that has none; empty when both are known and agree. Past 8 fields it names the
// first 8 and says how many more ("and 140 more").
std::string EnvironmentNote(const Comparison& comparison, const std::string& nameA, const std::string& nameB);
