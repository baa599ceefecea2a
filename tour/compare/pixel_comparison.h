// A step's two pictures of one size, compared pixel by pixel: the differing pixels split into
// background and content by both pictures' regions, and the difference picture that shows
// where they lie.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tour/compare/compare.h"
#include "tour/compare/picture_checks.h"
#include "tour/compare/pixel_budget.h"

// a and b were decoded and checked from the steps' pictures pictureA and pictureB and have one
// size. Sets the counts, whether the pictures differ (under options.fBackgroundOnly: whether
// their backgrounds do) and, when any pixel differs, the difference picture, whose encoding is
// charged to *pBudget (PixelBudgetExceeded past it).
void ComparePixels(const DecodedPicture& a, const nlohmann::json& pictureA, const DecodedPicture& b,
                   const nlohmann::json& pictureB, const CompareOptions& options, CPixelBudget* pBudget,
                   StepComparison* pResult);

// Pairs already compared, by both files and both pictures' hashes and regions: a record shows
// one picture at many steps, and each pair is counted and drawn once. For one comparison's
// options.
class CPixelComparisons {
public:
    // True, with the step's counts, outcome and difference picture set, for a pair kept before.
    bool Find(const CheckedPicture& a, const nlohmann::json& pictureA, const CheckedPicture& b,
              const nlohmann::json& pictureB, StepComparison* pResult) const;
    void Keep(const CheckedPicture& a, const nlohmann::json& pictureA, const CheckedPicture& b,
              const nlohmann::json& pictureB, const StepComparison& result);

private:
    struct Kept {
        long long cBackground, cContent, cPixels;
        bool fRegionsUnknown, fPicturesDiffer;
        std::string pictureNote;
        std::shared_ptr<const std::vector<unsigned char>> pPng;
    };
    std::map<std::string, Kept> m_kept;
};
