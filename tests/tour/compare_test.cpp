// The comparison on small records made here: which steps it reports, how it counts pixels,
// and what RunComparison writes and returns.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>

#include "common/test_files.h"
#include "record_fixture.h"
#include "text_file.h"
#include "tour/compare.h"
#include "tour/compare_command.h"
#include "tour/png.h"

namespace {

using nlohmann::json;

// Two folders, A and B, each with its own copy of the same small record.
class CompareTest : public ::testing::Test {
protected:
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
    std::wstring OutFolder() const { return m_folder.File(L"out"); }

    // (configuration, step, what) for every step that differs: "answers", "pictures", "only A", "only B".
    std::set<std::string> Differences()
    {
        m_comparison = CompareRecords(m_a, FolderA(), m_b, FolderB());
        std::set<std::string> found;
        for (const StepComparison& step : m_comparison.steps) {
            const std::string name = step.configKey + "/" + step.stepKey;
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

    const StepComparison& Step(const std::string& configKey, const std::string& stepKey) const
    {
        for (const StepComparison& step : m_comparison.steps) {
            if (step.configKey == configKey && step.stepKey == stepKey)
                return step;
        }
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
    EXPECT_EQ(m_comparison.steps.size(), 6u);
}

TEST_F(CompareTest, AnAnswerDiffersByTextIconOrProblem)
{
    StepOf(m_b, 0, 1)["boxes"][0]["text"] = "Answer one, but other";
    StepOf(m_b, 1, 0)["boxes"][0]["icon"] = "warning";
    StepOf(m_b, 1, 2)["problem"] = "dialog not driven";
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/step-1 answers", "two/start answers", "two/step-2 answers"}));
}

TEST_F(CompareTest, ABitmapHandleOfAnotherValueIsTheSameAnswer)
{
    StepOf(m_a, 0, 1)["boxes"][0]["text"] = "ulFlags = 0x10000000\nhbm = 0x0001002A";
    StepOf(m_b, 0, 1)["boxes"][0]["text"] = "ulFlags = 0x10000000\nhbm = 0x00C4003E";
    StepOf(m_a, 1, 1)["boxes"][0]["text"] = "ulFlags = 0x10000000\nhbm = 0x0001002A";
    StepOf(m_b, 1, 1)["boxes"][0]["text"] = "ulFlags = 0x10000000\nhbm = 0x00000000";
    EXPECT_EQ(Differences(), (std::set<std::string>{"two/step-1 answers"}));
}

TEST_F(CompareTest, ABoxMoreOrLessIsADifferentAnswer)
{
    StepOf(m_b, 0, 2)["boxes"].push_back({{"icon", "information"}, {"text", "Answer 2"}});
    StepOf(m_b, 1, 1)["boxes"] = json::array();
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/step-2 answers", "two/step-1 answers"}));
}

TEST_F(CompareTest, PicturesOfOneSizeCountTheDifferingPixels)
{
    std::vector<uint32_t> pixels = PicturePixels(StepOf(m_b, 1, 1));
    pixels[0] ^= 0x000001;
    pixels[9] = 0xFFFFFF;
    pixels.back() = 0x000000;
    ASSERT_TRUE(ReplacePicture(&StepOf(m_b, 1, 1), FolderB(), 8, 6, pixels));
    EXPECT_EQ(Differences(), (std::set<std::string>{"two/step-1 pictures"}));
    EXPECT_EQ(Step("two", "step-1").cPixelsDiffering, 3);
    EXPECT_EQ(Step("two", "step-1").pictureNote, "");
}

TEST_F(CompareTest, PicturesOfAnotherSizeDifferInEveryPixel)
{
    ASSERT_TRUE(ReplacePicture(&StepOf(m_b, 0, 2), FolderB(), 10, 4, std::vector<uint32_t>(40, 0)));
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/step-2 pictures"}));
    EXPECT_EQ(Step("one", "step-2").cPixelsDiffering, 48);
    EXPECT_EQ(Step("one", "step-2").pictureNote, "size 8x6 against 10x4: every pixel counts as differing");
}

TEST_F(CompareTest, AHashAloneDoesNotMakePicturesDiffer)
{
    // The same pixels under another hash: the record of a tour that hashed otherwise.
    StepOf(m_b, 0, 0)["picture"]["hash"] = "0000";
    EXPECT_EQ(Differences(), std::set<std::string>());
    EXPECT_EQ(Step("one", "start").cPixelsDiffering, 0);
}

TEST_F(CompareTest, AMissingOrUnreadablePictureDiffers)
{
    StepOf(m_b, 0, 1)["picture"] = nullptr;
    StepOf(m_b, 1, 2)["picture"]["hash"] = "0000";
    ASSERT_TRUE(DeleteFileW((FolderB() + L"\\pictures\\two-step-2.png").c_str()));
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/step-1 pictures", "two/step-2 pictures"}));
    EXPECT_EQ(Step("one", "step-1").pictureNote, "no picture in B");
    EXPECT_EQ(Step("two", "step-2").pictureNote, "picture of B cannot be read");
}

TEST_F(CompareTest, StepsAndConfigurationsInOneRecordOnly)
{
    m_b["configurations"][0]["steps"].erase(2);
    json extra = m_b["configurations"][1];
    extra["key"] = "three";
    m_b["configurations"].push_back(extra);
    EXPECT_EQ(Differences(), (std::set<std::string>{"one/step-2 only A", "three/start only B", "three/step-1 only B",
                                                    "three/step-2 only B"}));
}

TEST_F(CompareTest, PlatformAndProgramAreNotAnswers)
{
    m_b["platform"]["wine"] = "10.0";
    m_b["program"]["size"] = 50000;
    m_b["configurations"][0]["comctl32"] = "5.81.4968.2500";
    EXPECT_EQ(Differences(), std::set<std::string>());
}


TEST_F(CompareTest, RunComparisonWritesThePageAndAnswersOneWhenTheyDiffer)
{
    EXPECT_EQ(RunComparison(FolderA(), FolderB(), OutFolder() + L"\\agree"), 0);
    EXPECT_NE(ReadText(OutFolder() + L"\\agree\\compare.html").find("The two records agree at every step."),
              std::string::npos);

    std::vector<uint32_t> pixels = PicturePixels(StepOf(m_b, 1, 1));
    pixels[3] = 0xABCDEF;
    ASSERT_TRUE(ReplacePicture(&StepOf(m_b, 1, 1), FolderB(), 8, 6, pixels));
    ASSERT_TRUE(SaveRecord(m_b, FolderB()));
    EXPECT_EQ(RunComparison(FolderA() + L"\\record.json", FolderB(), OutFolder() + L"\\differ"), 1);
    const std::string html = ReadText(OutFolder() + L"\\differ\\compare.html");
    EXPECT_NE(html.find("Pictures differ: 1 pixel."), std::string::npos);
    // The page shows its own copies of both pictures of the differing step.
    int cx = 0, cy = 0;
    std::vector<uint32_t> copied;
    ASSERT_TRUE(ReadPng(OutFolder() + L"\\differ\\compare-pictures\\b\\pictures\\two-step-1.png", &cx, &cy, &copied));
    EXPECT_EQ(copied, pixels);
    EXPECT_NE(GetFileAttributesW((OutFolder() + L"\\differ\\compare-pictures\\a\\pictures\\two-step-1.png").c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(html.find("src=\"compare-pictures/b/pictures/two-step-1.png\""), std::string::npos);
}

TEST_F(CompareTest, RunComparisonWritesNothingForABrokenRecord)
{
    const std::wstring broken = m_folder.Write(L"broken.json", std::vector<BYTE>{'{', '"'});
    EXPECT_EQ(RunComparison(FolderA(), broken, OutFolder()), 2);
    EXPECT_EQ(RunComparison(broken, FolderA(), OutFolder()), 2);
    EXPECT_EQ(RunComparison(FolderA(), m_folder.File(L"missing"), OutFolder()), 2);
    EXPECT_EQ(GetFileAttributesW(OutFolder().c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
