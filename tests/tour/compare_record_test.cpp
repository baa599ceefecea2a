// The comparison on the tour run's own record, through tarnwell-tour.exe as a user runs it:
// against the kept reference, against a copy with one answer and one picture changed, and
// against files that are no record.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>

#include "common/command_line.h"
#include "common/test_files.h"
#include "common/text.h"
#include "driver/driver.h"
#include "record_copy.h"
#include "text_file.h"
#include "tour/compare/compare.h"
#include "tour/record/folder_tree.h"
#include "tour/record/png.h"
#include "tour/record/record_format.h"
#include "tour/record/record_read.h"
#include "tour_paths.h"

namespace {

using nlohmann::json;

// dwExitCode starts at a value that none of the tests expect, so a process that never started
// cannot pass for one that ended with 0, 1, 2 or 3.
struct TourResult {
    DWORD dwExitCode = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

// The TRUE in the security attributes makes the handle inheritable; without it the child process
// could not write through the handle it is given as its output. CREATE_ALWAYS empties a file left
// under the same name.
HANDLE InheritableFile(const std::wstring& path)
{
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Runs tarnwell-tour.exe with the arguments, its output and errors caught in files.
TourResult RunTour(const std::vector<std::wstring>& args)
{
    TourResult result;
    // Holds the two output files for this one run, so it has to outlive the reads at the end; the
    // texts are returned as copies in the result.
    TestFolder folder;
    const std::wstring line = BuildCommandLine(g_tourPaths.tourExe, args);
    HANDLE hOut = InheritableFile(folder.File(L"out.txt"));
    HANDLE hErr = InheritableFile(folder.File(L"err.txt"));
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    // Without this flag Windows ignores the three standard handles set below.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = hOut;
    si.hStdError = hErr;
    PROCESS_INFORMATION pi = {};
    DWORD dwError = ERROR_SUCCESS;
    const bool fStarted = e2e::StartProcess(nullptr, line, TRUE, CREATE_NO_WINDOW, &si, &pi, &dwError);
    // The child has inherited handles of its own by now. Closing these right after the start,
    // before the early return, covers a failed start too and leaves no writer on this side when
    // the files are read.
    CloseHandle(hOut);
    CloseHandle(hErr);
    EXPECT_TRUE(fStarted) << Narrow(line) << ": error " << dwError;
    if (!fStarted)
        return result;
    // An EXPECT, so a run longer than 60 seconds is reported and the function goes on; the exit
    // code is then STILL_ACTIVE (259), which the callers' own checks reject as well.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    GetExitCodeProcess(pi.hProcess, &result.dwExitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Read only after the wait, when the process has written all it will write.
    result.out = ReadText(folder.File(L"out.txt"));
    result.err = ReadText(folder.File(L"err.txt"));
    return result;
}

// Turns a comparison into names that a test can compare as a whole: an empty set means no step
// differs, and a failure prints the steps at fault. A step whose answers and picture both differ
// gives two entries, "config / step answers" and "config / step pictures".
std::set<std::string> DifferingSteps(const Comparison& comparison)
{
    std::set<std::string> found;
    for (const StepComparison& step : comparison.steps) {
        const std::string name = step.configKey + " / " + step.stepKey;
        // A step missing from one record has a null pointer on that side, so a set pStepA means
        // that B lacks it.
        if (!InBoth(step))
            found.insert(name + (step.pStepA ? " only in A" : " only in B"));
        if (step.fAnswersDiffer)
            found.insert(name + " answers");
        if (step.fPicturesDiffer)
            found.insert(name + " pictures");
    }
    return found;
}

// The lines under a heading of the printed summary ("answers differ:" and its indented lines).
std::vector<std::string> SummaryList(const std::string& out, const std::string& heading)
{
    std::vector<std::string> lines;
    // The newline in front ties the heading to the start of a line, so the same words inside
    // another line don't match. A missing heading comes back as a single line in parentheses: it
    // passes a check for one entry, but then fails on the text and shows why.
    const size_t iHeading = out.find("\n" + heading + ":");
    if (iHeading == std::string::npos)
        return {"(no heading " + heading + ")"};
    // Searching from iHeading + 1 steps over the newline that was matched in front of the heading
    // and finds the one that ends it. Anything after the colon, such as "none", is skipped and the
    // list is then empty.
    size_t i = out.find('\n', iHeading + 1) + 1;
    while (out.compare(i, 2, "  ") == 0) {
        const size_t iEnd = out.find('\n', i);
        // Cuts the two spaces of indent and the newline: for "  ab" starting at 10 the newline is
        // at 14, so two characters are taken from 12. Every listed line has to end in a newline
        // for the walk to go on properly.
        lines.push_back(out.substr(i + 2, iEnd - i - 2));
        i = iEnd + 1;
    }
    return lines;
}

// Where the environments differ, each value of the fresh record and of the reference: what the
// next person to meet a failure here needs to know first.
std::string EnvironmentMessage(const Comparison& comparison)
{
    // An empty note is taken to mean that no environment differs, and the configurations are then
    // not walked.
    std::string message = EnvironmentNote(comparison, "the fresh record", "the kept reference");
    if (message.empty())
        return "the environments agree";
    for (const ConfigurationComparison& configuration : comparison.configurations) {
        for (const std::string& field : configuration.environmentDiffers) {
            // A const json must not be indexed with a key it lacks, hence the test with contains
            // first. dump() keeps the quotes of a string, so a recorded text "(none)" still looks
            // different from a field that is absent.
            const auto value = [&field](const json* pConfiguration) {
                const json& environment = (*pConfiguration)["environment"];
                return environment.contains(field) ? environment[field].dump() : std::string("(none)");
            };
            message += "\n  " + configuration.key + " " + field + ": fresh " + value(configuration.pConfigA) +
                       ", reference " + value(configuration.pConfigB);
        }
    }
    return message;
}

// Loads the fresh record anew for each test. A fatal failure in SetUp keeps the test body from
// running, so the tests can rely on all four paths being given and on m_fresh having at least one
// configuration.
class RecordComparison : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(g_tourPaths.record.empty() || g_tourPaths.reference.empty() || g_tourPaths.tourExe.empty() ||
                     g_tourPaths.work.empty())
            << "run with --record= --reference= --tour-exe= --work=";
        m_fresh = LoadOrFail(g_tourPaths.record);
        ASSERT_FALSE(m_fresh.is_null());
        // CopyWithChanges takes the front and back configuration, which an empty array does not
        // have.
        ASSERT_FALSE(m_fresh["configurations"].empty());
    }

    // Tests that need a changed record alter a copy; the record on disk at g_tourPaths.record
    // stays as the tour wrote it and is the A side of most comparisons.
    json m_fresh;
};

// Compares twice: in this process, where a failure can name the steps and the environment, then
// through the program, for its exit code, printed text and page.
TEST_F(RecordComparison, TheFreshRecordAgreesWithTheKeptReference)
{
    const json reference = LoadOrFail(g_tourPaths.reference);
    ASSERT_FALSE(reference.is_null());
    const Comparison comparison =
        CompareRecords(m_fresh, g_tourPaths.record, reference, g_tourPaths.reference);
    // Pictures that differ under environments that differ: the message says where to look.
    const std::string note = EnvironmentMessage(comparison);
    // Compared with an empty set rather than tested for emptiness, so that a failure prints the
    // names of the differing steps.
    EXPECT_EQ(DifferingSteps(comparison), std::set<std::string>()) << note;
    EXPECT_EQ(ComparisonOutcome(comparison), c_nRecordsAgree) << note;

    const TourResult result = RunTour({L"/compare:" + g_tourPaths.record + L"," + g_tourPaths.reference,
                                       L"/out:" + g_tourPaths.work + L"\\reference"});
    EXPECT_EQ(result.dwExitCode, 0u) << result.out << result.err << note;
    EXPECT_NE(result.out.find("the records agree"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(Exists(g_tourPaths.work + L"\\reference\\compare.html"));
}

// The pictures hold only while the prefix decides the fonts: the list view must get the face,
// height and smoothing that the reference was drawn with, whatever fonts the machine has.
TEST_F(RecordComparison, TheListViewGetsTheReferencesFontAndSmoothing)
{
    const json reference = LoadOrFail(g_tourPaths.reference);
    ASSERT_FALSE(reference.is_null());
    // Equal counts together with the lookup of every fresh key below mean that, as long as keys
    // don't repeat, neither record has a configuration the other lacks.
    ASSERT_EQ(m_fresh["configurations"].size(), reference["configurations"].size());
    for (const json& fresh : m_fresh["configurations"]) {
        const std::string key = fresh["key"].get<std::string>();
        const json* pKept = nullptr;
        for (const json& kept : reference["configurations"]) {
            if (kept["key"] == fresh["key"])
                pKept = &kept;
        }
        ASSERT_NE(pKept, nullptr) << key << " is not in the reference";
        // Checked before the const lookup of "environment" below, which needs the key to be there.
        ASSERT_TRUE(pKept->contains("environment")) << key << ": the reference records no environment";
        const json& got = fresh["environment"];
        const json& want = (*pKept)["environment"];
        // Only these three fields have to match here; other differences in the environment don't
        // fail this test.
        for (const char* pszField : {"listViewFont", "fontSmoothing", "fontSmoothingType"})
            EXPECT_EQ(got[pszField], want[pszField]) << key << ": " << pszField;
    }
}

// A copy of the fresh record in folder, its first box text changed when fAnswer, one pixel of
// a picture in the last configuration changed when fPicture; the names of the steps changed.
struct ChangedCopy {
    // Both names have the form "configuration key / step key", as DifferingSteps builds them. A
    // name stays empty when its change was not asked for or could not be made, which callers check
    // first.
    std::string answerStep;
    std::string pictureStep;
};

// Works on a copy of the json and writes it, with its pictures, to the folder copy. The two
// changes go to different steps, so a test can tell from the step alone which change was reported.
ChangedCopy CopyWithChanges(const json& fresh, const std::wstring& copy, bool fAnswer, bool fPicture)
{
    ChangedCopy names;
    json changed = fresh;
    json& configurations = changed["configurations"];
    // This and pPictureStep point into changed, so edits through them end up in the file written
    // at the end. Adding or removing steps or configurations in between could leave them dangling.
    json* pAnswerStep = nullptr;
    for (json& step : configurations.front()["steps"]) {
        if (!step["boxes"].empty()) {
            pAnswerStep = &step;
            break;
        }
    }
    json* pPictureStep = nullptr;
    for (json& step : configurations.back()["steps"]) {
        // With a single configuration, front and back are the same one; comparing the keys keeps
        // the picture change off the step whose answer changes.
        if (!step["picture"].is_null() && pAnswerStep && step["key"] != (*pAnswerStep)["key"]) {
            pPictureStep = &step;
            break;
        }
    }
    EXPECT_TRUE(pAnswerStep && pPictureStep) << "no step with a box, or none with a picture after it";
    if (!pAnswerStep || !pPictureStep)
        return names;
    // CreateDirectoryW makes one level only, so the work folder has to exist before a folder is
    // made inside it. If it is already there the call fails and changes nothing.
    CreateDirectoryW(g_tourPaths.work.c_str(), nullptr);
    CopyRecordPictures(changed, g_tourPaths.record, copy);
    EXPECT_TRUE(WriteRecordFile(changed, copy));
    if (fAnswer) {
        (*pAnswerStep)["boxes"][0]["text"] = (*pAnswerStep)["boxes"][0]["text"].get<std::string>() + " (changed)";
        names.answerStep = configurations.front()["key"].get<std::string>() + " / " + (*pAnswerStep)["key"].get<std::string>();
    }
    if (fPicture) {
        // A file of its own: the tour stores a picture once for every step that shows it.
        json& picture = (*pPictureStep)["picture"];
        int cx = 0, cy = 0;
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(ReadPng(PicturePath(copy, picture["file"].get<std::string>()), &cx, &cy, &pixels));
        // Guards the index below: with no pixels, size() / 2 would be 0 and already out of range.
        if (pixels.empty())
            return names;
        // Flipping all of the low 24 bits changes the pixel whatever its colour, and leaves the
        // top byte alone: 0x00102030 becomes 0x00EFDFCF. Exactly one pixel differs, which the
        // summary's ": 1 pixel" is checked against.
        pixels[pixels.size() / 2] ^= 0x00FFFFFF;
        picture["file"] = "pictures/changed.png";
        EXPECT_TRUE(WritePng(PicturePath(copy, picture["file"].get<std::string>()), cx, cy, pixels));
        // Computed from the same pixels as the new file; with the old hash the record would still
        // claim the unchanged picture.
        picture["hash"] = PixelHash(cx, cy, pixels);
        names.pictureStep = configurations.back()["key"].get<std::string>() + " / " + (*pPictureStep)["key"].get<std::string>();
    }
    // Replaces the record written before the edits, now with the new text, file name and hash.
    EXPECT_TRUE(WriteRecordFile(changed, copy));
    return names;
}

TEST_F(RecordComparison, ACopyWithOneAnswerAndOnePictureChangedIsReportedAtExactlyThoseSteps)
{
    const std::wstring copy = g_tourPaths.work + L"\\changed";
    const ChangedCopy changed = CopyWithChanges(m_fresh, copy, true, true);
    ASSERT_FALSE(changed.answerStep.empty() || changed.pictureStep.empty());
    const std::string& answerName = changed.answerStep;
    const std::string& pictureName = changed.pictureStep;
    // Read back from disk, so the comparison sees what was really written and not the json in
    // memory.
    const json reloaded = LoadOrFail(copy);
    EXPECT_EQ(DifferingSteps(CompareRecords(m_fresh, g_tourPaths.record, reloaded, copy)),
              (std::set<std::string>{answerName + " answers", pictureName + " pictures"}));

    const std::wstring page = g_tourPaths.work + L"\\changed-page";
    const TourResult result = RunTour({L"/compare:" + g_tourPaths.record + L"," + copy, L"/out:" + page});
    // Answers and a picture both differ here; the answers decide, giving 1 and not the 3 of
    // records where only pictures differ.
    EXPECT_EQ(result.dwExitCode, 1u) << result.out << result.err;
    const std::vector<std::string> answers = SummaryList(result.out, "answers differ");
    const std::vector<std::string> pictures = SummaryList(result.out, "pictures differ");
    ASSERT_EQ(answers.size(), 1u) << result.out;
    ASSERT_EQ(pictures.size(), 1u) << result.out;
    // rfind with position 0 tests only the start of the line. The " (" after the name keeps a step
    // whose key merely begins with the same text from matching.
    EXPECT_EQ(answers[0].rfind(answerName + " (", 0), 0u) << answers[0];
    EXPECT_EQ(pictures[0].rfind(pictureName + " (", 0), 0u) << pictures[0];
    EXPECT_NE(pictures[0].find(": 1 pixel"), std::string::npos) << pictures[0];
    EXPECT_NE(result.out.find("\nonly in A: none"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\nonly in B: none"), std::string::npos) << result.out;
    EXPECT_TRUE(Exists(page + L"\\compare.html"));
}

TEST_F(RecordComparison, ManyRecordsOnOnePageAgainstTheFirst)
{
    // The fresh record as the baseline, a copy that draws one picture otherwise, one that answers
    // one step otherwise, and the kept reference (of format 1, whatever it answers here).
    const std::wstring pictureCopy = g_tourPaths.work + L"\\picture-changed";
    const std::wstring answerCopy = g_tourPaths.work + L"\\answer-changed";
    // Each copy gets one kind of change only, so that B and C must come out with different
    // verdicts on the same page.
    ASSERT_FALSE(CopyWithChanges(m_fresh, pictureCopy, false, true).pictureStep.empty());
    ASSERT_FALSE(CopyWithChanges(m_fresh, answerCopy, true, false).answerStep.empty());
    const std::wstring page = g_tourPaths.work + L"\\many-page";
    const TourResult result = RunTour({L"/compare:" + g_tourPaths.record + L"," + pictureCopy + L"," + answerCopy +
                                           L"," + g_tourPaths.reference,
                                       L"/out:" + page});
    // C's changed answer is enough for 1, whatever the kept reference brings as D; for the same
    // reason only the start of D's line is checked below.
    EXPECT_EQ(result.dwExitCode, 1u) << result.out << result.err;
    EXPECT_NE(result.out.find("\nB against A: the records answer alike; only pictures differ"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\nC against A: the records differ"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\nD against A: "), std::string::npos) << result.out;

    // Only pictures differ across the baseline and its picture copy: exit 3.
    const TourResult pictures = RunTour({L"/compare:" + g_tourPaths.record + L"," + pictureCopy + L"," +
                                             g_tourPaths.record,
                                         L"/out:" + g_tourPaths.work + L"\\many-pictures"});
    EXPECT_EQ(pictures.dwExitCode, 3u) << pictures.out << pictures.err;
}

TEST_F(RecordComparison, FilesThatAreNoRecordEndWithTwoTheFileNamedAndNothingWritten)
{
    TestFolder folder;
    const std::string text = ReadText(g_tourPaths.record + L"\\record.json");
    ASSERT_FALSE(text.empty());
    json otherFormat = m_fresh;
    // One past the format this build writes, in a record that is otherwise whole, so only the
    // format number can be the reason to refuse it.
    otherFormat["format"] = tour::c_nRecordFormat + 1;
    struct BadCase {
        const wchar_t* pszName;
        std::string bytes;  // empty: the file does not exist
        bool fFirst;        // given as A (else as B)
    };
    const BadCase cases[] = {
        {L"truncated.json", text.substr(0, text.size() / 2), false},
        {L"not-json.json", "tour record\n", true},
        {L"other-format.json", otherFormat.dump(), false},
        {L"missing.json", "", false},
    };
    for (const BadCase& c : cases) {
        // For the missing file only the path is made up and nothing is written; the others are
        // written first.
        const std::wstring bad =
            c.bytes.empty() ? folder.File(c.pszName) : folder.Write(c.pszName, Bytes(c.bytes));
        const std::wstring out = folder.File(std::wstring(L"out-") + c.pszName);
        const std::wstring pair = c.fFirst ? bad + L"," + g_tourPaths.record : g_tourPaths.record + L"," + bad;
        const TourResult result = RunTour({L"/compare:" + pair, L"/out:" + out});
        EXPECT_EQ(result.dwExitCode, 2u) << Narrow(c.pszName);
        EXPECT_NE(result.err.find(Narrow(bad)), std::string::npos) << Narrow(c.pszName) << ": " << result.err;
        EXPECT_EQ(result.out, "") << Narrow(c.pszName);
        // The out folder itself must not appear: the records have to be refused before anything is
        // created for the page.
        EXPECT_FALSE(Exists(out)) << Narrow(c.pszName);
    }
}

// Every exit 2 of /compare whose out folder is known leaves no earlier page there, bad usage
// too, unless that page is a record named.
TEST_F(RecordComparison, BadUsageOfCompareRemovesTheEarlierPage)
{
    TestFolder folder;
    const std::wstring out = folder.File(L"out");
    const std::wstring page = out + L"\\compare.html";
    const std::wstring& record = g_tourPaths.record;
    // One name here and sixteen more from the loop make 17.
    std::wstring seventeen = record;
    for (int i = 1; i < 17; ++i)
        seventeen += L"," + record;
    const struct {
        const char* pszName;
        std::vector<std::wstring> args;
        // True when the page's path is also given to /compare; the file must then survive the run.
        bool fPageIsARecord;
    } cases[] = {
        {"one record", {L"/compare:" + record, L"/out:" + out}, false},
        {"17 records", {L"/compare:" + seventeen, L"/out:" + out}, false},
        {"an empty name", {L"/compare:" + record + L",," + record, L"/out:" + out}, false},
        {"an unknown option after", {L"/compare:" + record + L"," + record, L"/out:" + out, L"/colour:red"}, false},
        {"an unknown option before", {L"/colour:red", L"/out:" + out, L"/compare:" + record + L"," + record}, false},
        {"the earlier page named as a record", {L"/compare:" + page, L"/out:" + out}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(tour::MakeFolderTree(out));
        // In the last case the page holds the text of a real record. It is bad usage all the same,
        // as a single record is named, but deleting the page would destroy the user's input.
        const std::string earlier = c.fPageIsARecord ? ReadText(record + L"\\record.json") : "an earlier page";
        // Written again for every case, since all of them share one out folder and the run before
        // may have removed the page.
        ASSERT_TRUE(WriteFileBytes(page, Bytes(earlier)));
        const TourResult result = RunTour(c.args);
        EXPECT_EQ(result.dwExitCode, 2u) << result.err;
        EXPECT_NE(result.err.find("tarnwell-tour: "), std::string::npos) << result.err;
        EXPECT_EQ(Exists(page), c.fPageIsARecord);
        if (c.fPageIsARecord) {
            // Still being there is not enough: the text must also be unchanged.
            EXPECT_EQ(ReadText(page), earlier);
        }
    }
}

// The JUnit file of an earlier comparison goes with its page on bad usage too.
TEST_F(RecordComparison, BadUsageOfCompareRemovesTheEarlierJUnitFile)
{
    TestFolder folder;
    const std::wstring out = folder.File(L"out");
    const std::wstring junit = folder.File(L"results.xml");
    const std::wstring& record = g_tourPaths.record;
    // A record against itself agrees, which gives an exit code of 0 and a JUnit file to be removed
    // later.
    const TourResult agreed = RunTour({L"/compare:" + record + L"," + record, L"/out:" + out, L"/junit:" + junit});
    ASSERT_EQ(agreed.dwExitCode, 0u) << agreed.err;
    // Without this the final check could pass merely because the file was never written.
    ASSERT_TRUE(Exists(junit));
    const TourResult bad = RunTour({L"/compare:" + record, L"/out:" + out, L"/junit:" + junit});
    EXPECT_EQ(bad.dwExitCode, 2u) << bad.err;
    EXPECT_FALSE(Exists(junit));
    EXPECT_FALSE(Exists(out + L"\\compare.html"));
}

TEST_F(RecordComparison, AProgramThatIsAFolderIsBadUsage)
{
    TestFolder folder;
    const std::wstring out = folder.File(L"out");
    // The test's own folder serves as the program: the path exists, so it is refused for being a
    // folder and not for being absent.
    const TourResult result = RunTour({L"/exe:" + folder.Path(), L"/out:" + out});
    EXPECT_EQ(result.dwExitCode, 2u) << result.out << result.err;
    EXPECT_NE(result.err.find(Narrow(folder.Path()) + " is a folder, not a program"), std::string::npos) << result.err;
    EXPECT_FALSE(Exists(out));
}

}  // namespace
