// The matrix's words for each kind of box the program shows, and the fall-back to the exact text.
#include <gtest/gtest.h>

#include "tour/answer.h"

namespace {

struct AnswerCase {
    const char* pszText;
    const char* pszWords;
    long rgb;
};

const AnswerCase c_rgAnswerCases[] = {
    {"SetBkColor returned FALSE", "FALSE", -1},
    {"GetBkImage returned FALSE", "FALSE", -1},
    {"Background colour is 255,224,160", "colour 255,224,160", 0xFFE0A0},
    {"Selected Column colour is 0,128,255", "colour 0,128,255", 0x0080FF},
    {"No Background colour", "no colour", -1},
    {"Default Selected Column colour", "default colour", -1},
    {"No column selected", "-1", -1},
    {"Selected column is 1", "1", -1},
    {"ulFlags = 0x00000000\nhbm = 0x00000000\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = 0",
     "flags 0x00000000", -1},
    {"ulFlags = 0x00000011\nhbm = 0x0001002A\npszImage -> \nxOffsetPercent = 30\nyOffsetPercent = 40",
     "flags 0x00000011, bitmap, offset 30,40", -1},
    {"ulFlags = 0x00000002\nhbm = 0x00000000\npszImage -> http://localhost/a.png\nxOffsetPercent = 0\n"
     "yOffsetPercent = 0",
     "flags 0x00000002, URL", -1},
    {"ulFlags = 0x10000000\nhbm = 0x00000000", "flags 0x10000000", -1},
    {"ulFlags = 0x10000000\nhbm = 0x000A0F00", "flags 0x10000000, bitmap", -1},
    {"No IListView interface found - falling back to sending window messages. To avoid this warning, run "
     "without /messages:off.",
     "no IListView", -1},
    {"Error loading bitmap from C:\\tour\\image.bmp", "cannot load bitmap", -1},
    {"Insufficient memory", "out of memory", -1},
    // Near misses keep their exact text: a rule matches the whole text or not at all.
    {"SetBkColor returned FALSE\nand more", "SetBkColor returned FALSE\nand more", -1},
    {"Background colour is 256,0,0", "Background colour is 256,0,0", -1},
    {"ulFlags = 0x0000001\nhbm = 0x00000000", "ulFlags = 0x0000001\nhbm = 0x00000000", -1},
    {"Selected column is one", "Selected column is one", -1},
    {"Something the tour has not seen \xE2\x9C\x93", "Something the tour has not seen \xE2\x9C\x93", -1},
};

TEST(Answer, EachKindOfBoxInAFewWords)
{
    for (const AnswerCase& c : c_rgAnswerCases) {
        const BoxAnswer answer = AnswerOfBox(c.pszText);
        EXPECT_EQ(answer.words, c.pszWords) << c.pszText;
        EXPECT_EQ(answer.rgb, c.rgb) << c.pszText;
    }
}

TEST(Answer, AStepJoinsItsBoxesInOrderAndSaysWhenThereIsNone)
{
    const nlohmann::json none = {{"boxes", nlohmann::json::array()}};
    EXPECT_EQ(AnswerWords(AnswersOfStep(none)), "no box");

    const nlohmann::json two = {{"boxes",
                                 {{{"icon", "information"}, {"text", "SetBkColor returned FALSE"}},
                                  {{"icon", "information"}, {"text", "No Background colour"}}}}};
    EXPECT_EQ(AnswerWords(AnswersOfStep(two)), "FALSE / no colour");
}

nlohmann::json StepWithBox(const char* pszIcon, const std::string& text, const nlohmann::json& problem = nullptr)
{
    return {{"boxes", {{{"icon", pszIcon}, {"text", text}}}}, {"problem", problem}};
}

TEST(Answer, StepsAnswerAlikeByIconTextAndProblemWithBitmapHandlesOnlyNullOrNot)
{
    const std::string report = "ulFlags = 0x00000001\nhbm = 0x%s\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = 0";
    const auto image = [&report](const char* pszHandle) {
        std::string text = report;
        return text.replace(text.find("%s"), 2, pszHandle);
    };
    struct AlikeCase {
        nlohmann::json a, b;
        bool fAlike;
    };
    const AlikeCase cases[] = {
        {StepWithBox("information", image("0001002A")), StepWithBox("information", image("0A05003C")), true},
        {StepWithBox("information", image("0001002A")), StepWithBox("information", image("00000000")), false},
        {StepWithBox("information", "ulFlags = 0x10000000\nhbm = 0x00C0FFEE"),
         StepWithBox("information", "ulFlags = 0x10000000\nhbm = 0x0BADF00D"), true},
        // Only the report's own line is a handle; the same digits elsewhere are text.
        {StepWithBox("information", "path hbm = 0x0001002A"), StepWithBox("information", "path hbm = 0x0A05003C"), false},
        {StepWithBox("information", "No Background colour"), StepWithBox("warning", "No Background colour"), false},
        {StepWithBox("information", "No Background colour"),
         StepWithBox("information", "No Background colour", "dialog not driven"), false},
        {StepWithBox("information", "Answer"), {{"boxes", nlohmann::json::array()}, {"problem", nullptr}}, false},
    };
    for (const AlikeCase& c : cases)
        EXPECT_EQ(AnswerKey(c.a) == AnswerKey(c.b), c.fAlike) << c.a.dump() << " against " << c.b.dump();
}

}  // namespace
