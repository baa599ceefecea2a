// The figure of a step's difference picture, beside A's and B's: where the pixels differ,
// in the background or in the control's content, linked to itself for 1:1.
#pragma once
#include <string>

#include "tour/compare/compare.h"
#include "tour/compare/picture_copies.h"

// Empty when the comparison drew no difference picture for the step (its pictures agree, or
// are of different sizes, or one is missing). iRecord: the record compared with the baseline.
std::string DifferenceFigureHtml(size_t iRecord, const StepComparison& step, const CPictureCopies& copies);

// What the difference pictures' colours mean, once on a page that shows any.
std::string DifferenceLegendHtml();
