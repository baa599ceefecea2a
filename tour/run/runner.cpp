#include "tour/run/runner.h"

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "common/test_files.h"
#include "common/text.h"
#include "driver/driver.h"
#include "driver/screen_reader.h"
#include "tour/record/file_identity.h"
#include "tour/run/environment.h"
#include "tour/run/picture_change.h"
#include "tour/run/picture_regions.h"
#include "tour/run/picture_store.h"
#include "tour/run/platform_info.h"
#include "tour/run/program_end.h"
#include "tour/record/same_name.h"
#include "tour/run/steps.h"
#include "tour/version.h"

namespace tour {

namespace {

using nlohmann::json;

// A command runs to its end within this time, boxes and dialog included; past it the program
// counts as hung.
constexpr UINT c_msCommand = 15000;
// A dialog that still shows this long after OK without a box has refused its entries.
constexpr ULONGLONG c_msDialogAfterOk = 3000;
constexpr DWORD c_msPoll = 10;
constexpr wchar_t c_szPictures[] = L"pictures";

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
        return ((x / 16) + (y / 16)) % 2 == 0 ? RGB(40, 90, 160) : RGB(230, 230, 240);
    }));
}

// The main window's list view; null without a main window.
HWND ListViewOf(HWND hwndMain)
{
    return hwndMain ? FindWindowExW(hwndMain, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
}

class ConfigurationRunner {
public:
    ConfigurationRunner(CPictureStore* pPictures, const e2e::Program::BeforeResume& beforeResume)
        : m_pPictures(pPictures), m_beforeResume(beforeResume)
    {
    }

    bool StartProgram(const std::wstring& exe, const Configuration& config, json* pStep);
    void RunStep(const Step& step, json* pStep);
    // Closes the program as a user would; the problem text when it did not end well.
    std::string Finish();
    bool IsRunning() const { return m_fRunning; }
    // The COMCTL32 the program loaded; empty when it cannot be told.
    std::wstring Comctl32Path() const;

private:
    // Answers every box until done() holds; false (with *pProblem) on timeout or when the
    // program ends. dialog() is called on each pass with no box showing.
    template <typename Done, typename Dialog>
    bool Drive(ULONGLONG msTimeout, Done done, Dialog dialog, json* pStep, std::string* pProblem);
    bool AnswerBox(HWND hwndBox, json* pStep, std::string* pProblem);
    bool RunCommand(const Action& action, json* pStep, std::string* pProblem);
    bool ClickColumn(int column, std::string* pProblem);
    // Null, with *pProblem, when the list view cannot be seen whole on the screen.
    json TakePicture(std::string* pProblem);
    bool IsListViewInSight(HWND hwndListView) const;
    // After a failed step: answer what is left open; a program that does not answer is ended.
    void Recover();
    // How the program ended, once it has.
    std::string Ending() const;
    // After a call that the program did not answer: true, with how it ended in *pProblem, when
    // the program has ended. A call refused before its time was up met a program on its way out
    // (a crash, an exit), whose end is waited for: it tells what happened.
    bool EndedMeanwhile(bool fRefusedEarly, std::string* pProblem);

    CPictureStore* m_pPictures;
    // The screen's bitmap and the last two reads of it, kept from picture to picture: the list
    // view keeps its size through a configuration.
    e2e::ScreenReader m_screen;
    std::vector<uint32_t> m_shown;
    std::vector<uint32_t> m_previous;
    CPictureChange m_change;
    const e2e::Program::BeforeResume& m_beforeResume;
    e2e::Program m_program;
    bool m_fRunning = false;
    std::string m_ending;  // why the program stopped before the end, once it has
};

template <typename Done, typename Dialog>
bool ConfigurationRunner::Drive(ULONGLONG msTimeout, Done done, Dialog dialog, json* pStep, std::string* pProblem)
{
    const ULONGLONG deadline = GetTickCount64() + msTimeout;
    for (;;) {
        if (done())
            return true;
        std::vector<HWND> boxes = m_program.MessageBoxes();
        if (!boxes.empty()) {
            if (!AnswerBox(boxes.front(), pStep, pProblem))
                return false;
            continue;
        }
        if (!dialog(pProblem))
            return false;
        if (m_program.HasExited()) {
            *pProblem = Ending();
            return false;
        }
        if (GetTickCount64() >= deadline) {
            *pProblem = "no answer within " + std::to_string(msTimeout / 1000) + " s";
            return false;
        }
        Sleep(c_msPoll);
    }
}

bool ConfigurationRunner::AnswerBox(HWND hwndBox, json* pStep, std::string* pProblem)
{
    const e2e::MessageBoxInfo box = e2e::ReadMessageBox(hwndBox);
    (*pStep)["boxes"].push_back({{"icon", e2e::IconName(box.icon)}, {"text", Narrow(box.text)}});
    if (!e2e::ClickButton(hwndBox, IDOK) || !m_program.WaitForWindowGone(hwndBox, 5000)) {
        *pProblem = "a box did not close with OK";
        return false;
    }
    return true;
}

bool ConfigurationRunner::StartProgram(const std::wstring& exe, const Configuration& config, json* pStep)
{
    std::string problem;
    if (!m_program.Start(exe, config.options, &problem, m_beforeResume)) {
        (*pStep)["problem"] = problem;
        return false;
    }
    m_fRunning = true;
    // With /messages:off and no IListView the warning shows before the main window does.
    const bool fShown = Drive(
        e2e::c_msWindowTimeout, [this] { return m_program.MainWindow() != nullptr; },
        [](std::string*) { return true; }, pStep, &problem);
    if (!fShown) {
        (*pStep)["problem"] = "no main window: " + problem;
        Recover();
        return false;
    }
    (*pStep)["picture"] = TakePicture(&problem);
    if (!problem.empty())
        (*pStep)["problem"] = problem;
    return true;
}

std::wstring ConfigurationRunner::Comctl32Path() const
{
    const std::vector<std::wstring> loaded = LoadedModulePaths(m_program.ProcessHandle(), L"comctl32.dll");
    // With more than one loaded, the one that registered the list view's class; Wine gives that
    // class the program's own module, but loads only one COMCTL32.
    HWND hwndListView = ListViewOf(m_program.MainWindow());
    const std::wstring classModule = hwndListView ? ClassModulePath(m_program.ProcessHandle(), hwndListView)
                                                  : std::wstring();
    for (const std::wstring& path : loaded) {
        if (SameNameIgnoringCase(path, classModule))
            return path;
    }
    return loaded.size() == 1 ? loaded.front() : std::wstring();
}

bool ConfigurationRunner::RunCommand(const Action& action, json* pStep, std::string* pProblem)
{
    HWND hwndMain = m_program.MainWindow();
    if (!hwndMain) {
        *pProblem = "no main window";
        return false;
    }
    // Sent from a thread of its own, so that its end is known exactly, while this thread answers
    // the boxes and the dialog the command shows.
    std::atomic<int> state(0);  // 0 running, 1 handled, 2 not handled
    std::atomic<bool> fTimedOut(false);
    std::thread sender([&state, &fTimedOut, hwndMain, &action] {
        DWORD_PTR result = 0;
        const ULONGLONG sentAt = GetTickCount64();
        const bool fSent = SendMessageTimeoutW(hwndMain, WM_COMMAND, MAKEWPARAM(action.id, 0), 0, SMTO_NORMAL,
                                               c_msCommand, &result) != 0;
        fTimedOut = !fSent && (GetLastError() == ERROR_TIMEOUT || GetTickCount64() - sentAt >= c_msCommand);
        state = fSent ? 1 : 2;
    });
    HWND hwndDialog = nullptr;
    ULONGLONG okPressedAt = 0;
    auto dialog = [&](std::string* pDialogProblem) {
        if (action.dialogCaption.empty())
            return true;
        if (!hwndDialog) {
            hwndDialog = m_program.FindDialog(action.dialogCaption);
            if (!hwndDialog)
                return true;
            for (const Entry& entry : action.entries) {
                const bool fSet = entry.fCheck ? e2e::SetCheck(hwndDialog, entry.idControl, true)
                                               : e2e::SetControlText(hwndDialog, entry.idControl, entry.text);
                if (!fSet) {
                    *pDialogProblem = "control " + std::to_string(entry.idControl) + " of the dialog not set";
                    e2e::ClickButton(hwndDialog, IDCANCEL);
                    return false;
                }
                (*pStep)["entries"].push_back(entry.fCheck ? json{{"control", entry.idControl}, {"checked", true}}
                                                           : json{{"control", entry.idControl},
                                                                  {"text", Narrow(entry.text)}});
            }
            e2e::ClickButton(hwndDialog, IDOK);
            okPressedAt = GetTickCount64();
            return true;
        }
        if (IsWindow(hwndDialog) && IsWindowVisible(hwndDialog) && GetTickCount64() - okPressedAt > c_msDialogAfterOk) {
            // A dialog that refuses its entries still answers; one that does not has refused nothing.
            if (!e2e::SendTimeout(hwndDialog, WM_NULL, 0, 0)) {
                *pDialogProblem = "the program stopped answering after OK in the dialog";
                return false;
            }
            *pDialogProblem = "the dialog stayed open after OK";
            e2e::ClickButton(hwndDialog, IDCANCEL);
            return false;
        }
        // A box answered since OK: the dialog may still be closing.
        if (!m_program.MessageBoxes().empty())
            okPressedAt = GetTickCount64();
        return true;
    };
    const bool fDriven =
        Drive(c_msCommand + 2000, [&state] { return state != 0; }, dialog, pStep, pProblem);
    sender.join();
    if (!fDriven)
        return false;
    if (state != 1) {
        if (!EndedMeanwhile(!fTimedOut, pProblem))
            *pProblem = fTimedOut ? "the command did not finish within " + std::to_string(c_msCommand / 1000) + " s"
                                  : "the main window did not take the command";
        return false;
    }
    if (!action.dialogCaption.empty() && !hwndDialog) {
        *pProblem = "the dialog did not show";
        return false;
    }
    return true;
}

bool ConfigurationRunner::ClickColumn(int column, std::string* pProblem)
{
    HWND hwndListView = ListViewOf(m_program.MainWindow());
    HWND hwndHeader = nullptr;
    LPARAM lPoint = 0;
    if (!e2e::ColumnHeaderPoint(hwndListView, column, &hwndHeader, &lPoint, pProblem))
        return false;
    // Sent, not posted, so that the click has been handled before the next command is sent.
    const ULONGLONG sentAt = GetTickCount64();
    if (!e2e::SendTimeout(hwndHeader, WM_LBUTTONDOWN, MK_LBUTTON, lPoint) ||
        !e2e::SendTimeout(hwndHeader, WM_LBUTTONUP, 0, lPoint)) {
        if (!EndedMeanwhile(GetTickCount64() - sentAt < e2e::c_msSendTimeout, pProblem))
            *pProblem = "the column header did not take the click";
        return false;
    }
    return true;
}

// The picture is read from the screen: the list view's corners and middle must show the
// program's own windows, not another's (a console, say).
bool ConfigurationRunner::IsListViewInSight(HWND hwndListView) const
{
    RECT rc;
    if (!GetClientRect(hwndListView, &rc) || rc.right <= 2 || rc.bottom <= 2)
        return false;
    const POINT points[] = {{1, 1}, {rc.right - 2, 1}, {1, rc.bottom - 2}, {rc.right - 2, rc.bottom - 2},
                            {rc.right / 2, rc.bottom / 2}};
    for (POINT pt : points) {
        ClientToScreen(hwndListView, &pt);
        DWORD dwProcessId = 0;
        GetWindowThreadProcessId(WindowFromPoint(pt), &dwProcessId);
        if (dwProcessId != m_program.ProcessId())
            return false;
    }
    return true;
}

json ConfigurationRunner::TakePicture(std::string* pProblem)
{
    HWND hwndMain = m_program.MainWindow();
    HWND hwndListView = ListViewOf(hwndMain);
    if (!hwndListView) {
        *pProblem = "no list view to take a picture of";
        return nullptr;
    }
    WaitForInputIdle(m_program.ProcessHandle(), 2000);
    if (!IsListViewInSight(hwndListView)) {
        SetForegroundWindow(hwndMain);
        WaitForInputIdle(m_program.ProcessHandle(), 2000);
        if (!IsListViewInSight(hwndListView)) {
            *pProblem = "the list view is not in sight on the screen: no picture";
            return nullptr;
        }
    }
    // Painting follows once the program is idle: take the picture when two in a row agree.
    int cx = 0;
    int cy = 0;
    m_previous.clear();
    for (int i = 0; i < 25; ++i) {
        if (!m_screen.ReadClient(hwndListView, &cx, &cy, &m_shown)) {
            *pProblem = "the screen could not be read";
            return nullptr;
        }
        if (m_shown == m_previous)
            break;
        m_previous.swap(m_shown);
        Sleep(30);
    }
    const std::string hash = m_pPictures->Keep(cx, cy, m_shown, pProblem);
    if (hash.empty())
        return nullptr;
    const std::string file = "pictures/" + hash + ".png";
    return {{"file", file}, {"width", cx}, {"height", cy}, {"hash", hash},
            {"regions", PictureRegions(m_program.ProcessHandle(), hwndListView, cx, cy)},
            {"changed", m_change.Since(cx, cy, m_shown)}};
}

void ConfigurationRunner::RunStep(const Step& step, json* pStep)
{
    std::string problem;
    for (const Action& action : step.actions) {
        if (action.kind == Action::Kind::Command)
            (*pStep)["commands"].push_back({{"id", action.id}, {"menu", MenuPath(action.id)}});
        const bool fDone = action.kind == Action::Kind::Command ? RunCommand(action, pStep, &problem)
                                                                : ClickColumn(static_cast<int>(action.id), &problem);
        if (!fDone) {
            (*pStep)["problem"] = problem;
            Recover();
            break;
        }
    }
    if (m_fRunning) {
        std::string pictureProblem;
        (*pStep)["picture"] = TakePicture(&pictureProblem);
        if (problem.empty() && !pictureProblem.empty())
            (*pStep)["problem"] = pictureProblem;
    }
}

void ConfigurationRunner::Recover()
{
    // Until nothing is left open, or something stays open: a program that leaves a window open
    // when answered does not answer, and asking again would only wait longer.
    for (int i = 0; i < 10 && !m_program.HasExited(); ++i) {
        const std::vector<HWND> open = m_program.TopLevelWindows(e2e::c_szDialogClass, true);
        bool fAllClosed = true;
        for (HWND hwnd : open) {
            e2e::ClickButton(hwnd, e2e::IsMessageBox(hwnd) ? IDOK : IDCANCEL);
            fAllClosed = m_program.WaitForWindowGone(hwnd, 2000) && fAllClosed;
        }
        if (open.empty() || !fAllClosed)
            break;
    }
    HWND hwndMain = m_program.MainWindow();
    if (m_program.HasExited()) {
        m_ending = Ending() + " before the tour was done";
    } else if (!hwndMain || !e2e::SendTimeout(hwndMain, WM_NULL, 0, 0)) {
        m_ending = "the program did not answer and was ended by the tour";
    } else {
        return;
    }
    m_program.Kill();
    m_fRunning = false;
}

std::string ConfigurationRunner::Ending() const
{
    DWORD dwExitCode = 0;
    if (!GetExitCodeProcess(m_program.ProcessHandle(), &dwExitCode))
        return "the program ended";
    return ProgramEnding(dwExitCode);
}

bool ConfigurationRunner::EndedMeanwhile(bool fRefusedEarly, std::string* pProblem)
{
    if (fRefusedEarly)
        WaitForSingleObject(m_program.ProcessHandle(), e2e::c_msExitTimeout);
    if (!m_program.HasExited())
        return false;
    *pProblem = Ending();
    return true;
}

std::string ConfigurationRunner::Finish()
{
    if (!m_fRunning)
        return m_ending;
    m_fRunning = false;
    DWORD dwExitCode = 0;
    if (!m_program.CloseMainWindow() || !m_program.WaitForExit(e2e::c_msExitTimeout, &dwExitCode))
        return "the program did not end when closed";
    return dwExitCode == 0 ? std::string() : ProgramEnding(dwExitCode);
}

json EmptyStep(const Step& step)
{
    return {{"key", step.key},         {"title", Narrow(step.title)}, {"commands", json::array()},
            {"entries", json::array()}, {"boxes", json::array()},          {"picture", nullptr},
            {"problem", nullptr}};
}

bool WriteRecord(const json& record, const std::wstring& path)
{
    const std::string text = record.dump(2) + "\n";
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

bool RunTour(const std::wstring& exe, const std::wstring& outFolder, TourResult* pResult, std::wstring* pError,
             const e2e::Program::BeforeResume& beforeResume)
{
    if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        *pError = L"no program to tour at " + exe;
        return false;
    }
    const std::wstring pictures = outFolder + L"\\" + c_szPictures;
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
    json record = {{"format", c_nRecordFormat},
                   {"platform", {{"windows", WindowsVersion()}, {"wine", NullableText(wine)}}},
                   {"program", FileIdentity(exe)},
                   {"tour", FileIdentity(ThisProgramPath())},
                   {"configurations", json::array()}};
    record["tour"]["version"] = TourVersion();
    CPictureStore pictureStore(pictures);
    const size_t cTotal = steps.size() * configurations.size();
    size_t nDone = 0;
    int cProblems = 0;
    for (const Configuration& config : configurations) {
        json configuration = {{"key", config.pszKey}, {"title", config.pszTitle}, {"options", json::array()},
                              {"comctl32", nullptr}, {"comctl32_path", nullptr}, {"steps", json::array()}, {"problem", nullptr}};
        for (const std::wstring& option : config.options)
            configuration["options"].push_back(Narrow(option));
        configuration["environment"] = ReadEnvironment(config.fManifest);
        ConfigurationRunner runner(&pictureStore, beforeResume);
        for (const Step& step : steps) {
            std::printf("[%zu/%zu] %s: %s\n", ++nDone, cTotal, config.pszTitle, Narrow(step.title).c_str());
            std::fflush(stdout);
            json recorded = EmptyStep(step);
            if (step.key == "start") {
                if (runner.StartProgram(exe, config, &recorded)) {
                    // The file version alone may not tell the two apart (Wine gives both the same).
                    const std::wstring path = runner.Comctl32Path();
                    configuration["comctl32"] = path.empty() ? json(nullptr) : NullableText(FileVersion(path));
                    configuration["comctl32_path"] = path.empty() ? json(nullptr) : json(Narrow(path));
                }
            } else if (runner.IsRunning()) {
                runner.RunStep(step, &recorded);
            } else {
                recorded["problem"] = "not run: the program was not running";
            }
            if (!recorded["problem"].is_null()) {
                ++cProblems;
                std::printf("    problem: %s\n", recorded["problem"].get<std::string>().c_str());
            }
            configuration["steps"].push_back(std::move(recorded));
        }
        const std::string ending = runner.Finish();
        if (!ending.empty()) {
            configuration["problem"] = ending;
            ++cProblems;
        }
        record["configurations"].push_back(std::move(configuration));
        // Written after each configuration, so that an interrupted tour leaves what it saw.
        if (!WriteRecord(record, outFolder + L"\\record.json")) {
            *pError = L"cannot write " + outFolder + L"\\record.json";
            return false;
        }
    }
    pResult->record = std::move(record);
    pResult->cProblems = cProblems;
    return true;
}

}  // namespace tour
