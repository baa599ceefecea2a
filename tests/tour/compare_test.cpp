// The comparison on small records made here: which steps it reports, how it counts pixels,
// and what RunComparison writes and returns.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <set>

#include "common/test_files.h"
#include "common/text.h"
#include "record_fixture.h"
#include "text_file.h"
#include "tour/compare/compare.h"
#include "tour/compare/picture_difference.h"
#include "tour/compare_command.h"
#include "tour/record/png.h"

namespace {

using nlohmann::json;

// Two folders, A and B, each with its own copy of the same small record.
class CompareTest : public ::testing::Test {
protected:
    // A test changes m_a or m_b in memory after this, or a picture file in a folder.
    // CompareRecords is handed the json itself, so such a change counts without saving;
    // RunComparison gets only paths, so tests that use it must call SaveRecord again. A fatal
    // failure here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_a = MakeRecord(2, 3);
        m_b = m_a;
        ASSERT_TRUE(SaveRecord(m_a, FolderA()));
        ASSERT_TRUE(SaveRecord(m_b, FolderB()));
    }

    std::wstring FolderA() const { return m_folder.File(L"a"); }
    std::wstring FolderB() const { return m_folder.File(L"b"); }
    // Only a path: SetUp does not create this folder, and
    // RunComparisonWritesNothingForABrokenRecord relies on its absence.
    std::wstring OutFolder() const { return m_folder.File(L"out"); }

    // (configuration, step, what) for every step that differs: "answers", "pictures", "only A", "only B".
    std::set<std::string> Differences()
    {
        // The result stays in m_comparison because Step() and several tests look into it
        // afterwards; Differences() has to run first, and again after any further change to the
        // records.
        m_comparison = CompareRecords(m_a, FolderA(), m_b, FolderB());
        std::set<std::string> found;
        for (const StepComparison& step : m_comparison.steps) {
            const std::string name = step.configKey + "/" + step.stepKey;
            // A null step pointer marks the side that lacks the step. One step can add several
            // entries, so a test that expects "only A" alone also checks that neither differ flag
            // is set for a step without a partner.
            if (!step.pStepB)
                found.insert(name + " only A");
            if (!step.pStepA)
                found.insert(name + " only B");
            if (step.fAnswersDiffer)
                found.insert(name + " answers");
            if (step.fPicturesDiffer)
                found.insert(name + " pictures");
        }
        return found;
    }

    // Looks in the result of the last Differences() call. An unknown key is reported as a failure
    // but does not stop the test, so the caller still needs something valid to read.
    const StepComparison& Step(const std::string& configKey, const std::string& stepKey) const
    {
        for (const StepComparison& step : m_comparison.steps) {
            if (step.configKey == configKey && step.stepKey == stepKey)
                return step;
        }
        // Static because the function returns a reference: a local object would be gone before the
        // caller reads it.
        static const StepComparison none;
        ADD_FAILURE() << "no step " << configKey << "/" << stepKey;
        return none;
    }

    TestFolder m_folder;
    json m_a, m_b;
    Comparison m_comparison;
};

TEST_F(CompareTest, CopiesOfOneRecordAgree)
{
    EXPECT_EQ(Differences(), std::set<std::string>());
    // Steps that agree are listed too: 2 configurations of 3 steps give 6 entries, which shows
    // that the empty set above does not come from an empty comparison.
    EXPECT_EQ(m_comparison.steps.size(), 6u);
}

TEST_F(CompareTest, AnAnswerDiffersByTextIconOrProblem)
{
    // One change per step, each of another kind, so that each expected entry can be traced to a
    // single cause. The steps left alone must stay out of the set.
    StepOf(m_b, 0, 1)["boxes"][0]["text"] = "Answer one, but other";
    StepOf(m_b, 1, 0)["boxes"][0]["icon"] = "warning";
    StepOf(m_b, 1, 2)["problem"] = "dialog not driven";
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/step-1 answers", "two/start answers", "two/step-2 answers"}));
}

TEST_F(CompareTest, ABitmapHandleOfAnotherValueIsTheSameAnswer)
{
    // The first pair has two different handles, neither of them zero, and counts as equal. The
    // second pair sets a handle against zero, and that must remain a difference: having a bitmap
    // or none is part of the answer, while the number of the handle is not.
    StepOf(m_a, 0, 1)["boxes"][0]["text"] = "ulFlags = 0x10000000\nhbm = 0x0001002A";
    StepOf(m_b, 0, 1)["boxes"][0]["text"] = "ulFlags = 0x10000000\nhbm = 0x00C4003E";
    StepOf(m_a, 1, 1)["boxes"][0]["text"] = "ulFlags = 0x10000000\nhbm = 0x0001002A";
    StepOf(m_b, 1, 1)["boxes"][0]["text"] = "ulFlags = 0x10000000\nhbm = 0x00000000";
    EXPECT_EQ(Differences(), (std::set<std::string>{"two/step-1 answers"}));
}

TEST_F(CompareTest, ABoxMoreOrLessIsADifferentAnswer)
{
    // Both directions are tried: B gets a box that A lacks in one step and loses its boxes in
    // another. A comparison that walks only the boxes of one side would miss one of the two.
    StepOf(m_b, 0, 2)["boxes"].push_back({{"icon", "information"}, {"text", "Answer 2"}});
    StepOf(m_b, 1, 1)["boxes"] = json::array();
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/step-2 answers", "two/step-1 answers"}));
}

TEST_F(CompareTest, PicturesOfOneSizeCountTheDifferingPixels)
{
    // The picture has 8 x 6 = 48 pixels, and three are changed: the first, the tenth and the last.
    // The first differs in a single bit, so the count allows no tolerance, and the last guards the
    // end of the loop over the pixels.
    std::vector<uint32_t> pixels = PicturePixels(StepOf(m_b, 1, 1));
    pixels[0] ^= 0x000001;
    pixels[9] = 0xFFFFFF;
    pixels.back() = 0x000000;
    // ReplacePicture gets the step as well as the folder, because the hash in the record has to
    // follow the new file. With the old hash the step would get a note about the hash instead of a
    // count.
    ASSERT_TRUE(ReplacePicture(&StepOf(m_b, 1, 1), FolderB(), 8, 6, pixels));
    EXPECT_EQ(Differences(), (std::set<std::string>{"two/step-1 pictures"}));
    EXPECT_EQ(Step("two", "step-1").cPixelsDiffering, 3);
    EXPECT_EQ(Step("two", "step-1").pictureNote, "");
}

TEST_F(CompareTest, PicturesOfAnotherSizeDifferInEveryPixel)
{
    // B's picture has 10 x 4 = 40 pixels and A's has 8 x 6 = 48. The expected 48 is the larger of
    // the two counts.
    ASSERT_TRUE(ReplacePicture(&StepOf(m_b, 0, 2), FolderB(), 10, 4, std::vector<uint32_t>(40, 0)));
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/step-2 pictures"}));
    EXPECT_EQ(Step("one", "step-2").cPixelsDiffering, 48);
    EXPECT_EQ(Step("one", "step-2").pictureNote, "size 8x6 against 10x4: every pixel counts as differing");
}

TEST_F(CompareTest, APictureIsCheckedAgainstItsRecordEvenWhenTheHashesAgree)
{
    // The same pixels under another hash, on either side: the record's word does not hold.
    StepOf(m_b, 0, 0)["picture"]["hash"] = "0000";
    // Here A gets a well-formed hash, that of 48 zero pixels, where B above got a string that is
    // no real hash. Both must be found out by hashing the pixels in the file, and the note must
    // name the right side.
    StepOf(m_a, 1, 0)["picture"]["hash"] = PixelHash(8, 6, std::vector<uint32_t>(48, 0));
    // B's file replaced by other pixels, its hash kept: the hashes agree, the pictures do not.
    ASSERT_TRUE(WritePng(FolderB() + L"\\pictures\\one-step-1.png", 8, 6, std::vector<uint32_t>(48, 0x123456)));
    // Another size than the record gives.
    ASSERT_TRUE(WritePng(FolderB() + L"\\pictures\\two-step-2.png", 6, 8, PicturePixels(StepOf(m_b, 1, 2))));
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/start pictures", "two/start pictures",
                                                    "one/step-1 pictures", "two/step-2 pictures"}));
    EXPECT_EQ(Step("one", "start").pictureNote, "picture of B does not match its hash");
    EXPECT_EQ(Step("two", "start").pictureNote, "picture of A does not match its hash");
    EXPECT_EQ(Step("one", "step-1").pictureNote, "picture of B does not match its hash");
    // 6 x 8 and 8 x 6 both hold 48 pixels, and the pixels are the same in the same order, so only
    // the width and height read from the file can tell them apart.
    EXPECT_EQ(Step("two", "step-2").pictureNote, "picture of B is 6 x 8 pixels, not the record's 8 x 6");
    // -1 means that no pixels were counted, which keeps this case apart from 0, a count that found
    // no difference.
    EXPECT_EQ(Step("one", "start").cPixelsDiffering, -1);
}

TEST_F(CompareTest, AMissingOrUnreadablePictureDiffers)
{
    // Two kinds of absence with notes of their own: here the record itself says there is no
    // picture, while below the record names one whose file is gone.
    StepOf(m_b, 0, 1)["picture"] = nullptr;
    // The hash is wrong as well as the file missing, and the note expected below is the one about
    // the missing file: absence is reported ahead of any mismatch.
    StepOf(m_b, 1, 2)["picture"]["hash"] = "0000";
    ASSERT_TRUE(DeleteFileW((FolderB() + L"\\pictures\\two-step-2.png").c_str()));
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/step-1 pictures", "two/step-2 pictures"}));
    EXPECT_EQ(Step("one", "step-1").pictureNote, "no picture in B");
    EXPECT_EQ(Step("two", "step-2").pictureNote, "picture of B is missing");
}

TEST_F(CompareTest, StepsAndConfigurationsInOneRecordOnly)
{
    // Index 2 is "step-2", the last of the three steps, so the steps before it keep their
    // partners.
    m_b["configurations"][0]["steps"].erase(2);
    // A json assignment copies the whole value, so renaming the copy leaves configuration "two" as
    // it was. The new key alone makes its three steps one-sided, because steps are paired by
    // configuration key and step key.
    json extra = m_b["configurations"][1];
    extra["key"] = "three";
    m_b["configurations"].push_back(extra);
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/step-2 only A", "three/start only B", "three/step-1 only B",
                                                    "three/step-2 only B"}));
}

TEST_F(CompareTest, PlatformAndProgramAreNotAnswers)
{
    // These fields say where and with what a record was made. Each may differ between two records
    // that are being compared, so none of them may turn a step into a differing one.
    m_b["platform"]["wine"] = "10.0";
    m_b["program"]["size"] = 50000;
    m_b["configurations"][0]["comctl32"] = "5.81.4968.2500";
    EXPECT_EQ(Differences(), std::set<std::string>());
}

// A rendering environment on every configuration, as a format-2 record holds it.
void GiveEnvironments(json* pRecord)
{
    (*pRecord)["format"] = 2;
    // Each configuration gets the same sample, so two records treated this way have equal
    // environments until a test changes a field.
    for (json& configuration : (*pRecord)["configurations"])
        configuration["environment"] = SampleEnvironment();
}

// One pixel of the step's picture changed, in the file under folder and in its hash.
void ChangePixel(json* pStep, const std::wstring& folder)
{
    // The pixels come from the step alone, not from the file. Flipping bits with XOR changes the
    // pixel whatever its colour was, so exactly one pixel differs. The size 8 x 6 is that of the
    // pictures MakeRecord gives.
    std::vector<uint32_t> pixels = PicturePixels(*pStep);
    pixels[5] ^= 0x00FF00;
    EXPECT_TRUE(ReplacePicture(pStep, folder, 8, 6, pixels));
}

TEST_F(CompareTest, TheOutcomeIsOneForAnyAnswerThreeForPicturesAloneZeroOtherwise)
{
    // Each case changes its own copy of B (and of A where both need environments).
    const struct {
        const char* pszName;
        // folderB is needed only by cases that change a picture, since the file has to change
        // together with the hash in b.
        std::function<void(json& a, json& b, const std::wstring& folderB)> change;
        int nOutcome;
    } cases[] = {
        {"a copy", [](json&, json&, const std::wstring&) {}, 0},
        {"platform and program", [](json&, json& b, const std::wstring&) {
             b["platform"]["wine"] = "9.0";
             b["program"]["size"] = 1; }, 0},
        {"COMCTL32 version and path", [](json&, json& b, const std::wstring&) {
             b["configurations"][0]["comctl32"] = "5.81.4968.2500";
             b["configurations"][0]["comctl32_path"] = "C:\\windows\\system32\\comctl32.dll"; }, 0},
        {"one picture", [](json&, json& b, const std::wstring& folder) { ChangePixel(&StepOf(b, 1, 1), folder); }, 3},
        {"a box text", [](json&, json& b, const std::wstring&) { StepOf(b, 0, 1)["boxes"][0]["text"] = "other"; }, 1},
        {"a box text and a picture", [](json&, json& b, const std::wstring& folder) {
             // Both kinds of difference at once: the answer decides, so the outcome is 1 and not
             // 3.
             StepOf(b, 0, 1)["boxes"][0]["text"] = "other";
             ChangePixel(&StepOf(b, 1, 1), folder); }, 1},
        {"a step's problem", [](json&, json& b, const std::wstring&) {
             StepOf(b, 1, 2)["problem"] = "the dialog did not show"; }, 1},
        {"a configuration's problem", [](json&, json& b, const std::wstring&) {
             b["configurations"][1]["problem"] = "the program ended with exit code 7"; }, 1},
        {"an exit code as an older tour wrote it", [](json& a, json& b, const std::wstring&) {
             // 4294967295 is 2^32 - 1, the unsigned reading of the 32 bits that mean -1 when
             // signed. Both spellings name one exit code and must compare equal, whether the
             // number ends the text, as in the configuration's problem, or has words after it, as
             // in the step's.
             a["configurations"][1]["problem"] = "the program ended with exit code 4294967295";
             b["configurations"][1]["problem"] = "the program ended with exit code -1";
             StepOf(a, 1, 2)["problem"] = "the program ended with exit code 4294967295 before the tour was done";
             StepOf(b, 1, 2)["problem"] = "the program ended with exit code -1 before the tour was done"; }, 0},
        {"a step in A only", [](json&, json& b, const std::wstring&) { b["configurations"][0]["steps"].erase(2); }, 1},
        {"a configuration without steps in B only", [](json&, json& b, const std::wstring&) {
             // With no steps in it, this configuration adds nothing to the list of steps. The 1
             // has to come from comparing the configurations themselves.
             b["configurations"].push_back({{"key", "three"}, {"title", "three"}, {"options", json::array()},
                                            {"comctl32", nullptr}, {"steps", json::array()}}); }, 1},
        {"environments alone", [](json& a, json& b, const std::wstring&) {
             GiveEnvironments(&a);
             GiveEnvironments(&b);
             b["configurations"][0]["environment"]["dpiX"] = 120; }, 0},
        {"environments and a picture", [](json& a, json& b, const std::wstring& folder) {
             GiveEnvironments(&a);
             GiveEnvironments(&b);
             // A differing environment may explain a differing picture but does not excuse it: the
             // outcome is 3, just as without environments.
             b["configurations"][0]["environment"]["fontSmoothing"] = false;
             ChangePixel(&StepOf(b, 0, 2), folder); }, 3},
    };
    for (const auto& c : cases) {
        // A folder per case, because some cases overwrite a picture file and the next case must
        // start from unchanged ones. Folder A can be shared, as no case writes to it.
        const std::wstring folderB = m_folder.File(L"b " + Widen(c.pszName));
        json a = m_a, b = m_b;
        // Saved before the change: the case may replace a picture inside this folder. It is not
        // saved again, since CompareRecords below takes the json from memory.
        ASSERT_TRUE(SaveRecord(b, folderB));
        c.change(a, b, folderB);
        EXPECT_EQ(ComparisonOutcome(CompareRecords(a, FolderA(), b, folderB)), c.nOutcome) << c.pszName;
    }
}

TEST_F(CompareTest, EnvironmentsThatDifferAreNamedInTheRecordsOrder)
{
    GiveEnvironments(&m_a);
    GiveEnvironments(&m_b);
    EXPECT_EQ(EnvironmentNote(CompareRecords(m_a, FolderA(), m_b, FolderB()), "A", "B"), "");

    // A field inside listViewFont is changed, but the name reported is that of the outer field.
    m_b["configurations"][1]["environment"]["listViewFont"]["face"] = "Liberation Sans";
    m_b["configurations"][0]["environment"]["fontSmoothing"] = false;
    m_b["configurations"][1]["environment"]["fontSmoothing"] = nullptr;  // no answer is a value too
    // A field that only one side has counts as differing, just like one with another value.
    m_b["configurations"][1]["environment"].erase("dpiY");
    m_b["configurations"][1]["environment"]["gamma"] = 1400;  // a field this comparison does not know
    const Comparison comparison = CompareRecords(m_a, FolderA(), m_b, FolderB());
    // The fields are named in a fixed order and not in the order of the changes above, where
    // listViewFont came first. A field unknown to the comparison follows the known ones.
    EXPECT_EQ(comparison.configurations[0].environmentDiffers, (std::vector<std::string>{"fontSmoothing"}));
    EXPECT_EQ(comparison.configurations[1].environmentDiffers,
              (std::vector<std::string>{"fontSmoothing", "dpiY", "listViewFont", "gamma"}));
    // One sentence for the whole comparison: fontSmoothing differs in both configurations but is
    // named once.
    EXPECT_EQ(EnvironmentNote(comparison, "A", "B"),
              "the pictures may differ because fontSmoothing, dpiY, listViewFont, gamma differ");
}

TEST_F(CompareTest, AFormatOneRecordHasAnUnknownEnvironment)
{
    // Only B gets environments, so A is the unknown side. One unknown side is enough to set the
    // flag, and the sentence uses the names passed in, here longer ones than A and B.
    GiveEnvironments(&m_b);
    const Comparison oneUnknown = CompareRecords(m_a, FolderA(), m_b, FolderB());
    EXPECT_TRUE(oneUnknown.configurations[0].fEnvironmentUnknown);
    EXPECT_EQ(EnvironmentNote(oneUnknown, "the reference", "the fresh record"),
              "the environment of the reference is unknown, so the pictures may differ for a reason it would show");
    EXPECT_EQ(EnvironmentNote(CompareRecords(m_a, FolderA(), m_a, FolderA()), "A", "B"),
              "the environments of A and B are unknown, so the pictures may differ for a reason they would show");
    // An unknown environment is worth a remark but is no difference, so the outcome stays 0.
    EXPECT_EQ(ComparisonOutcome(oneUnknown), 0);
}

TEST_F(CompareTest, RunComparisonWritesThePageAndAnswersAsTheRecordsDiffer)
{
    // Neither "out" nor the folder inside it exists yet, so RunComparison has to create both
    // levels.
    EXPECT_EQ(RunComparison({FolderA(), FolderB()}, OutFolder() + L"\\agree"), 0);
    EXPECT_NE(ReadText(OutFolder() + L"\\agree\\compare.html").find("The two records agree at every step."),
              std::string::npos);

    std::vector<uint32_t> pixels = PicturePixels(StepOf(m_b, 1, 1));
    pixels[3] = 0xABCDEF;
    ASSERT_TRUE(ReplacePicture(&StepOf(m_b, 1, 1), FolderB(), 8, 6, pixels));
    // RunComparison reads the record from disk, where the old hash still stands. Without this save
    // the step would be reported as a picture that does not match its hash, not as one differing
    // pixel.
    ASSERT_TRUE(SaveRecord(m_b, FolderB()));
    // A record may be given as its record.json or as the folder that holds it; this call uses one
    // of each.
    EXPECT_EQ(RunComparison({FolderA() + L"\\record.json", FolderB()}, OutFolder() + L"\\differ"), 3);
    const std::string html = ReadText(OutFolder() + L"\\differ\\compare.html");
    EXPECT_NE(html.find("Pictures differ: 1 pixel, all counted as background: a record of format 1 or 2 has no "
                        "regions."),
              std::string::npos);
    // The page shows its own copies of both pictures of the differing step, and where they differ.
    int cx = 0, cy = 0;
    std::vector<uint32_t> copied;
    // The copy lies under the record's letter, with the record's own folder layout below it.
    // Reading it back and comparing pixels proves it is B's new picture and not A's.
    ASSERT_TRUE(ReadPng(OutFolder() + L"\\differ\\compare-pictures\\b\\pictures\\two-step-1.png", &cx, &cy, &copied));
    EXPECT_EQ(copied, pixels);
    EXPECT_NE(GetFileAttributesW((OutFolder() + L"\\differ\\compare-pictures\\a\\pictures\\two-step-1.png").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(html.find("src=\"compare-pictures/b/pictures/two-step-1.png\""), std::string::npos);
    EXPECT_NE(html.find("src=\"compare-pictures/difference/b-1.png\""), std::string::npos);
    std::vector<uint32_t> difference;
    ASSERT_TRUE(ReadPng(OutFolder() + L"\\differ\\compare-pictures\\difference\\b-1.png", &cx, &cy, &difference));
    // Fatal on purpose: the two lines below index into the vector.
    ASSERT_EQ(difference.size(), pixels.size());
    // Pixel 3 was changed and gets the marking colour for background, as this record has no
    // regions. Its neighbour was not changed and shows a faded form of its own colour, so the
    // marks stand out.
    EXPECT_EQ(difference[3], c_rgbBackgroundDiffers);
    EXPECT_EQ(difference[4], FadedPixel(pixels[4]));
}

TEST_F(CompareTest, RunComparisonWritesNothingForABrokenRecord)
{
    // An object opened and a string never closed: no parser can accept this as JSON.
    const std::wstring broken = m_folder.Write(L"broken.json", std::vector<BYTE>{'{', '"'});
    EXPECT_EQ(RunComparison({FolderA(), broken}, OutFolder()), 2);
    EXPECT_EQ(RunComparison({broken, FolderA()}, OutFolder()), 2);
    EXPECT_EQ(RunComparison({FolderA(), m_folder.File(L"missing")}, OutFolder()), 2);
    // Not even the folder may exist, so the records have to be read and accepted before anything
    // is created for output.
    EXPECT_EQ(GetFileAttributesW(OutFolder().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CompareTest, NoPageOfAnEarlierComparisonOutlivesOneThatEndsWithTwo)
{
    const std::wstring page = OutFolder() + L"\\compare.html";
    const std::wstring broken = m_folder.Write(L"broken.json", std::vector<BYTE>{'{', '"'});
    const struct {
        const char* pszName;
        // Called only when the run is due. "before" runs between the earlier good page and that
        // run, which lets a case put an obstacle in the way without spoiling the good page.
        std::function<std::vector<std::wstring>()> records;
        std::function<void()> before;
    } cases[] = {
        {"a broken record", [&] { return std::vector<std::wstring>{FolderA(), broken}; }, [] {}},
        {"a missing third record", [&] { return std::vector<std::wstring>{FolderA(), FolderB(), m_folder.File(L"gone")}; }, [] {}},
        {"seventeen records", [&] { return std::vector<std::wstring>(17, FolderA()); }, [] {}},
        // The new page cannot be written: the old one must not stay as if it were the answer.
        {"a page that cannot be written", [&] { return std::vector<std::wstring>{FolderA(), FolderB()}; },
         [&] { ASSERT_TRUE(CreateDirectoryW((page + L".partial").c_str(), nullptr)); }},
    };
    for (const auto& c : cases) {
        // Each case first needs a page that could be left behind. The case with the directory must
        // stay last: its obstacle remains in place, and this run would fail for any case after it.
        ASSERT_EQ(RunComparison({FolderA(), FolderB()}, OutFolder()), 0);
        ASSERT_NE(GetFileAttributesW(page.c_str()), INVALID_FILE_ATTRIBUTES);
        // A failed ASSERT inside the lambda leaves only the lambda, so the checks below still run.
        c.before();
        EXPECT_EQ(RunComparison(c.records(), OutFolder()), 2) << c.pszName;
        EXPECT_EQ(GetFileAttributesW(page.c_str()), INVALID_FILE_ATTRIBUTES) << c.pszName;
    }
    // The last case put a directory where the partial file would go, which keeps a file of that
    // name from being created. It is taken away once the loop is done.
    RemoveDirectoryW((page + L".partial").c_str());
}

TEST_F(CompareTest, PagesAreWrittenWholeThroughAPartialFile)
{
    // An earlier page is replaced, and nothing partial is left beside it.
    const std::wstring page = OutFolder() + L"\\compare.html";
    ASSERT_EQ(RunComparison({FolderA(), FolderB()}, OutFolder()), 0);
    // A change that shows in the page's text, so the check below can tell the new page from the
    // one written first.
    m_b["configurations"][1]["problem"] = "the program ended with exit code 7";
    ASSERT_TRUE(SaveRecord(m_b, FolderB()));
    ASSERT_EQ(RunComparison({FolderA(), FolderB()}, OutFolder()), 1);
    EXPECT_NE(ReadText(page).find("the program ended with exit code 7"), std::string::npos);
    EXPECT_EQ(GetFileAttributesW((page + L".partial").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CompareTest, ThePageShowsEachConfigurationsComctl32ProblemAndEnvironment)
{
    GiveEnvironments(&m_b);
    // Only A gets a path, so B's cell must read "unknown" rather than stay empty or repeat A's.
    m_a["configurations"][0]["comctl32_path"] = "C:\\windows\\system32\\comctl32.dll";
    m_b["configurations"][0]["comctl32"] = "5.81.4968.2500";
    m_b["configurations"][1]["problem"] = "the program ended with exit code 7";
    ASSERT_TRUE(SaveRecord(m_a, FolderA()));
    ASSERT_TRUE(SaveRecord(m_b, FolderB()));
    // Of the changes above only the configuration's problem counts as an answer. The COMCTL32
    // version, its path and the environment would leave the outcome at 0.
    EXPECT_EQ(RunComparison({FolderA(), FolderB()}, OutFolder()), 1);
    const std::string html = ReadText(OutFolder() + L"\\compare.html");
    for (const char* pszShown : {"<td>6.0.2600.2982</td><td>5.81.4968.2500</td>",
                                 "<td>C:\\windows\\system32\\comctl32.dll</td><td>unknown</td>",
                                 "<td>none</td><td class=\"differs\">the program ended with exit code 7</td>",
                                 "<td>unknown</td><td>1280 x 1024</td>", "<td>unknown</td><td>Tahoma 13 (asked for MS Shell Dlg -11)</td>",
                                 "The environment of A is unknown", "configurations whose problem differs: <b>1</b>"})
        EXPECT_NE(html.find(pszShown), std::string::npos) << pszShown;
}

// "= A" spares the many-record page long repeated values; with two records B's stand beside A's.
TEST_F(CompareTest, TheTwoRecordPageGivesBsValuesWhereTheyAreAs)
{
    GiveEnvironments(&m_a);
    GiveEnvironments(&m_b);
    // Only the first configuration differs. The cells run A and B of "one", then A and B of "two",
    // which gives 96, 120, 96, 96 in the expected row, with the second cell marked.
    m_b["configurations"][0]["environment"]["dpiX"] = 120;
    ASSERT_TRUE(SaveRecord(m_a, FolderA()));
    ASSERT_TRUE(SaveRecord(m_b, FolderB()));
    EXPECT_EQ(RunComparison({FolderA(), FolderB()}, OutFolder()), 0);
    const std::string html = ReadText(OutFolder() + L"\\compare.html");
    for (const char* pszShown : {"<tr><th>COMCTL32 version</th><td>6.0.2600.2982</td><td>6.0.2600.2982</td>"
                                 "<td>6.0.2600.2982</td><td>6.0.2600.2982</td></tr>",
                                 "<td>96</td><td class=\"envdiffers\">120</td><td>96</td><td>96</td></tr>",
                                 "<td>1280 x 1024</td><td>1280 x 1024</td><td>1280 x 1024</td><td>1280 x 1024</td>"})
        EXPECT_NE(html.find(pszShown), std::string::npos) << pszShown;
    EXPECT_EQ(html.find("= A"), std::string::npos);
}

// Records 1..n: copies of A, each changed as its row says; the first is the baseline.
TEST_F(CompareTest, ManyRecordsAreEachComparedWithTheFirst)
{
    // Row i becomes record i + 1, since the baseline is record 0. On the page the rows are
    // therefore B, C, D and E.
    const struct {
        const char* pszName;
        std::function<void(json&, const std::wstring&)> change;
        int nOutcome;
    } variants[] = {
        {"copy", [](json&, const std::wstring&) {}, 0},
        {"picture", [](json& r, const std::wstring& folder) {
             std::vector<uint32_t> pixels = PicturePixels(StepOf(r, 0, 2));
             pixels[0] = 0x123456;
             ReplacePicture(&StepOf(r, 0, 2), folder, 8, 6, pixels); }, 3},
        {"answer", [](json& r, const std::wstring&) { StepOf(r, 1, 1)["boxes"][0]["text"] = "other"; }, 1},
        {"environment", [](json& r, const std::wstring&) { GiveEnvironments(&r); }, 0},
    };
    std::vector<json> records = {m_a};
    std::vector<std::wstring> folders = {FolderA()};
    for (const auto& variant : variants) {
        folders.push_back(m_folder.File(Widen(variant.pszName)));
        json record = m_a;
        // Saved twice: this first save makes the folder with its pictures, so that the change can
        // replace one, and the second writes the record as changed, with the new hash.
        ASSERT_TRUE(SaveRecord(record, folders.back()));
        variant.change(record, folders.back());
        ASSERT_TRUE(SaveRecord(record, folders.back()));
        records.push_back(record);
    }
    std::vector<ComparedRecord> compared;
    // A loop of its own, because each entry keeps a pointer into records. Adding to that vector
    // afterwards could move its elements and leave the pointers dangling.
    for (size_t i = 0; i < records.size(); ++i)
        compared.push_back({&records[i], folders[i] + L"\\record.json", folders[i]});
    const std::vector<Comparison> comparisons = CompareWithBaseline(compared);
    // One comparison for each record after the baseline. Fatal, because the loop below uses the
    // same index for variants.
    ASSERT_EQ(comparisons.size(), records.size() - 1);
    for (size_t i = 0; i < comparisons.size(); ++i)
        EXPECT_EQ(ComparisonOutcome(comparisons[i]), variants[i].nOutcome) << variants[i].pszName;

    // The outcome over all: any answer wins over pictures, pictures over agreement.
    const struct {
        // Indices into folders, the first being the baseline. In {2, 0, 1} the record with the
        // changed picture is the baseline, so both unchanged ones differ from it and the outcome
        // is 3. In {0, 3, 2, 1} the answer of record 3 outweighs the picture of record 2.
        std::vector<size_t> records;
        int nOutcome;
    } runs[] = {{{0, 1, 4}, 0}, {{0, 1, 2}, 3}, {{0, 2, 3}, 1}, {{2, 0, 1}, 3}, {{0, 3, 2, 1}, 1}};
    for (const auto& run : runs) {
        std::vector<std::wstring> args;
        for (size_t i : run.records)
            args.push_back(folders[i]);
        EXPECT_EQ(RunComparison(args, OutFolder()), run.nOutcome) << args.size() << " records from " << run.records[0];
    }
    const std::vector<std::wstring> all = folders;
    // With all five records the changed answer of D decides, although C differs in a picture.
    EXPECT_EQ(RunComparison(all, OutFolder()), 1);
    const std::string html = ReadText(OutFolder() + L"\\compare.html");
    // A line per record against the baseline, the picture and answer that differ marked and shown.
    EXPECT_NE(html.find("<li><b>B</b>: steps whose answers differ from the baseline: <b>0</b>; whose pictures differ: <b>0</b>"), std::string::npos);
    EXPECT_NE(html.find("<li><b>C</b>: steps whose answers differ from the baseline: <b>0</b>; whose pictures differ: <b>1</b>"), std::string::npos);
    EXPECT_NE(html.find("<li><b>D</b>: steps whose answers differ from the baseline: <b>1</b>; whose pictures differ: <b>0</b>"), std::string::npos);
    EXPECT_NE(html.find("<b>E against A:</b> The environment of A is unknown"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"differs\">other"), std::string::npos);
    EXPECT_NE(html.find("<b>C</b>: Pictures differ: 1 pixel, all counted as background"), std::string::npos);
    EXPECT_NE(html.find("src=\"compare-pictures/difference/c-1.png\""), std::string::npos);
    EXPECT_NE(html.find("src=\"compare-pictures/c/pictures/one-step-2.png\""), std::string::npos);
    // Columns are titled by letter; each record's platform stands once, in the header.
    EXPECT_NE(html.find("<th class=\"record\">A</th>"), std::string::npos);
    const std::string platform = "Windows 6.1.7601, Wine 8.0, architecture unknown, COMCTL32 6.0.2600.2982";
    const size_t iPlatform = html.find(platform);
    EXPECT_NE(iPlatform, std::string::npos);
    // The first mention of the platform comes before the matrix, so it stands in the header and
    // not in a cell of the table.
    EXPECT_LT(iPlatform, html.find("<table class=\"matrix\">"));
}

}  // namespace
