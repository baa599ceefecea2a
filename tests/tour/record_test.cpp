// The record of the tour_run entry: complete, its pictures true to the list view, and its
// answers those the end-to-end cases expect of Wine's control, which hands out no IListView,
// so that every configuration answers as the message road does.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <map>

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "driver/driver.h"
#include "driver/texts.h"
#include "reference_sha256.h"
#include "res/resource.h"
#include "text_file.h"
#include "tour/record/file_identity.h"
#include "tour/run/platform_info.h"
#include "tour/record/png.h"
#include "tour/record/record_format.h"
#include "tour/record/record_read.h"
#include "tour/run/steps.h"
#include "tour/suite.h"
#include "tour/record/version.h"

namespace {

using nlohmann::json;

// The record is read once for the whole suite and shared by its tests. SetUp runs before each of
// them, and its fatal failure keeps the test body from running, so the bodies may index the record
// as an object without checking again.
class TourRecord : public testing::Test {
protected:
    static void SetUpTestSuite() { s_record = tour_test::TheRecord(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_record.is_object()) << "no readable record.json in " << Narrow(tour_test::RecordFolder());
    }
    // Not const, so indexing it with an absent key adds a null there, which then fails the
    // comparison.
    static json s_record;
};

json TourRecord::s_record;

// The steps as the tour plans them; the files' paths differ from run to run.
std::vector<tour::Step> PlannedSteps()
{
    // Both placeholders begin with a brace; the check of the typed entries relies on that to tell
    // a path from a fixed text.
    return tour::TourSteps({L"{bitmap}", L"{watermark}"});
}

// Wine answers every field; the session's own settings are those of the first configuration,
// and the list view's font is one that draws (a face and a height).
void ExpectEnvironmentAnswered(const json& environment, const json& first)
{
    // A fatal failure here leaves only this function; the calling test goes on with the
    // configuration's steps.
    ASSERT_TRUE(environment.is_object());
    // The first configuration is later compared with itself, which proves nothing, so this check
    // for null is the one that counts there.
    for (const char* pszField : {"fontSmoothing", "fontSmoothingType", "dpiX", "dpiY", "colourDepth", "screen",
                                 "visualStyles", "listViewFont"})
        EXPECT_FALSE(environment[pszField].is_null()) << pszField;
    // visualStyles and listViewFont are missing from this list, so they may differ between
    // configurations without failing the test.
    for (const char* pszField : {"fontSmoothing", "fontSmoothingType", "dpiX", "dpiY", "colourDepth", "screen"})
        EXPECT_EQ(environment[pszField], first[pszField]) << pszField;
    // The tour ran on a display like this test's.
    EXPECT_EQ(environment["screen"], (json{{"width", GetSystemMetrics(SM_CXSCREEN)}, {"height", GetSystemMetrics(SM_CYSCREEN)}}));
    const json& font = environment["listViewFont"];
    ASSERT_TRUE(font.is_object());
    EXPECT_NE(font["face"], "");
    EXPECT_GT(font["height"].get<int>(), 0);
}

// Walks the plan and the record side by side with shared indexes. That is why the counts are
// asserted before each loop, while single values are only expected and one run can report several
// differences.
TEST_F(TourRecord, HoldsEveryConfigurationAndStepInOrder)
{
    EXPECT_EQ(tour::c_nRecordFormat, s_record["format"]);
    // Taken in the same prefix as this test: the same Windows and Wine.
    EXPECT_EQ(tour::WindowsVersion(), s_record["platform"]["windows"]);
    EXPECT_EQ(tour::WineVersion(), s_record["platform"]["wine"]);
    // The size is asked of the file system directly, apart from FileIdentity, which is compared as
    // a whole object below. Only the low 32 bits are used, enough for a program under 4 GB.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExW(tour_test::ProgramPath().c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ("tarnwell.exe", s_record["program"]["file"]);
    EXPECT_EQ(data.nFileSizeLow, s_record["program"]["size"]);
    // The program and the tour are built by one preset, for the machine this test is built for.
    EXPECT_EQ(FileIdentity(tour_test::ProgramPath()), s_record["program"]);
    // The pointer size tells this test's own build: 8 bytes means x86_64, 4 means i686.
    const char* const pszMachine = sizeof(void*) == 8 ? "x86_64" : "i686";
    EXPECT_EQ(pszMachine, s_record["program"]["architecture"]);
    EXPECT_EQ("tarnwell-tour.exe", s_record["tour"]["file"]);
    EXPECT_EQ(pszMachine, s_record["tour"]["architecture"]);
    // A SHA-256 digest has 32 bytes, written as two hex digits each.
    EXPECT_EQ(64u, s_record["tour"]["sha256"].get<std::string>().size());
    EXPECT_EQ(tour::TourVersion(), s_record["tour"]["version"]);

    const std::vector<tour::Step> planned = PlannedSteps();
    const std::vector<tour::Configuration>& configurations = tour::Configurations();
    const json& recorded = s_record["configurations"];
    ASSERT_EQ(configurations.size(), recorded.size());
    for (size_t c = 0; c < configurations.size(); ++c) {
        const json& configuration = recorded[c];
        SCOPED_TRACE(configurations[c].pszKey);
        EXPECT_EQ(configurations[c].pszKey, configuration["key"]);
        EXPECT_EQ(configurations[c].pszTitle, configuration["title"]);
        EXPECT_TRUE(configuration["problem"].is_null()) << configuration["problem"];
        // The version was read from the module the program loaded.
        ASSERT_TRUE(configuration["comctl32"].is_string());
        ASSERT_TRUE(configuration["comctl32_path"].is_string());
        EXPECT_EQ(tour::FileVersion(Widen(configuration["comctl32_path"].get<std::string>())),
                  configuration["comctl32"]);
        ExpectEnvironmentAnswered(configuration["environment"], recorded[0]["environment"]);
        const json& steps = configuration["steps"];
        ASSERT_EQ(planned.size(), steps.size());
        for (size_t s = 0; s < planned.size(); ++s) {
            const tour::Step& step = planned[s];
            const json& got = steps[s];
            SCOPED_TRACE(step.key);
            EXPECT_EQ(step.key, got["key"]);
            EXPECT_TRUE(got["problem"].is_null()) << got["problem"];
            // Flattens the step's actions into one list of commands and one of entries, each in
            // plan order. An action that is a command and one that fills in two controls give one
            // command and two entries.
            std::vector<unsigned> commands;
            std::vector<std::pair<int, std::string>> entries;
            for (const tour::Action& action : step.actions) {
                if (action.kind == tour::Action::Kind::Command)
                    commands.push_back(action.id);
                // Entries are taken from every action, whatever its kind. A check box has no text
                // to compare, so the word "checked" stands in for it, as it does for the recorded
                // entry below.
                for (const tour::Entry& entry : action.entries)
                    entries.push_back({entry.idControl, entry.fCheck ? "checked" : Narrow(entry.text)});
            }
            ASSERT_EQ(commands.size(), got["commands"].size());
            for (size_t i = 0; i < commands.size(); ++i) {
                EXPECT_EQ(commands[i], got["commands"][i]["id"]);
                EXPECT_EQ(tour::MenuPath(commands[i]), got["commands"][i]["menu"]);
            }
            ASSERT_EQ(entries.size(), got["entries"].size());
            for (size_t i = 0; i < entries.size(); ++i) {
                const json& entry = got["entries"][i];
                EXPECT_EQ(entries[i].first, entry["control"]);
                const std::string typed = entry.contains("checked") ? "checked" : entry["text"].get<std::string>();
                // A planned text starting with a brace is a placeholder for a path that differs
                // from run to run, so the recorded text need only contain ".bmp". An empty planned
                // text is compared exactly, since index 0 of an empty string yields the null
                // character.
                if (entries[i].second[0] != '{')
                    EXPECT_EQ(entries[i].second, typed);
                else
                    EXPECT_NE(std::string::npos, typed.find(".bmp")) << typed;
            }
        }
    }
}

// The list view's client size in a program started as each configuration starts it; the
// interface road shows a warning box first.
SIZE ListViewClientSize(const std::vector<std::wstring>& options)
{
    e2e::Program program;
    std::string error;
    // Stays 0 by 0 if the program does not start or no list view is found in time; the caller
    // asserts a width above 0.
    SIZE size = {};
    if (!program.Start(tour_test::ProgramPath(), options, &error))
        return size;
    // The deadline covers the whole wait, message boxes included, while each single wait is kept
    // short so that the deadline is looked at again.
    for (ULONGLONG deadline = GetTickCount64() + e2e::c_msWindowTimeout; GetTickCount64() < deadline;) {
        if (HWND hwndBox = program.WaitForFirstWindow(1000)) {
            if (e2e::IsMessageBox(hwndBox)) {
                // After the box is answered the loop goes round again, because the window wanted
                // is the one that follows it.
                e2e::ClickButton(hwndBox, IDOK);
                program.WaitForWindowGone(hwndBox, 5000);
                continue;
            }
            HWND hwndListView = FindWindowExW(hwndBox, nullptr, WC_LISTVIEWW, nullptr);
            RECT rc = {};
            // A client rectangle starts at (0, 0), so its right and bottom are the width and
            // height.
            if (hwndListView && GetClientRect(hwndListView, &rc))
                size = {rc.right, rc.bottom};
            break;
        }
    }
    // Reached after a timeout too, so a program that was started is asked to close in either case.
    program.CloseMainWindow();
    program.WaitForExit(e2e::c_msExitTimeout, nullptr);
    return size;
}

TEST_F(TourRecord, EveryPictureDecodesAtTheListViewsClientSize)
{
    // What one picture file gave when read, a failed read included, so that every step naming the
    // file is checked against the same result.
    struct ReadPicture {
        bool fRead = false;
        int cx = 0;
        int cy = 0;
        std::string hash;
        std::string referenceHash;
    };
    // Declared outside the loop over configurations, so a picture shared between configurations is
    // also read just once.
    std::map<std::string, ReadPicture> files;
    const std::vector<tour::Configuration>& configurations = tour::Configurations();
    // Bounded by both counts, so a record with too few configurations is not indexed past its end;
    // the test of the order reports the difference.
    for (size_t c = 0; c < configurations.size() && c < s_record["configurations"].size(); ++c) {
        SCOPED_TRACE(configurations[c].pszKey);
        // Measured in a fresh program once per configuration, and every step's picture in that
        // configuration must have this size.
        const SIZE client = ListViewClientSize(configurations[c].options);
        ASSERT_GT(client.cx, 0);
        for (const json& step : s_record["configurations"][c]["steps"]) {
            SCOPED_TRACE(step["key"].get<std::string>());
            const json& picture = step["picture"];
            ASSERT_TRUE(picture.is_object());
            const std::string file = picture["file"];
            // The record names its pictures relative to its own folder and with forward slashes;
            // PicturePath joins the two.
            ASSERT_EQ(0u, file.find("pictures/"));
            EXPECT_EQ(std::string::npos, file.find('\\'));
            // Most steps share their picture with others: each file is read and hashed once.
            auto it = files.find(file);
            if (it == files.end()) {
                ReadPicture read;
                std::vector<uint32_t> pixels;
                read.fRead = ReadPng(PicturePath(tour_test::RecordFolder(), file), &read.cx, &read.cy, &pixels);
                read.hash = PixelHash(read.cx, read.cy, pixels);
                // By another route too, so that a fault in the tour's own hashing shows here.
                read.referenceHash = ReferencePixelHash(read.cx, read.cy, pixels);
                // Leaves the iterator on the new entry, so the line after the block serves a
                // cached and a fresh picture alike. A failed read is stored as well and reported
                // at each step that uses the file.
                it = files.emplace(file, read).first;
            }
            const ReadPicture& read = it->second;
            ASSERT_TRUE(read.fRead) << file;
            EXPECT_EQ(client.cx, read.cx);
            EXPECT_EQ(client.cy, read.cy);
            EXPECT_EQ(read.cx, picture["width"]);
            EXPECT_EQ(read.cy, picture["height"]);
            // Three values must agree: the hash in the record, the tour's own hash of the decoded
            // pixels and the one made by the other route.
            EXPECT_EQ(read.hash, picture["hash"]);
            EXPECT_EQ(read.referenceHash, picture["hash"]);
        }
    }
}

// The icon is held as the record spells it; the text is wide like the driver's constants and is
// narrowed for the comparison.
struct Box {
    const char* pszIcon;
    std::wstring text;
};

Box Info(const std::wstring& text)
{
    return {"information", text};
}

TEST_F(TourRecord, BoxesAreThoseTheEndToEndCasesExpect)
{
    using namespace e2e;
    // Every step not named here shows no box.
    const std::map<std::string, std::vector<Box>> expected = {
        {"bkcolor-get-start", {Info(BackgroundColourText(255, 255, 255))}},
        {"bkcolor-get", {Info(BackgroundColourText(255, 224, 160))}},
        {"bkcolor-clear", {Info(c_szNoBackgroundColour)}},
        {"image-get", {Info(c_szGetBkImageFalse)}},
        {"image-get-tiled-offset", {Info(c_szGetBkImageFalse)}},
        {"bitmap-null", {Info(c_szSetBkImageFalse)}},
        {"image-clear", {Info(c_szSetBkImageFalse)}},
        {"url-set", {Info(c_szSetBkImageFalse)}},
        {"image-get-url", {Info(c_szGetBkImageFalse)}},
        {"url-null", {Info(c_szSetBkImageFalse)}},
        {"watermark-set", {Info(c_szSetBkImageFalse)}},
        {"watermark-get", {Info(c_szGetBkImageFalse)}},
        {"watermark-clear", {Info(c_szSetBkImageFalse)}},
        {"transparent-set", {Info(c_szNoBackgroundColour)}},
        {"column-get-none", {Info(c_szNoColumnSelected)}},
        {"column-click", {Info(SelectedColumnText(1))}},
        {"sortcolor-set", {Info(c_szSetSortColorFalse)}},
        {"sortcolor-get", {Info(c_szDefaultColumnColour)}},
        {"sortcolor-clear", {Info(c_szSetSortColorFalse), Info(c_szDefaultColumnColour)}},
    };
    for (const json& configuration : s_record["configurations"]) {
        const std::string key = configuration["key"];
        SCOPED_TRACE(key);
        // The configuration's key alone decides whether the warning at the start is expected. The
        // map has no "start" entry, so the other configurations must start without a box.
        const bool fInterfaceRoad = key.find("-interface") != std::string::npos;
        for (const json& step : configuration["steps"]) {
            const std::string stepKey = step["key"];
            SCOPED_TRACE(stepKey);
            std::vector<Box> boxes;
            if (stepKey == "start" && fInterfaceRoad)
                boxes.push_back({"warning", c_szNoInterface});
            else if (expected.count(stepKey))
                boxes = expected.at(stepKey);
            // The count is fatal because the loop indexes both lists. A step absent from the map
            // must have recorded none, so an unexpected box fails here and the message prints it.
            ASSERT_EQ(boxes.size(), step["boxes"].size()) << step["boxes"];
            for (size_t i = 0; i < boxes.size(); ++i) {
                // Boxes are compared in the order they appeared: for sortcolor-clear the failed
                // call's box must come before the default colour's.
                EXPECT_EQ(boxes[i].pszIcon, step["boxes"][i]["icon"]);
                EXPECT_EQ(Narrow(boxes[i].text), step["boxes"][i]["text"]);
            }
        }
    }
}

}  // namespace
