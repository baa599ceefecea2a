// A step's two pictures of one size, compared pixel by pixel: the differing pixels split into
// background and content by both pictures' regions, and the difference picture that shows
// where they lie.
#pragma once
#include <nlohmann/json.hpp>

#include "tour/compare/compare.h"
#include "tour/record/record_picture.h"

// a and b were read and checked from the steps' pictures pictureA and pictureB and have one
// size. Sets the counts, whether the pictures differ (under options.fBackgroundOnly: whether
// their backgrounds do) and, when any pixel differs, the difference picture.
void ComparePixels(const RecordPicture& a, const nlohmann::json& pictureA, const RecordPicture& b,
                   const nlohmann::json& pictureB, const CompareOptions& options, StepComparison* pResult);
