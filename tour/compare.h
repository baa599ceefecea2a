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

// Compares two loaded records; pictures are read from each record's folder.
Comparison CompareRecords(const nlohmann::json& recordA, const std::wstring& folderA,
                          const nlohmann::json& recordB, const std::wstring& folderB);

// The /compare:A,B mode. Each argument names a record file or its folder. Writes
// outFolder\compare.html and prints a short summary; returns 0 when the records agree, 1 when
// they differ, 2 (with a message naming the file on stderr, and nothing written) when a record
// is missing, unreadable, malformed or of another format.
int RunComparison(const std::wstring& argA, const std::wstring& argB, const std::wstring& outFolder);
