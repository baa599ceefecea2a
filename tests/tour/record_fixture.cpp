/*
 * Builds tour records in memory and puts them on disk as record.json with the PNG files they name.
 * A step's pixels are not stored anywhere: PicturePixels works them out from the step's key, once
 * when MakeRecord fills in the hash and again when SaveRecord writes the file, so the two agree as
 * long as the key stays the same. ReplacePicture departs from this and puts other pixels, with
 * their size and hash, in a step's place. StepOf gives tests a reference through which they change
 * a record before it is saved.
 */
#include "record_fixture.h"

#include <windows.h>

#include "common/test_files.h"
#include "text_file.h"
#include "tour/record/png.h"
#include "tour/record/record_read.h"

namespace {

// SaveRecord writes pictures at this size, whatever width and height the record states. The
// regions in record_read_test.cpp are laid out for 8 x 6 as well.
constexpr int c_cx = 8;
constexpr int c_cy = 6;

// MakeRecord takes these in turn, so a fifth configuration would be "one" again, and LoadRecord
// refuses a key that is not unique.
const char* const c_rgConfigKeys[] = {"one", "two", "three", "four"};

}  // namespace

// Steps with the same key get the same pixels in every configuration: the "start" pictures of
// "one" and "two" are equal but lie in separate files.
std::vector<uint32_t> PicturePixels(const nlohmann::json& step)
{
    uint32_t colour = 2166136261u;  // FNV-1a of the key: each step its own colour
    for (char ch : step["key"].get<std::string>())
        colour = (colour ^ static_cast<unsigned char>(ch)) * 16777619u;
    // Only 24 bits are colour; PixelHash ignores the top byte. An empty key leaves the start value
    // 0x811C9DC5, which gives 0x1C9DC5.
    return std::vector<uint32_t>(c_cx * c_cy, colour & 0x00FFFFFF);
}

nlohmann::json SampleEnvironment()
{
    return {{"fontSmoothing", true},
            {"fontSmoothingType", 1},
            {"dpiX", 96},
            {"dpiY", 96},
            {"colourDepth", 24},
            {"screen", {{"width", 1280}, {"height", 1024}}},
            {"visualStyles", false},
            {"listViewFont", {{"requestedFace", "MS Shell Dlg"}, {"requestedHeight", -11}, {"face", "Tahoma"}, {"height", 13}}}};
}

nlohmann::json MakeRecord(int cConfigurations, int cSteps)
{
    nlohmann::json record = {{"format", 1},
                             {"platform", {{"windows", "6.1.7601"}, {"wine", "8.0"}}},
                             {"program", {{"file", "tarnwell.exe"}, {"size", 45568}}},
                             {"configurations", nlohmann::json::array()}};
    for (int iConfig = 0; iConfig < cConfigurations; ++iConfig) {
        const std::string key = c_rgConfigKeys[iConfig % 4];
        nlohmann::json configuration = {{"key", key},
                                        {"title", "configuration " + key},
                                        {"options", {"/manifest:on"}},
                                        {"comctl32", "6.0.2600.2982"},
                                        {"steps", nlohmann::json::array()}};
        for (int iStep = 0; iStep < cSteps; ++iStep) {
            const std::string stepKey = iStep == 0 ? "start" : "step-" + std::to_string(iStep);
            // The additional braces around commands and boxes make each an array holding one
            // object; tests reach the box as boxes[0].
            nlohmann::json step = {{"key", stepKey},
                                   {"title", "Step " + std::to_string(iStep)},
                                   {"commands", {{{"id", 1402}, {"menu", "Background, Color, Get"}}}},
                                   {"entries", nlohmann::json::array()},
                                   {"boxes", {{{"icon", "information"}, {"text", "Answer " + std::to_string(iStep)}}}},
                                   {"problem", nullptr}};
            // Added after the step is made because PicturePixels reads the step's key.
            step["picture"] = {{"file", "pictures/" + key + "-" + stepKey + ".png"},
                               {"width", c_cx},
                               {"height", c_cy},
                               {"hash", PixelHash(c_cx, c_cy, PicturePixels(step))}};
            configuration["steps"].push_back(step);
        }
        record["configurations"].push_back(configuration);
    }
    return record;
}

bool SaveRecord(const nlohmann::json& record, const std::wstring& folder)
{
    // The parent goes first, since CreateDirectoryW makes one level at a time. The results are not
    // looked at: a folder that exists already is no failure, so a test can save into the same
    // folder repeatedly.
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\pictures").c_str(), nullptr);
    for (const nlohmann::json& configuration : record["configurations"]) {
        for (const nlohmann::json& step : configuration["steps"]) {
            const nlohmann::json& picture = step["picture"];
            if (picture.is_null())
                continue;
            const std::wstring path = PicturePath(folder, picture["file"].get<std::string>());
            // A picture already on disk is kept, so the pixels ReplacePicture wrote survive a
            // later save.
            if (!Exists(path) && !WritePng(path, c_cx, c_cy, PicturePixels(step)))
                return false;
        }
    }
    const std::string text = record.dump(2);
    return WriteFileBytes(folder + L"\\record.json", Bytes(text));
}

bool ReplacePicture(nlohmann::json* pStep, const std::wstring& folder, int cx, int cy,
                    const std::vector<uint32_t>& pixels)
{
    // This changes the step in memory and the PNG. A record.json already on disk keeps the old
    // size and hash until SaveRecord is called again.
    nlohmann::json& picture = (*pStep)["picture"];
    picture["width"] = cx;
    picture["height"] = cy;
    picture["hash"] = PixelHash(cx, cy, pixels);
    return WritePng(PicturePath(folder, picture["file"].get<std::string>()), cx, cy, pixels);
}

// The indexes must exist: on a record that is not const, nlohmann's operator[] fills an array with
// nulls up to an index past its end instead of failing.
nlohmann::json& StepOf(nlohmann::json& record, int iConfiguration, int iStep)
{
    return record["configurations"][iConfiguration]["steps"][iStep];
}
