/*
 * Tours a program through each configuration and writes what it saw to record.json. RunTour checks
 * the program, prepares the folders and bitmaps, then gives each configuration its own
 * ConfigurationRunner: the "start" step launches the program, later steps act on it, and Finish
 * closes it. Step results are JSON objects filled in along the way and added to the record, which
 * is rewritten after each configuration. One picture store serves them all, so a picture that
 * recurs in another configuration is not written twice.
 */
#include "tour/run/runner.h"

#include <windows.h>

#include <cstdio>

#include "common/test_files.h"
#include "common/text.h"
#include "tour/record/file_identity.h"
#include "tour/record/record_format.h"
#include "tour/run/environment.h"
#include "tour/run/list_view_picture.h"
#include "tour/run/picture_store.h"
#include "tour/run/platform_info.h"
#include "tour/run/program_file.h"
#include "tour/run/program_session.h"
#include "tour/run/step_actions.h"
#include "tour/run/steps.h"
#include "tour/record/version.h"

namespace tour {

namespace {

using nlohmann::json;

constexpr wchar_t c_szPictures[] = L"pictures";

// Turns an empty string, which the helpers return for "unknown", into a JSON null.
json NullableText(const std::string& text)
{
    return text.empty() ? json(nullptr) : json(text);
}

// A picture that shows position, tiling and offsets at a glance: a checker with a red corner.
bool WriteTourBitmap(const std::wstring& path, int cx, int cy, bool fCorner)
{
    return WriteFileBytes(path, BitmapFileBytes(cx, cy, 24, [fCorner](int x, int y) {
        if (fCorner && x < 16 && y < 16)
            return RGB(255, 0, 0);
        // Squares of 16 pixels alternate by the parity of column plus row: (20, 5) is in square
        // 1+0, odd and light; (20, 20) is in 1+1, even and blue. The red corner replaces exactly
        // one blue square.
        return ((x / 16) + (y / 16)) % 2 == 0 ? RGB(40, 90, 160) : RGB(230, 230, 240);
    }));
}

// One configuration's program through the tour's steps: started, each step's actions and its
// picture, and its end.
class ConfigurationRunner {
public:
    ConfigurationRunner(CPictureStore* pPictures, const e2e::Program::BeforeResume& beforeResume)
        : m_session(beforeResume), m_picture(pPictures)
    {
    }

    bool StartProgram(const std::wstring& exe, const Configuration& config, json* pStep);
    void RunStep(const Step& step, json* pStep);
    // Closes the program as a user would; the problem text when it did not end well.
    std::string Finish() { return m_session.Finish(); }
    bool IsRunning() const { return m_session.IsRunning(); }
    // The COMCTL32 the program loaded; empty when it cannot be told.
    std::wstring Comctl32Path() const { return m_session.Comctl32Path(); }

private:
    CProgramSession m_session;
    // Belongs to one configuration, unlike the store it writes to, so a picture is not compared
    // with one from the configuration before.
    CListViewPicture m_picture;
};

bool ConfigurationRunner::StartProgram(const std::wstring& exe, const Configuration& config, json* pStep)
{
    std::string problem;
    if (!m_session.Start(exe, config.options, pStep, &problem)) {
        (*pStep)[field::c_szProblem] = problem;
        return false;
    }
    (*pStep)[field::c_szPicture] = m_picture.Take(m_session.Program(), &problem);
    if (!problem.empty())
        (*pStep)[field::c_szProblem] = problem;
    // A failed picture still counts as started: the program runs, and the caller goes on to read
    // its COMCTL32 path.
    return true;
}

void ConfigurationRunner::RunStep(const Step& step, json* pStep)
{
    std::string problem;
    for (const Action& action : step.actions) {
        // Recorded before the command runs, so the record also names a command that failed. Column
        // clicks leave no entry here.
        if (action.kind == Action::Kind::Command)
            (*pStep)[field::c_szCommands].push_back({{"id", action.id}, {"menu", MenuPath(action.id)}});
        const bool fDone = action.kind == Action::Kind::Command
                               ? RunCommand(&m_session, action, pStep, &problem)
                               : ClickColumn(&m_session, static_cast<int>(action.id), &problem);
        if (!fDone) {
            (*pStep)[field::c_szProblem] = problem;
            // Later actions of the step build on this one, so they are dropped. Recover closes
            // what was left open and may end the program.
            m_session.Recover();
            break;
        }
    }
    // Asked again after Recover: a failed step still gets its picture if the program survived, and
    // keeps the null one if it did not.
    if (m_session.IsRunning()) {
        std::string pictureProblem;
        (*pStep)[field::c_szPicture] = m_picture.Take(m_session.Program(), &pictureProblem);
        // A problem from an action takes precedence, being the earlier one; the picture's problem
        // is recorded only when the actions went well.
        if (problem.empty() && !pictureProblem.empty())
            (*pStep)[field::c_szProblem] = pictureProblem;
    }
}

json EmptyStep(const Step& step)
{
    // Sets each field in advance, so a step that fails or is not run has the same shape in the
    // record as one that succeeds.
    return {{field::c_szKey, step.key},           {field::c_szTitle, Narrow(step.title)},
            {field::c_szCommands, json::array()}, {field::c_szEntries, json::array()},
            {field::c_szBoxes, json::array()},    {field::c_szPicture, nullptr},
            {field::c_szProblem, nullptr}};
}

bool WriteRecord(const json& record, const std::wstring& path)
{
    const std::string text = record.dump(2) + "\n";
    // Written beside the target and then moved over it, so a write that fails halfway leaves the
    // previous record.json intact.
    const std::wstring partial = path + L".partial";
    if (!WriteFileBytes(partial, std::vector<BYTE>(text.begin(), text.end()))) {
        DeleteFileW(partial.c_str());
        return false;
    }
    return MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

// The tour's own file, for its identity in the record.
std::wstring ThisProgramPath()
{
    WCHAR szPath[MAX_PATH * 2];
    const DWORD cch = GetModuleFileNameW(nullptr, szPath, ARRAYSIZE(szPath));
    return cch == 0 || cch >= ARRAYSIZE(szPath) ? std::wstring() : std::wstring(szPath, cch);
}

// Pictures of an earlier run in the same folder would be taken for this run's.
void RemoveOldPictures(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE hFind = FindFirstFileW((folder + L"\\*.png").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(hFind, &found));
    FindClose(hFind);
}

}  // namespace

// Returns false only when the tour cannot be set up or its record cannot be written. Problems
// within steps are counted in cProblems and still give true, so callers must look at both.
bool RunTour(const std::wstring& exe, const std::wstring& outFolder, TourResult* pResult, std::wstring* pError,
             const e2e::Program::BeforeResume& beforeResume)
{
    *pError = WhyNoProgram(exe);
    if (!pError->empty())
        return false;
    const std::wstring pictures = outFolder + L"\\" + c_szPictures;
    // A folder left by an earlier run is fine. Only the last level is created, so outFolder itself
    // must exist.
    if (!CreateDirectoryW(pictures.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        *pError = L"cannot make the folder " + pictures;
        return false;
    }
    RemoveOldPictures(pictures);
    TestFolder inputs;
    StepFiles files = {inputs.File(L"tour-image.bmp"), inputs.File(L"tour-watermark.bmp")};
    if (!inputs.IsValid() || !WriteTourBitmap(files.bitmap, 96, 64, true) ||
        !WriteTourBitmap(files.watermark, 64, 64, false)) {
        *pError = L"cannot write the tour's bitmaps into the temp folder";
        return false;
    }
    const std::vector<Step> steps = TourSteps(files);
    const std::vector<Configuration>& configurations = Configurations();
    const std::string wine = WineVersion();
    json record = {{field::c_szFormat, c_nRecordFormat},
                   {field::c_szPlatform,
                    {{field::c_szWindows, WindowsVersion()}, {field::c_szWine, NullableText(wine)}}},
                   {field::c_szProgram, FileIdentity(exe)},
                   {field::c_szTour, FileIdentity(ThisProgramPath())},
                   {field::c_szConfigurations, json::array()}};
    record[field::c_szTour][field::c_szVersion] = TourVersion();
    CPictureStore pictureStore(pictures);
    // Progress is counted across configurations: 20 steps in 3 configurations run from 1 to 60.
    const size_t cTotal = steps.size() * configurations.size();
    size_t nDone = 0;
    int cProblems = 0;
    for (const Configuration& config : configurations) {
        json configuration = {{field::c_szKey, config.pszKey},       {field::c_szTitle, config.pszTitle},
                              {field::c_szOptions, json::array()},  {field::c_szComctl32, nullptr},
                              {field::c_szComctl32Path, nullptr},   {field::c_szSteps, json::array()},
                              {field::c_szProblem, nullptr}};
        for (const std::wstring& option : config.options)
            configuration[field::c_szOptions].push_back(Narrow(option));
        configuration[field::c_szEnvironment] = ReadEnvironment(config.fManifest);
        ConfigurationRunner runner(&pictureStore, beforeResume);
        // Opens this configuration's row of timings, to which the step loop appends through
        // back().
        pResult->stepSeconds.emplace_back();
        for (const Step& step : steps) {
            const ULONGLONG stepStarted = GetTickCount64();
            std::printf("[%zu/%zu] %s: %s\n", ++nDone, cTotal, config.pszTitle, Narrow(step.title).c_str());
            std::fflush(stdout);
            json recorded = EmptyStep(step);
            // This step has to come first: the others need a running program and are otherwise
            // recorded as not run.
            if (step.key == "start") {
                if (runner.StartProgram(exe, config, &recorded)) {
                    // The file version alone may not tell the two apart (Wine gives both the same).
                    const std::wstring path = runner.Comctl32Path();
                    configuration[field::c_szComctl32] =
                        path.empty() ? json(nullptr) : NullableText(FileVersion(path));
                    configuration[field::c_szComctl32Path] = path.empty() ? json(nullptr) : json(Narrow(path));
                }
            } else if (runner.IsRunning()) {
                runner.RunStep(step, &recorded);
            } else {
                // Each skipped step counts as a problem. If Recover ends the program in step 3 of
                // 10, that makes 1 for the step, 7 for the rest and 1 for the ending: 9.
                recorded[field::c_szProblem] = "not run: the program was not running";
            }
            if (!recorded[field::c_szProblem].is_null()) {
                ++cProblems;
                std::printf("    problem: %s\n", recorded[field::c_szProblem].get<std::string>().c_str());
            }
            configuration[field::c_szSteps].push_back(std::move(recorded));
            pResult->stepSeconds.back().push_back(static_cast<double>(GetTickCount64() - stepStarted) / 1000.0);
        }
        // Called even when the program is already gone, since it then returns the reason Recover
        // stored.
        const std::string ending = runner.Finish();
        if (!ending.empty()) {
            configuration[field::c_szProblem] = ending;
            ++cProblems;
        }
        record[field::c_szConfigurations].push_back(std::move(configuration));
        // Written after each configuration, so that an interrupted tour leaves what it saw.
        if (!WriteRecord(record, outFolder + L"\\record.json")) {
            *pError = L"cannot write " + outFolder + L"\\record.json";
            return false;
        }
    }
    // Set only once all configurations are through; stepSeconds, by contrast, fills up as the
    // steps run and may hold values after a false return.
    pResult->record = std::move(record);
    pResult->cProblems = cProblems;
    return true;
}

}  // namespace tour
