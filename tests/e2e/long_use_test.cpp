// Long use of the built program: thousands of random menu commands, unknown ids and
// notifications, with every box answered and every dialog filled at random, under each
// configuration. The program must keep answering, keep its windows and its memory, and end
// with exit code 0 when closed.
#include <gtest/gtest.h>
#include <windows.h>

#define PSAPI_VERSION 2
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "driver/fixture_files.h"
#include "e2e/scenario.h"
#include "e2e/suite.h"
#include "res/resource.h"

namespace e2e {

namespace {

// Enough commands to reuse every dialog object many times over, few enough to stay within
// about half a minute per configuration under Wine.
constexpr int c_cCommands = 2500;
constexpr int c_cCommandsPerCheckpoint = 250;
// Memory the program may gain between the warmed-up checkpoint and the end. A bitmap of the
// run's file is 1 MiB, loaded some dozens of times: a leaked handle per load shows well above.
constexpr SIZE_T c_cbGrowthMax = 6 * 1024 * 1024;
constexpr UINT c_msResponsive = 5000;
constexpr DWORD c_msAppear = 5000;
constexpr UINT c_msPress = 20000;

// What the command table makes each menu id show under Wine, whose list view answers the
// image requests with FALSE and has no IListView (so no selected-column colour).
enum class Shows { Nothing, Box, Dialog };

struct MenuCommand {
    UINT id;
    Shows shows;
};

const MenuCommand c_commands[] = {
    {IDM_WINDOW_REDRAW, Shows::Nothing},     {IDM_WINDOW_ENABLE, Shows::Nothing},
    {IDM_WINDOW_DISABLE, Shows::Nothing},    {IDM_VIEW_ICONS, Shows::Nothing},
    {IDM_VIEW_DETAILS, Shows::Nothing},      {IDM_VIEW_SMALLICONS, Shows::Nothing},
    {IDM_VIEW_LIST, Shows::Nothing},         {IDM_VIEW_TILE, Shows::Nothing},
    {IDM_STYLE_ICONS, Shows::Nothing},       {IDM_STYLE_REPORT, Shows::Nothing},
    {IDM_STYLE_SMALLICONS, Shows::Nothing},  {IDM_STYLE_LIST, Shows::Nothing},
    {IDM_TRANSPARENT_SET, Shows::Nothing},   {IDM_TRANSPARENT_CLEAR, Shows::Nothing},
    {IDM_BKCOLOR_SET, Shows::Dialog},        {IDM_BKCOLOR_CLEAR, Shows::Nothing},
    {IDM_BKCOLOR_GET, Shows::Box},           {IDM_BITMAP_SET, Shows::Dialog},
    {IDM_BITMAP_NULL, Shows::Box},           {IDM_URL_SET, Shows::Dialog},
    {IDM_URL_NULL, Shows::Box},              {IDM_IMAGE_CLEAR, Shows::Box},
    {IDM_IMAGE_GET, Shows::Box},             {IDM_WATERMARK_SET, Shows::Dialog},
    {IDM_WATERMARK_CLEAR, Shows::Box},       {IDM_WATERMARK_GET, Shows::Box},
    {IDM_COLUMN_GETSELECTED, Shows::Box},    {IDM_SORTCOLOR_SET, Shows::Dialog},
    {IDM_SORTCOLOR_CLEAR, Shows::Box},       {IDM_SORTCOLOR_GET, Shows::Box},
};
// Ids in no row of the table.
const UINT c_unknownIds[] = {1105, 1302, 1504, 0, 999};

struct Figures {
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    DWORD cGdiObjects = 0;
    DWORD cUserObjects = 0;
    size_t cWindows = 0;
};

struct WindowCount {
    DWORD dwProcessId;
    size_t c;
};

BOOL CALLBACK CountChild(HWND, LPARAM lParam)
{
    ++reinterpret_cast<WindowCount*>(lParam)->c;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM lParam)
{
    WindowCount* pCount = reinterpret_cast<WindowCount*>(lParam);
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hwnd, &dwProcessId);
    if (dwProcessId == pCount->dwProcessId) {
        ++pCount->c;
        // Every descendant, hidden ones included.
        EnumChildWindows(hwnd, CountChild, lParam);
    }
    return TRUE;
}

size_t CountWindows(DWORD dwProcessId)
{
    WindowCount count = {dwProcessId, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    return count.c;
}

bool ReadFigures(HANDLE hProcess, DWORD dwProcessId, Figures* pFigures)
{
    pFigures->memory.cb = sizeof(pFigures->memory);
    if (!GetProcessMemoryInfo(hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pFigures->memory),
                              sizeof(pFigures->memory)))
        return false;
    pFigures->cGdiObjects = GetGuiResources(hProcess, GR_GDIOBJECTS);
    pFigures->cUserObjects = GetGuiResources(hProcess, GR_USEROBJECTS);
    pFigures->cWindows = CountWindows(dwProcessId);
    return true;
}

// Wine may leave PrivateUsage at 0; the pagefile figure is then what counts the heap.
SIZE_T Committed(const Figures& figures)
{
    return figures.memory.PrivateUsage ? figures.memory.PrivateUsage : figures.memory.PagefileUsage;
}

void PrintFigures(const char* pszWhen, const Figures& figures)
{
    std::printf("    %-9s working set %8lu KiB, pagefile %8lu KiB, private %8lu KiB, GDI %lu, USER %lu, windows %lu\n",
                pszWhen, static_cast<unsigned long>(figures.memory.WorkingSetSize / 1024),
                static_cast<unsigned long>(figures.memory.PagefileUsage / 1024),
                static_cast<unsigned long>(figures.memory.PrivateUsage / 1024),
                static_cast<unsigned long>(figures.cGdiObjects), static_cast<unsigned long>(figures.cUserObjects),
                static_cast<unsigned long>(figures.cWindows));
}

class LongRun {
public:
    LongRun(const Configuration& config, unsigned seed, const FixtureFolder& folder)
        : m_config(config), m_random(seed), m_folder(folder)
    {
    }

    void Play();

private:
    unsigned Pick(unsigned c) { return static_cast<unsigned>(m_random() % c); }
    template <typename T, size_t N>
    const T& PickFrom(const T (&items)[N])
    {
        return items[Pick(N)];
    }

    // Two sends in a row: the first may be handled before the posted message is taken; the
    // second is handled only once that message has been dispatched and has either returned
    // or entered the modal loop of a box or dialog, whose window then exists.
    bool Settle()
    {
        for (int i = 0; i < 2; ++i) {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(m_hwndMain, WM_NULL, 0, 0, SMTO_NORMAL, c_msResponsive, &result))
                return false;
        }
        return true;
    }

    // The program's dialogs (message boxes or not), shown yet or not.
    std::vector<HWND> Dialogs(bool fBoxes) const
    {
        std::vector<HWND> result;
        for (HWND hwnd : m_program.TopLevelWindows(c_szDialogClass, false)) {
            if (IsMessageBox(hwnd) == fBoxes)
                result.push_back(hwnd);
        }
        return result;
    }

    bool WaitVisible(HWND hwnd) const
    {
        const ULONGLONG deadline = GetTickCount64() + c_msAppear;
        while (!IsWindowVisible(hwnd)) {
            if (!IsWindow(hwnd) || GetTickCount64() >= deadline)
                return false;
            Sleep(1);
        }
        return true;
    }

    bool WaitGone(HWND hwnd) const
    {
        const ULONGLONG deadline = GetTickCount64() + c_msAppear;
        while (IsWindow(hwnd)) {
            if (GetTickCount64() >= deadline)
                return false;
            Sleep(1);
        }
        return true;
    }

    // Answers the newest box with OK; false when there is none or it will not go.
    bool AnswerBox(std::wstring* pText);
    bool PressAnsweringBoxes(HWND hwndDialog, int id);
    void AnswerDialog(HWND hwndDialog);
    std::vector<HWND> WaitShown(Shows shows, bool fBoxes) const;
    void FillDialog(HWND hwndDialog);
    std::wstring RandomNumber();
    std::wstring RandomFileName();
    std::wstring RandomUrl();
    void Checkpoint(const char* pszWhen);
    void Command(UINT id, WORD wNotify, Shows shows);

    const Configuration& m_config;
    std::mt19937 m_random;
    const FixtureFolder& m_folder;
    Program m_program;
    HANDLE m_hProcess = nullptr;
    HWND m_hwndMain = nullptr;
    std::vector<std::wstring> m_files;

    int m_cCommands = 0;
    int m_cBoxes = 0;
    int m_cDialogs = 0;
    int m_cCheckpoints = 0;
    size_t m_cWindows = 0;
    Figures m_start, m_warm, m_end;
};

bool LongRun::AnswerBox(std::wstring* pText)
{
    std::vector<HWND> boxes = Dialogs(true);
    if (boxes.empty())
        return false;
    HWND hwndBox = boxes.front();  // EnumWindows goes top first
    if (!WaitVisible(hwndBox))
        return false;
    if (pText)
        *pText = GetControlText(hwndBox, 0xFFFF);
    if (!ClickButton(hwndBox, IDOK) || !WaitGone(hwndBox))
        return false;
    ++m_cBoxes;
    return Settle();
}

std::wstring LongRun::RandomNumber()
{
    static const wchar_t* const c_odd[] = {L"",    L"-",  L" 7", L"007", L"256", L"99999999999",
                                           L"-20", L"+5", L"x",  L"--1"};
    if (Pick(3) == 0)
        return PickFrom(c_odd);
    return std::to_wstring(static_cast<int>(Pick(300)) - 20);
}

std::wstring LongRun::RandomFileName()
{
    // Mostly files that load, so that the control takes and replaces many bitmaps.
    if (Pick(2) == 0)
        return m_files.front();
    return m_files[Pick(static_cast<unsigned>(m_files.size()))];
}

std::wstring LongRun::RandomUrl()
{
    static const wchar_t* const c_urls[] = {L"", L"http://example.invalid/back.bmp", L"%s%n%x", L"javascript:",
                                            L"\"", L"file:///C:/nothing.bmp", L"\u732B"};
    if (Pick(8) == 0)
        return std::wstring(Pick(600), L'u');
    return PickFrom(c_urls);
}

void LongRun::FillDialog(HWND hwndDialog)
{
    const std::wstring caption = GetText(hwndDialog);
    if (GetDlgItem(hwndDialog, IDC_RED)) {
        for (int id : {IDC_RED, IDC_GREEN, IDC_BLUE})
            SetControlText(hwndDialog, id, Pick(4) == 0 ? RandomNumber() : std::to_wstring(Pick(256)));
        return;
    }
    if (GetDlgItem(hwndDialog, IDC_ALPHABLEND)) {
        SetControlText(hwndDialog, IDC_IMAGE, RandomFileName());
        SetCheck(hwndDialog, IDC_ALPHABLEND, Pick(2) == 0);
        return;
    }
    const bool fUrl = caption == L"Set Background Image From URL";
    SetControlText(hwndDialog, IDC_IMAGE, fUrl ? RandomUrl() : RandomFileName());
    SetCheck(hwndDialog, IDC_TILE, Pick(2) == 0);
    SetCheck(hwndDialog, IDC_TILEOFFSET, Pick(2) == 0);
    for (int id : {IDC_XOFFSET, IDC_YOFFSET})
        SetControlText(hwndDialog, id,
                       Pick(3) == 0 ? RandomNumber() : std::to_wstring(static_cast<int>(Pick(201)) - 100));
}

// Presses a dialog button with a send from a thread of its own: the send returns once the
// press has been handled, and meanwhile every box it raises is answered here.
bool LongRun::PressAnsweringBoxes(HWND hwndDialog, int id)
{
    HWND hwndButton = GetDlgItem(hwndDialog, id);
    if (!hwndButton)
        return false;
    std::atomic<bool> fDone(false);
    bool fHandled = false;
    std::thread presser([&] {
        DWORD_PTR result = 0;
        fHandled = SendMessageTimeoutW(hwndButton, BM_CLICK, 0, 0, SMTO_NORMAL, c_msPress, &result) != 0;
        fDone = true;
    });
    bool fAnswered = true;
    while (!fDone) {
        if (!Dialogs(true).empty() && !AnswerBox(nullptr)) {
            fAnswered = false;
            break;
        }
        Sleep(1);
    }
    presser.join();
    return fAnswered && fHandled;
}

void LongRun::AnswerDialog(HWND hwndDialog)
{
    ASSERT_TRUE(WaitVisible(hwndDialog)) << "the dialog did not show";
    ++m_cDialogs;
    FillDialog(hwndDialog);
    // OK may raise boxes (a file that does not load, a FALSE from the control).
    ASSERT_TRUE(PressAnsweringBoxes(hwndDialog, IDOK)) << "OK was not handled";
    ASSERT_TRUE(Dialogs(true).empty()) << "a box is left after OK";
    if (IsWindowVisible(hwndDialog)) {
        ASSERT_TRUE(ClickButton(hwndDialog, IDCANCEL));
        ASSERT_TRUE(WaitGone(hwndDialog)) << "Cancel did not close the dialog";
    }
    ASSERT_TRUE(WaitGone(hwndDialog)) << "the dialog was not destroyed";
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(IsWindowEnabled(m_hwndMain)) << "the main window stayed disabled";
}

// The windows a command showed: waits for the one it should show, and takes what is there
// once the command has been handled.
std::vector<HWND> LongRun::WaitShown(Shows shows, bool fBoxes) const
{
    const bool fExpected = fBoxes ? shows == Shows::Box : shows == Shows::Dialog;
    const ULONGLONG deadline = GetTickCount64() + c_msAppear;
    std::vector<HWND> windows = Dialogs(fBoxes);
    while (fExpected && windows.empty() && GetTickCount64() < deadline) {
        Sleep(1);
        windows = Dialogs(fBoxes);
    }
    return windows;
}

void LongRun::Command(UINT id, WORD wNotify, Shows shows)
{
    ASSERT_TRUE(Dialogs(true).empty() && Dialogs(false).empty()) << "a window is open before command " << id;
    ASSERT_TRUE(PostMessageW(m_hwndMain, WM_COMMAND, MAKEWPARAM(id, wNotify), 0));
    ++m_cCommands;
    ASSERT_TRUE(Settle()) << "command " << id << " (notification " << wNotify << "): no answer within "
                          << c_msResponsive << " ms";
    const std::vector<HWND> boxes = WaitShown(shows, true);
    const std::vector<HWND> dialogs = WaitShown(shows, false);
    switch (shows) {
    case Shows::Nothing:
        EXPECT_TRUE(boxes.empty() && dialogs.empty())
            << "command " << id << " (notification " << wNotify << ") showed a window";
        break;
    case Shows::Box:
        EXPECT_EQ(1u, boxes.size()) << "command " << id;
        EXPECT_TRUE(dialogs.empty()) << "command " << id;
        break;
    case Shows::Dialog:
        EXPECT_TRUE(boxes.empty()) << "command " << id;
        EXPECT_EQ(1u, dialogs.size()) << "command " << id;
        break;
    }
    // Whatever showed, answer it, so that one surprise does not spoil the rest of the run.
    for (HWND hwndDialog : dialogs) {
        AnswerDialog(hwndDialog);
        if (testing::Test::HasFatalFailure())
            return;
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        std::wstring text;
        ASSERT_TRUE(AnswerBox(&text)) << "the box of command " << id << " would not go";
        EXPECT_FALSE(text.empty()) << "command " << id << " showed an empty box";
    }
}

void LongRun::Checkpoint(const char* pszWhen)
{
    ASSERT_TRUE(Settle());
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(m_hwndMain, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, c_msResponsive, &result))
        << "the program stopped answering after " << m_cCommands << " commands";
    Figures figures;
    ASSERT_TRUE(ReadFigures(m_hProcess, m_program.ProcessId(), &figures));
    if (m_cCheckpoints == 0) {
        m_start = figures;
        m_cWindows = figures.cWindows;
    }
    if (m_cCheckpoints == 1)
        m_warm = figures;
    m_end = figures;
    ++m_cCheckpoints;
    EXPECT_EQ(m_cWindows, figures.cWindows) << pszWhen << ", after " << m_cCommands << " commands";
}

void LongRun::Play()
{
    // Files for the name edits: one that loads, one cut short (Wine loads it blank), one that
    // is no bitmap, one missing, and a folder.
    m_files.push_back(m_folder.File(L"back.bmp"));
    m_files.push_back(m_folder.File(L"half.bmp"));
    m_files.push_back(m_folder.File(L"text.bmp"));
    m_files.push_back(m_folder.File(L"missing.bmp"));
    m_files.push_back(m_folder.Path());
    const std::string bitmap = SolidBitmapBytes(512, 512, RGB(0x40, 0x80, 0xC0));
    ASSERT_TRUE(WriteBytes(m_files[0], bitmap));
    ASSERT_TRUE(WriteBytes(m_files[1], bitmap.substr(0, bitmap.size() / 3)));
    ASSERT_TRUE(WriteBytes(m_files[2], "not a bitmap"));

    std::string error;
    ASSERT_TRUE(m_program.Start(ProgramPath(), m_config.Args(), &error)) << error;
    m_hProcess = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, m_program.ProcessId());
    ASSERT_TRUE(m_hProcess) << "OpenProcess failed, error " << GetLastError();
    if (!m_config.fMessages) {
        // No IListView from Wine's control: the warning first.
        HWND hwndBox = m_program.WaitForMessageBox();
        ASSERT_TRUE(hwndBox) << "no warning about the missing IListView";
        ASSERT_TRUE(ClickButton(hwndBox, IDOK));
        ASSERT_TRUE(m_program.WaitForWindowGone(hwndBox));
        ++m_cBoxes;
    }
    m_hwndMain = m_program.WaitForMainWindow();
    ASSERT_TRUE(m_hwndMain);
    m_program.WaitForIdle(0);

    const ULONGLONG tickStart = GetTickCount64();
    Checkpoint("start");
    while (m_cCommands < c_cCommands && !testing::Test::HasFatalFailure()) {
        const unsigned uKind = Pick(100);
        if (uKind < 65) {
            const MenuCommand& command = PickFrom(c_commands);
            Command(command.id, 0, command.shows);
        } else if (uKind < 80) {
            Command(PickFrom(c_unknownIds), 0, Shows::Nothing);
        } else {
            // Accelerator or control notifications: not menu commands, even for a known id.
            Command(PickFrom(c_commands).id, static_cast<WORD>(1 + Pick(0xFFFF)), Shows::Nothing);
        }
        if (testing::Test::HasFailure())
            break;  // the first surprise tells enough; later ones would follow from it
        if (m_cCommands % c_cCommandsPerCheckpoint == 0)
            Checkpoint("checkpoint");
    }
    if (testing::Test::HasFatalFailure())
        return;
    Checkpoint("end");
    const double seconds = static_cast<double>(GetTickCount64() - tickStart) / 1000.0;

    ASSERT_TRUE(m_program.CloseMainWindow());
    DWORD dwExitCode = 1;
    ASSERT_TRUE(m_program.WaitForExit(c_msExitTimeout, &dwExitCode)) << "the program did not end after its close";
    EXPECT_EQ(0u, dwExitCode);

    std::printf("  %s: %d commands, %d boxes, %d dialogs, %d checkpoints in %.1f s\n", m_config.Name().c_str(),
                m_cCommands, m_cBoxes, m_cDialogs, m_cCheckpoints, seconds);
    PrintFigures("start", m_start);
    PrintFigures("warmed", m_warm);
    PrintFigures("end", m_end);
    std::fflush(stdout);

    EXPECT_GE(m_cCommands, c_cCommands);
    const SIZE_T cbWarm = Committed(m_warm);
    const SIZE_T cbEnd = Committed(m_end);
    EXPECT_LT(cbEnd, cbWarm + c_cbGrowthMax) << "committed memory grew from " << cbWarm << " to " << cbEnd;
    EXPECT_LT(m_end.memory.WorkingSetSize, m_warm.memory.WorkingSetSize + c_cbGrowthMax);
    // GetGuiResources answers 0 under Wine; elsewhere the counts must not grow either.
    EXPECT_LE(m_end.cGdiObjects, m_warm.cGdiObjects + 16);
    EXPECT_LE(m_end.cUserObjects, m_warm.cUserObjects + 16);
}

class LongUse : public testing::TestWithParam<Configuration> {};

TEST_P(LongUse, StaysResponsiveAndBounded)
{
    FixtureFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // One seed per configuration, so that a failure can be played again exactly.
    const unsigned seed = 0x7A2E11u + static_cast<unsigned>(GetParam().fManifest) * 2u +
                          static_cast<unsigned>(GetParam().fMessages);
    SCOPED_TRACE("seed " + std::to_string(seed));
    LongRun run(GetParam(), seed, folder);
    run.Play();
}

INSTANTIATE_TEST_SUITE_P(LongUse, LongUse, testing::ValuesIn(c_allConfigurations),
                         [](const testing::TestParamInfo<Configuration>& param) { return param.param.Name(); });

}  // namespace

}  // namespace e2e
