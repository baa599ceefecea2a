// A step's answer in a few words, for the matrix. The rules, in order, for each box:
//   "<Operation> returned FALSE"                 -> FALSE
//   "<Name> colour is R,G,B"                     -> colour R,G,B (with the colour as a swatch)
//   "No <Name> colour" / "Default <Name> colour" -> no colour / default colour
//   "No column selected" / "Selected column is N" -> -1 / N
//   the image report "ulFlags = ...\nhbm = ..."  -> flags 0x..., and "bitmap" when hbm is not 0,
//                                                   "URL" when pszImage has text, "offset X,Y"
//                                                   when an offset is not 0
//   "No IListView interface found ..."           -> no IListView
//   "Error loading bitmap from ..."              -> cannot load bitmap
//   "Insufficient memory"                        -> out of memory
//   anything else                                -> the exact text
// A step without boxes answers "no box"; several boxes are joined with " / ".
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct BoxAnswer {
    std::string words;
    long rgb = -1;  // 0xRRGGBB when the box reports a colour
};

BoxAnswer AnswerOfBox(const std::string& text);

// Every box of a record step ("boxes": [{"icon", "text"}]), in order; empty for no box.
std::vector<BoxAnswer> AnswersOfStep(const nlohmann::json& step);

// The answers as one line of words: "no box", "FALSE / no colour".
std::string AnswerWords(const std::vector<BoxAnswer>& answers);

// What two steps must share to answer alike: every box's icon and exact text, and the problem.
// A bitmap handle ("hbm = 0x...") counts only as null or not: its value is the toured
// process's own and differs from run to run. An exit code in the problem counts as the signed
// number, as older tours' unsigned one does (exit_code_text.h).
std::string AnswerKey(const nlohmann::json& step);
