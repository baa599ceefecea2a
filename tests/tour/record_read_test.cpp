// Loading a record: by file or folder, and every way a file can fail to be a record of this
// format, each named in the message with the file.
#include <gtest/gtest.h>

#include <functional>

#include "common/test_files.h"
#include "common/text.h"
#include "record_fixture.h"
#include "text_file.h"
#include "tour/record/record_limits.h"
#include "tour/record/record_read.h"

namespace {

using nlohmann::json;

// Format 2, each configuration with its environment.
json MakeRecordWithEnvironments(int cConfigurations, int cSteps)
{
    // MakeRecord gives format 1, so the number is raised here along with the environments added
    // below.
    json record = MakeRecord(cConfigurations, cSteps);
    record["format"] = 2;
    for (json& configuration : record["configurations"])
        configuration["environment"] = SampleEnvironment();
    return record;
}

// A record can be named by its file, by its folder, or by its folder with a backslash at the end.
// All three must give the same path, with no doubled backslash, because RecordFolder takes the
// picture folder from it.
TEST(RecordRead, LoadsFromTheFileOrItsFolder)
{
    TestFolder folder;
    ASSERT_TRUE(SaveRecord(MakeRecord(2, 3), folder.Path()));
    for (const std::wstring& arg : {folder.File(L"record.json"), folder.Path(), folder.Path() + L"\\"}) {
        json record;
        std::wstring path, error;
        ASSERT_TRUE(LoadRecord(arg, &record, &path, &error)) << Narrow(error);
        EXPECT_EQ(path, folder.File(L"record.json"));
        EXPECT_EQ(record["configurations"].size(), 2u);
        EXPECT_EQ(RecordFolder(path), folder.Path());
    }
}

TEST(RecordRead, TakesBothFormatsWithOrWithoutTheIdentities)
{
    // The identities are the hash and architecture of the program and the whole tour object. One
    // record has them filled in for the program and null for the tour, the other two leave them
    // out.
    json withIdentities = MakeRecord(1, 1);
    withIdentities["format"] = 2;
    withIdentities["program"]["sha256"] = std::string(64, 'a');
    withIdentities["program"]["architecture"] = "i686";
    withIdentities["tour"] = {{"file", "tarnwell-tour.exe"}, {"size", 9}, {"sha256", nullptr}, {"architecture", nullptr}};
    json formatTwoBare = MakeRecord(1, 1);
    formatTwoBare["format"] = 2;
    for (const json& record : {MakeRecord(1, 1), withIdentities, formatTwoBare}) {
        // A new folder for each record, so that no record.json or picture of the one before is
        // there.
        TestFolder folder;
        ASSERT_TRUE(SaveRecord(record, folder.Path()));
        json loaded;
        std::wstring path, error;
        EXPECT_TRUE(LoadRecord(folder.Path(), &loaded, &path, &error)) << Narrow(error);
        // The whole record is compared, so a field that the loader added, dropped or filled with a
        // default would fail here.
        EXPECT_EQ(loaded, record);
    }
}

// Each case's change to the record, saved and read back: the record read is the record written.
using RecordChange = std::pair<const char*, std::function<void(json&)>>;
// The cases share one folder. Each save overwrites record.json, while SaveRecord leaves the
// pictures from the first case in place; that is fine as long as a change does not touch a step's
// key or its pixels.
void ExpectEachReadBackAsWritten(const json& start, const std::vector<RecordChange>& cases)
{
    TestFolder folder;
    for (const auto& c : cases) {
        // A new copy of the start for each case, so that changes do not add up from one to the
        // next.
        json written = start;
        c.second(written);
        // A save that fails ends the whole run, since the file read next would be that of the case
        // before. A record that is read wrongly is only noted, and the other cases still run.
        ASSERT_TRUE(SaveRecord(written, folder.Path())) << c.first;
        json record;
        std::wstring path, error;
        EXPECT_TRUE(LoadRecord(folder.Path(), &record, &path, &error)) << c.first << ": " << Narrow(error);
        EXPECT_EQ(record, written) << c.first;
    }
}

// Format 1 has no environment; format 2 gives null for what the platform did not answer. A
// font asked for by character height has a negative height.
TEST(RecordRead, AnEnvironmentAbsentNullOrPartlyUnknownIsRead)
{
    // items() hands out references to the values, so the keys stay and only the values become
    // null. That includes screen and listViewFont, which are objects in the sample and must be
    // allowed to be null as a whole.
    json fullyNull = SampleEnvironment();
    for (auto& field : fullyNull.items())
        field.value() = nullptr;
    // The second case holds fullyNull by reference, which is fine because the cases are used up
    // before this test returns. Index 1 in the last case needs the two configurations asked for
    // below.
    const std::vector<RecordChange> cases = {
        {"format 1 without environments",
         [](json& r) {
             r["format"] = 1;
             for (json& c : r["configurations"])
                 c.erase("environment");
         }},
        {"every field null", [&fullyNull](json& r) { r["configurations"][0]["environment"] = fullyNull; }},
        {"environment null", [](json& r) { r["configurations"][0]["environment"] = nullptr; }},
        {"cell height asked for", [](json& r) {
             // The positive counterpart of the sample's -11: Windows takes a positive font height
             // as that of the character cell. Both signs have to pass, so the field is checked as
             // an integer and not as a whole number.
             r["configurations"][1]["environment"]["listViewFont"]["requestedHeight"] = 13;
         }},
    };
    ExpectEachReadBackAsWritten(MakeRecordWithEnvironments(2, 2), cases);
}

// Format 3: where the control drew content on each picture, and what changed since the step
// before; 8 x 6 pictures.
json MakeRecordWithRegions(int cConfigurations, int cSteps)
{
    // Starts from format 2 and adds the two picture fields of format 3, so the environments are
    // there as well.
    json record = MakeRecordWithEnvironments(cConfigurations, cSteps);
    record["format"] = 3;
    for (json& configuration : record["configurations"]) {
        for (json& step : configuration["steps"]) {
            // Right and bottom are one past the last pixel: the label ends at 8 and 6, the size of
            // the picture itself, and is still inside. The three do not overlap and leave columns
            // 0 and 1 of rows 4 and 5 uncovered, so a picture need not be covered completely.
            step["picture"]["regions"] = {{{"kind", "header"}, {"left", 0}, {"top", 0}, {"right", 8}, {"bottom", 2}},
                                          {{"kind", "icon"}, {"left", 0}, {"top", 2}, {"right", 2}, {"bottom", 4}},
                                          {{"kind", "label"}, {"left", 2}, {"top", 2}, {"right", 8}, {"bottom", 6}}};
            // Two columns by five rows, 10 pixels, that touch all three regions. The broken cases
            // below lean on these numbers: setting left to 3 makes it equal to right and leaves
            // nothing.
            step["picture"]["changed"] = {{"left", 1}, {"top", 1}, {"right", 3}, {"bottom", 6}};
        }
    }
    return record;
}

// Formats 1 and 2 know no regions; format 3 gives them, or null where the control did not tell,
// and null for a picture that is the same as the step before.
TEST(RecordRead, RegionsAndTheChangedPartAreReadWhereTheFormatHasThem)
{
    // Each change starts from a valid format 3 record with two configurations of two steps, so
    // StepOf can reach indexes 0 and 1. Null and an empty array are separate answers for regions,
    // and both must come back as they were written.
    const std::vector<RecordChange> cases = {
        {"format 2 without them", [](json& r) {
             // Both fields are taken out as well as the number lowered, so the record is one that
             // format 2 knows by itself.
             r["format"] = 2;
             for (json& c : r["configurations"])
                 for (json& step : c["steps"])
                     step["picture"].erase("regions"), step["picture"].erase("changed");
         }},
        {"format 3 with them", [](json&) {}},
        {"regions unknown, nothing changed", [](json& r) {
             StepOf(r, 0, 1)["picture"]["regions"] = nullptr;
             StepOf(r, 0, 1)["picture"]["changed"] = nullptr;
         }},
        {"no regions at all", [](json& r) { StepOf(r, 1, 0)["picture"]["regions"] = json::array(); }},
        {"as many regions as a picture may have", [](json& r) {
             json& regions = StepOf(r, 1, 1)["picture"]["regions"];
             // Grows the list from 3 to exactly c_cRegionsMax, the largest count that is still
             // read. The added ones are copies of the icon, so equal regions are accepted too.
             while (regions.size() < tour::c_cRegionsMax)
                 regions.push_back(regions[1]);
         }},
        {"the whole picture", [](json& r) {
             // The largest changed part an 8 x 6 picture can have: right and bottom equal the
             // width and height.
             StepOf(r, 1, 1)["picture"]["changed"] = {{"left", 0}, {"top", 0}, {"right", 8}, {"bottom", 6}};
         }},
    };
    ExpectEachReadBackAsWritten(MakeRecordWithRegions(2, 2), cases);
}

// The record writes picture paths with forward slashes and PicturePath turns them into
// backslashes, leaving the space alone. RecordFolder accepts either kind of slash and keeps the
// ones it was given. A bare file name has no folder part and gives ".", the current folder.
TEST(RecordRead, PicturePathsGoUnderTheRecordsFolder)
{
    EXPECT_EQ(PicturePath(L"C:\\tour", "pictures/a b.png"), L"C:\\tour\\pictures\\a b.png");
    EXPECT_EQ(RecordFolder(L"Z:/work/build/tour-run/record.json"), L"Z:/work/build/tour-run");
    EXPECT_EQ(RecordFolder(L"record.json"), L".");
}

// A record with one change that breaks it; what the message must say.
struct BadRecordCase {
    const char* pszName;
    // Gives the file's content as bytes and not as JSON, so that a case can also be empty, cut off
    // or no JSON at all. It is called when the case is run, not when the list is built.
    std::function<std::string()> bytes;
    // A part of the message is enough, and the test adds the file name itself. Where it begins
    // with configurations[...], the full place in the record is checked; otherwise only its end.
    const char* pszWhy;
};

// The start is a valid format 2 record, two configurations of two steps each, so the change is the
// only thing wrong with it. Only the text is made and no picture is written, so the refusal has to
// come from the JSON alone.
std::string WithChange(const std::function<void(json&)>& change)
{
    json record = MakeRecordWithEnvironments(2, 2);
    change(record);
    return record.dump();
}

// The counterpart for format 3. The change is given just the last step's picture, which is why the
// messages place the fault at configurations[1].steps[1].picture.
std::string WithRegionsChanged(const std::function<void(json& picture)>& change)
{
    json record = MakeRecordWithRegions(2, 2);
    change(StepOf(record, 1, 1)["picture"]);
    return record.dump();
}

// Built at the first call and kept for the rest of the run, so the reference handed out stays
// valid.
const std::vector<BadRecordCase>& BadRecordCases()
{
    // In the bad UTF-8 case, C3 opens a two-byte character and 28 cannot be its second byte. Step
    // keys need to be unique only within their configuration: every sample has "start" in both.
    // For regions, a negative or fractional edge fails as a number before any bounds are compared.
    // Right at 9 is past the width 8, right at 0 equals left and bottom at 1 lies above top at 2,
    // so the last two hold no pixel.
    static const std::vector<BadRecordCase> cases = {
        {"empty file", [] { return std::string(); }, "not valid JSON"},
        {"truncated", [] { const std::string t = MakeRecord(2, 2).dump(); return t.substr(0, t.size() / 2); },
         "not valid JSON"},
        {"not JSON", [] { return std::string("<html><body>tour</body></html>"); }, "not valid JSON"},
        {"bad UTF-8 in a text", [] { return std::string("{\"format\":1,\"x\":\"\xC3\x28\"}"); }, "not valid JSON"},
        {"an array", [] { return std::string("[1,2]"); }, "no format number"},
        {"no format", [] { return WithChange([](json& r) { r.erase("format"); }); }, "no format number"},
        {"format 4", [] { return WithChange([](json& r) { r["format"] = 4; }); }, "format 4; this program reads formats 1 to 3"},
        {"format 0", [] { return WithChange([](json& r) { r["format"] = 0; }); }, "format 0;"},
        {"format as text", [] { return WithChange([](json& r) { r["format"] = "1"; }); }, "format \"1\""},
        {"format 1.5", [] { return WithChange([](json& r) { r["format"] = 1.5; }); }, "format 1.5"},
        {"no configurations", [] { return WithChange([](json& r) { r.erase("configurations"); }); },
         "configurations is missing"},
        {"program size negative", [] { return WithChange([](json& r) { r["program"]["size"] = -1; }); },
         "program.size is not a whole number"},
        {"program hash a number", [] { return WithChange([](json& r) { r["program"]["sha256"] = 7; }); },
         "program.sha256 is not a string or null"},
        {"tour not an object", [] { return WithChange([](json& r) { r["tour"] = "tarnwell-tour.exe"; }); },
         "tour is not an object"},
        {"tour without a file", [] { return WithChange([](json& r) { r["tour"] = {{"size", 1}}; }); },
         "tour.file is missing"},
        {"tour architecture an array",
         [] { return WithChange([](json& r) { r["tour"] = {{"file", "t.exe"}, {"size", 1}, {"architecture", {1}}}; }); },
         "tour.architecture is not a string or null"},
        {"tour version a number",
         [] { return WithChange([](json& r) { r["tour"] = {{"file", "t.exe"}, {"size", nullptr}, {"version", 2}}; }); },
         "tour.version is not a string"},
        {"wine a number", [] { return WithChange([](json& r) { r["platform"]["wine"] = 8; }); },
         "platform.wine is not a string or null"},
        {"configuration keys twice",
         [] { return WithChange([](json& r) { r["configurations"][1]["key"] = "one"; }); },
         "configurations[1].key \"one\" is not unique"},
        {"configuration problem a number",
         [] { return WithChange([](json& r) { r["configurations"][1]["problem"] = 7; }); },
         "configurations[1].problem is not a string or null"},
        {"COMCTL32 path an object",
         [] { return WithChange([](json& r) { r["configurations"][0]["comctl32_path"] = json::object(); }); },
         "configurations[0].comctl32_path is not a string or null"},
        {"step keys twice", [] { return WithChange([](json& r) { StepOf(r, 1, 1)["key"] = "start"; }); },
         "configurations[1].steps[1].key \"start\" is not unique"},
        {"empty step key", [] { return WithChange([](json& r) { StepOf(r, 0, 1)["key"] = ""; }); },
         "configurations[0].steps[1].key is empty"},
        {"box text a number", [] { return WithChange([](json& r) { StepOf(r, 0, 1)["boxes"][0]["text"] = 7; }); },
         "configurations[0].steps[1].boxes[0].text is not a string"},
        {"no problem field", [] { return WithChange([](json& r) { StepOf(r, 0, 0).erase("problem"); }); },
         "configurations[0].steps[0].problem is missing"},
        {"picture outside the folder",
         [] { return WithChange([](json& r) { StepOf(r, 0, 0)["picture"]["file"] = "../secret.png"; }); },
         "inside the record's folder"},
        {"picture at an absolute path",
         [] { return WithChange([](json& r) { StepOf(r, 0, 0)["picture"]["file"] = "C:/tour/a.png"; }); },
         "inside the record's folder"},
        {"picture with backslashes",
         [] { return WithChange([](json& r) { StepOf(r, 0, 0)["picture"]["file"] = "pictures\\a.png"; }); },
         "inside the record's folder"},
        {"picture without pixels", [] { return WithChange([](json& r) { StepOf(r, 1, 0)["picture"]["width"] = 0; }); },
         "configurations[1].steps[0].picture has no pixels"},
        {"environment an array",
         [] { return WithChange([](json& r) { r["configurations"][1]["environment"] = json::array(); }); },
         "configurations[1].environment is not an object or null"},
        {"font smoothing as text",
         [] { return WithChange([](json& r) { r["configurations"][0]["environment"]["fontSmoothing"] = "on"; }); },
         "configurations[0].environment.fontSmoothing is not true, false or null"},
        {"smoothing type a fraction",
         [] { return WithChange([](json& r) { r["configurations"][0]["environment"]["fontSmoothingType"] = 1.5; }); },
         "environment.fontSmoothingType is not an integer or null"},
        {"negative DPI",
         [] { return WithChange([](json& r) { r["configurations"][0]["environment"]["dpiY"] = -96; }); },
         "environment.dpiY is not a whole number or null"},
        {"visual styles a number",
         [] { return WithChange([](json& r) { r["configurations"][0]["environment"]["visualStyles"] = 1; }); },
         "environment.visualStyles is not true, false or null"},
        {"screen without height",
         [] { return WithChange([](json& r) { r["configurations"][0]["environment"]["screen"].erase("height"); }); },
         "environment.screen.height is missing"},
        {"font face a number",
         [] { return WithChange([](json& r) { r["configurations"][1]["environment"]["listViewFont"]["face"] = 7; }); },
         "configurations[1].environment.listViewFont.face is not a string"},
        {"font asked for with a fractional height",
         [] {
             // The height may be negative but not fractional, so the message says integer, where
             // dpiY, which may not be negative, says whole number.
             return WithChange(
                 [](json& r) { r["configurations"][1]["environment"]["listViewFont"]["requestedHeight"] = -10.5; });
         },
         "environment.listViewFont.requestedHeight is not an integer"},
        {"picture without hash", [] { return WithChange([](json& r) { StepOf(r, 1, 0)["picture"].erase("hash"); }); },
         "configurations[1].steps[0].picture.hash is missing"},
        {"format 3 without regions", [] { return WithRegionsChanged([](json& p) { p.erase("regions"); }); },
         "configurations[1].steps[1].picture.regions is missing"},
        {"format 3 without the changed part", [] { return WithRegionsChanged([](json& p) { p.erase("changed"); }); },
         "configurations[1].steps[1].picture.changed is missing"},
        {"regions an object", [] { return WithRegionsChanged([](json& p) { p["regions"] = json::object(); }); },
         "picture.regions is not an array or null"},
        {"a region a number", [] { return WithRegionsChanged([](json& p) { p["regions"][2] = 7; }); },
         "picture.regions[2] is not an object"},
        {"a region of another kind",
         [] { return WithRegionsChanged([](json& p) { p["regions"][1]["kind"] = "background"; }); },
         "picture.regions[1].kind \"background\" is not header, icon or label"},
        {"a region without a kind", [] { return WithRegionsChanged([](json& p) { p["regions"][0].erase("kind"); }); },
         "picture.regions[0].kind is missing"},
        {"a region without its bottom",
         [] { return WithRegionsChanged([](json& p) { p["regions"][0].erase("bottom"); }); },
         "picture.regions[0].bottom is missing"},
        {"a region left of the picture", [] { return WithRegionsChanged([](json& p) { p["regions"][1]["left"] = -1; }); },
         "picture.regions[1].left is not a whole number"},
        {"a region at a fraction", [] { return WithRegionsChanged([](json& p) { p["regions"][1]["top"] = 0.5; }); },
         "picture.regions[1].top is not a whole number"},
        {"a region past the right edge",
         [] { return WithRegionsChanged([](json& p) { p["regions"][2]["right"] = 9; }); },
         "configurations[1].steps[1].picture.regions[2] reaches past the picture's 8 x 6 pixels"},
        {"a region past the bottom", [] { return WithRegionsChanged([](json& p) { p["regions"][2]["bottom"] = 7; }); },
         "picture.regions[2] reaches past the picture's 8 x 6 pixels"},
        {"a region without pixels", [] { return WithRegionsChanged([](json& p) { p["regions"][1]["right"] = 0; }); },
         "picture.regions[1] holds no pixel"},
        {"a region upside down", [] { return WithRegionsChanged([](json& p) { p["regions"][1]["bottom"] = 1; }); },
         "picture.regions[1] holds no pixel"},
        {"one region too many",
         [] {
             return WithRegionsChanged([](json& p) {
                 // The comparison is <= so that the loop goes one past the limit: it starts with 3
                 // regions and stops at 257. With < it would stop at 256, which is still read.
                 while (p["regions"].size() <= tour::c_cRegionsMax)
                     p["regions"].push_back(p["regions"][0]);
             });
         },
         "picture.regions has 257 entries; a record holds at most 256"},
        {"the changed part an array", [] { return WithRegionsChanged([](json& p) { p["changed"] = json::array(); }); },
         "picture.changed is not an object or null"},
        {"the changed part past the picture",
         [] { return WithRegionsChanged([](json& p) { p["changed"]["bottom"] = 4097; }); },
         "picture.changed reaches past the picture's 8 x 6 pixels"},
        {"the changed part without pixels",
         [] { return WithRegionsChanged([](json& p) { p["changed"]["left"] = 3; }); },
         "picture.changed holds no pixel"},
        {"format 2 with a region past the picture",
         [] {
             // Built by hand because WithRegionsChanged passes on only the picture, and here the
             // format number has to change too. Format 2 does not ask for regions, but those that
             // are there are still checked: 100 is past the width of 8.
             json record = MakeRecordWithRegions(1, 1);
             record["format"] = 2;
             StepOf(record, 0, 0)["picture"]["regions"][0]["right"] = 100;
             return record.dump();
         },
         "configurations[0].steps[0].picture.regions[0] reaches past"},
    };
    return cases;
}

// A refusal must do three things: return false, say which file and why, and leave the caller's
// record and path as they were. The checks do not stop the loop, so one run shows all the cases
// that fail.
TEST(RecordRead, EachBrokenRecordIsRefusedWithTheFileNamed)
{
    TestFolder folder;
    for (const BadRecordCase& c : BadRecordCases()) {
        // Each case overwrites the same record.json. An empty path from Write means that the file
        // was not written, and the case would then test the wrong content.
        const std::wstring file = folder.Write(L"record.json", Bytes(c.bytes()));
        ASSERT_FALSE(file.empty());
        // Marks that no load could produce, since a record is an object and a path ends in a file
        // name. If the loader filled either one before it had finished checking, the comparison at
        // the end would show it.
        json record = "untouched";
        std::wstring path = L"untouched", error;
        EXPECT_FALSE(LoadRecord(file, &record, &path, &error)) << c.pszName;
        const std::string message = Narrow(error);
        EXPECT_NE(message.find(Narrow(file)), std::string::npos) << c.pszName << ": " << message;
        // The place and reason are searched for separately from the file name, so the wording
        // between them is free to change.
        EXPECT_NE(message.find(c.pszWhy), std::string::npos) << c.pszName << ": " << message;
        EXPECT_EQ(record, "untouched") << c.pszName;
        EXPECT_EQ(path, L"untouched") << c.pszName;
    }
}

// Here the whole message is compared, not a part of it. A file that is missing is named as it was
// given, while for a folder the message names the record.json that was looked for inside it.
TEST(RecordRead, AMissingFileOrAFolderWithoutARecordIsNamed)
{
    TestFolder folder;
    json record;
    std::wstring path, error;
    EXPECT_FALSE(LoadRecord(folder.File(L"nothing.json"), &record, &path, &error));
    EXPECT_EQ(error, folder.File(L"nothing.json") + L": no such file");
    // The folder itself exists but nothing was written into it, so this fails on the missing
    // record.json and not on the folder.
    EXPECT_FALSE(LoadRecord(folder.Path(), &record, &path, &error));
    EXPECT_EQ(error, folder.File(L"record.json") + L": no such file");
}

}  // namespace
