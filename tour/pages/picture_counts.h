// A step's picture difference in words, the same on the console, both comparison pages and in
// a JUnit file: how many pixels differ, where (background or content), and why no split is given.
#pragma once
#include <string>

#include "tour/compare/compare.h"

// The pixels counted ("12 pixels: 10 in the background, 2 in the header, icons and labels") and
// the note ("size 10x8 against 12x8: ..."), or "differ" alone.
std::string PictureDifferenceText(const StepComparison& step);

// Whether the pictures differ only inside regions: they agree under /pictures:background.
bool OnlyContentDiffers(const StepComparison& step);
