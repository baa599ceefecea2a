// The matrix's words for each kind of box the program shows, and the fall-back to the exact text.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "seconds.h"
#include "tour/record/answer.h"
#include "tour/record/exit_code_text.h"

namespace {

// A box text with the words and the colour that AnswerOfBox must give for it. rgb is -1 where no
// colour value is read; otherwise red is in the highest byte, so 255,224,160 is 0xFFE0A0, the
// reverse of a COLORREF.
struct AnswerCase {
    const char* pszText;
    const char* pszWords;
    long rgb;
};

// A report names the bitmap only when its handle is not zero and the offset only when a percentage
// is not 0, so 30 and 40 give "offset 30,40". Reports of two lines, without image and offsets, are
// accepted too. The near misses each break one detail: 256 is beyond a colour's range, 0x0000001
// is one digit short, 0x0000000a has a lower-case digit, 0001 has too many digits, and a line
// break after the last line is already too much.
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
    {"Selected column is -", "Selected column is -", -1},
    {" returned FALSE", " returned FALSE", -1},
    {"No  colour", "No  colour", -1},
    {"Background colour is 1,2", "Background colour is 1,2", -1},
    {"Background colour is 1,2,3,", "Background colour is 1,2,3,", -1},
    {"Background colour is 1,,3", "Background colour is 1,,3", -1},
    {"Background colour is 0001,2,3", "Background colour is 0001,2,3", -1},
    {"ulFlags = 0x0000000a\nhbm = 0x00000000", "ulFlags = 0x0000000a\nhbm = 0x00000000", -1},
    {"ulFlags = 0x00000000\nhbm = 0x00000000\n", "ulFlags = 0x00000000\nhbm = 0x00000000\n", -1},
    {"ulFlags = 0x00000000\nhbm = 0x00000000\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = 0\n",
     "ulFlags = 0x00000000\nhbm = 0x00000000\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = 0\n", -1},
    {"ulFlags = 0x00000000\nhbm = 0x00000000\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = +1",
     "ulFlags = 0x00000000\nhbm = 0x00000000\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = +1", -1},
    {"Something the tour has not seen \xE2\x9C\x93", "Something the tour has not seen \xE2\x9C\x93", -1},
};

TEST(Answer, EachKindOfBoxInAFewWords)
{
    for (const AnswerCase& c : c_rgAnswerCases) {
        const BoxAnswer answer = AnswerOfBox(c.pszText);
        // EXPECT lets the loop go on to the other rows after a failure, and the text in the
        // message tells which row failed.
        EXPECT_EQ(answer.words, c.pszWords) << c.pszText;
        EXPECT_EQ(answer.rgb, c.rgb) << c.pszText;
    }
}

TEST(Answer, AStepJoinsItsBoxesInOrderAndSaysWhenThereIsNone)
{
    // An empty array must give the words "no box", not an empty string.
    const nlohmann::json none = {{"boxes", nlohmann::json::array()}};
    EXPECT_EQ(AnswerWords(AnswersOfStep(none)), "no box");

    const nlohmann::json two = {{"boxes",
                                 {{{"icon", "information"}, {"text", "SetBkColor returned FALSE"}},
                                  {{"icon", "information"}, {"text", "No Background colour"}}}}};
    // The words follow the order of the boxes array, with " / " between them; swapping the two
    // boxes would give another answer.
    EXPECT_EQ(AnswerWords(AnswersOfStep(two)), "FALSE / no colour");
}

// A step with one box, in the JSON shape of a record. The extra braces around the box make boxes
// an array that holds one object. Without a third argument, problem is present with the value
// null.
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
        // An older tour's unsigned exit code is the same end as a newer one's signed number.
        {StepWithBox("information", "A", "the program ended with exit code 4294967295 before the tour was done"),
         StepWithBox("information", "A", "the program ended with exit code -1 before the tour was done"), true},
        {StepWithBox("information", "A", "no main window: the program ended with exit code 4294967289"),
         StepWithBox("information", "A", "no main window: the program ended with exit code 7"), false},
    };
    for (const AlikeCase& c : cases)
        EXPECT_EQ(AnswerKey(c.a) == AnswerKey(c.b), c.fAlike) << c.a.dump() << " against " << c.b.dump();
}

TEST(Answer, AnExitCodeReadsAsTheSignedNumberWhateverTheTourWroteIt)
{
    const struct {
        const char* pszText;
        const char* pszExpected;
    } cases[] = {
        {"the program ended with exit code 4294967295", "the program ended with exit code -1"},
        {"the program ended with exit code 2147483648", "the program ended with exit code -2147483648"},
        {"the program ended with exit code 2147483647", "the program ended with exit code 2147483647"},
        {"the program ended with exit code 7 before the tour was done", "the program ended with exit code 7 before the tour was done"},
        {"exit code 4294967294 then exit code 3765269347.", "exit code -2 then exit code -529697949."},
        // Past a DWORD, or no number at all: the text as it is.
        {"exit code 4294967296", "exit code 4294967296"},
        {"exit code 00004294967295", "exit code 00004294967295"},
        {"exit code -1", "exit code -1"},
        {"exit code ", "exit code "},
        {"the program crashed with exception code 0xC0000005", "the program crashed with exception code 0xC0000005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tour::WithSignedExitCodes(c.pszText), c.pszExpected) << c.pszText;
    EXPECT_EQ(tour::ProblemKey(nullptr), nlohmann::json());
    EXPECT_EQ(tour::ProblemKey("exit code 4294967295"), nlohmann::json("exit code -1"));
}

// Texts far longer than any box the program shows, as a record someone sends may hold: each
// rule still reads them whole, and none takes a stack frame per character.
TEST(Answer, LongTextsAreReadWholeInEveryShape)
{
    // With 200000 characters, even 16 bytes of stack for each would take 3.2 MB, well above the
    // usual 1 MB stack of a Windows thread, so a matcher that recurses by character would crash
    // here.
    const std::string name(200000, 'a');
    const std::string digits(200000, '7');
    const std::string url = "http://localhost/" + std::string(200000, 'x') + ".png";
    // The long run stands in each place where a rule allows a varying length: name, number, URL
    // and offset. Numbers come back as the same digits, so they must be handled as text and not
    // converted to an integer. Two rows go wrong only after a long match, at the final x and at
    // the third colour value, and must return their whole text.
    const struct {
        std::string text;
        std::string words;
    } cases[] = {
        {"Selected column is " + digits, digits},
        {"Selected column is -" + digits + "x", "Selected column is -" + digits + "x"},
        {name + " returned FALSE", "FALSE"},
        {"No " + name + " colour", "no colour"},
        {"Default " + name + " colour", "default colour"},
        {name + " colour is 1,2,3", "colour 1,2,3"},
        {name + " colour is 1,2," + digits, name + " colour is 1,2," + digits},
        {"ulFlags = 0x00000002\nhbm = 0x00000000\npszImage -> " + url + "\nxOffsetPercent = 0\nyOffsetPercent = 0",
         "flags 0x00000002, URL"},
        {"ulFlags = 0x00000002\nhbm = 0x00000000\npszImage -> " + url + "\nxOffsetPercent = " + digits +
             "\nyOffsetPercent = 1",
         "flags 0x00000002, URL, offset " + digits + ",1"},
        {name, name},
        {std::string(200000, '\n'), std::string(200000, '\n')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnswerOfBox(c.text).words, c.words) << c.text.substr(0, 60);

    // The key must reduce the handle in a long report as it does in a short one, although the rest
    // of the text is kept.
    const std::string report = "ulFlags = 0x00000003\nhbm = 0x%s\npszImage -> " + url +
                               "\nxOffsetPercent = 0\nyOffsetPercent = 0";
    const auto image = [&report](const char* pszHandle) {
        std::string text = report;
        return text.replace(text.find("%s"), 2, pszHandle);
    };
    EXPECT_EQ(AnswerKey(StepWithBox("information", image("0001002A"))),
              AnswerKey(StepWithBox("information", image("0A05003C"))));
    EXPECT_NE(AnswerKey(StepWithBox("information", image("0001002A"))),
              AnswerKey(StepWithBox("information", image("00000000"))));
}

// A step of many boxes costs each box a parse, not a compiled matcher: reading the boxes is
// timed against a dump of the same step, alternately in this run, the best of three each.
TEST(Answer, ManyBoxesAreReadQuickly)
{
    const char* const rgTexts[] = {"Selected column is 1", "Background colour is 255,224,160", "No Background colour",
                                   "ulFlags = 0x10000000\nhbm = 0x000A0F00", "SetBkImage returned FALSE"};
    nlohmann::json step = {{"boxes", nlohmann::json::array()}, {"problem", nullptr}};
    for (int i = 0; i < 100000; ++i)
        step["boxes"].push_back({{"icon", "information"}, {"text", rgTexts[i % 5]}});
    double bestRead = 1e9, bestDump = 1e9;
    std::vector<BoxAnswer> answers;
    std::string key;
    size_t cchDump = 0;
    for (int round = 0; round < 3; ++round) {
        bestDump = std::min(bestDump, Seconds([&] { cchDump += step.dump().size(); }));
        bestRead = std::min(bestRead, Seconds([&] {
                                answers = AnswersOfStep(step);
                                key = AnswerKey(step);
                            }));
    }
    ASSERT_EQ(answers.size(), 100000u);
    ASSERT_GT(cchDump, 0u);
    EXPECT_EQ(answers[99999].words, "FALSE");
    EXPECT_EQ(answers[3].words, "flags 0x10000000, bitmap");
    EXPECT_NE(key.find("hbm = set"), std::string::npos);
    // The reading took about 5 dumps here; with a std::regex built per box, 190.
    const double ratio = bestRead / std::max(bestDump, 1e-9);
    EXPECT_LT(ratio, 30.0) << "reading the boxes took " << ratio << " dumps of the step";
}

}  // namespace
