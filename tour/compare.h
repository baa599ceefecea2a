// Comparing two tour records: steps are matched by configuration key and step key. A step's
// answers are its boxes (icon and exact text, see AnswerKey) and its problem; its picture is
// compared by hash first and pixel by pixel only when the hashes differ. Platform and program
// are shown, not compared.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
};

struct Comparison {
    std::vector<StepComparison> steps;  // A's order, then what only B has
};

inline bool InBoth(const StepComparison& step) { return step.pStepA && step.pStepB; }
inline bool Differs(const StepComparison& step)
{
    return !InBoth(step) || step.fAnswersDiffer || step.fPicturesDiffer;
}

// Compares two loaded records; pictures are read from each record's folder. Computes only:
// the page and the summary are written from the result by others.
Comparison CompareRecords(const nlohmann::json& recordA, const std::wstring& folderA,
                          const nlohmann::json& recordB, const std::wstring& folderB);
