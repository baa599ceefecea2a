// Thousands of random commands and dialogs against a real main window, in each configuration
// the command line offers: nothing may leak, crash or be left behind.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/holders.h"
#include "app/mainwindow.h"
#include "app/options.h"
#include "commands/imagedlg.h"
#include "common/test_files.h"
#include "listview/wrapper.h"
#include "support/allocation.h"
#include "support/box_recorder.h"
#include "support/seam.h"

namespace {

const UINT c_rgCommandIds[] = {
    1000, 1001, 1002, 1100, 1101, 1102, 1103, 1104, 1200, 1201, 1202, 1203, 1300, 1301,
    1400, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1500, 1501, 1502, 1503,
};
// Ids in no row of the table, and one far outside it.
const UINT c_rgUnknownIds[] = {1105, 1302, 1504, 999, 0, 0xFFFF};

// Every bitmap the dialogs load, so the test can tell which are still alive. A fixed table:
// the record must not show up in the allocation count.
struct LoadedBitmaps {
    HBITMAP rghbm[8192];
    size_t c = 0;
};
LoadedBitmaps g_loaded;

HANDLE WINAPI RecordingLoadImage(HINSTANCE hInstance, LPCWSTR pszName, UINT uType, int cx, int cy, UINT fuLoad)
{
    HANDLE h = LoadImageW(hInstance, pszName, uType, cx, cy, fuLoad);
    if (h && g_loaded.c < ARRAYSIZE(g_loaded.rghbm))
        g_loaded.rghbm[g_loaded.c++] = static_cast<HBITMAP>(h);
    return h;
}

// Handles are reused once deleted, so only the newest record of a handle counts.
size_t LiveBitmaps()
{
    std::set<HBITMAP> seen;
    size_t cLive = 0;
    for (size_t i = g_loaded.c; i-- > 0;) {
        if (seen.insert(g_loaded.rghbm[i]).second && GetObjectType(g_loaded.rghbm[i]) == OBJ_BITMAP)
            ++cLive;
    }
    return cLive;
}

// Answers each dialog as it opens: random entries, then OK (valid or not), then Cancel if
// it is still open.
struct DialogAnswers {
    std::mt19937* pRandom = nullptr;
    std::vector<std::wstring> fileNames;
    size_t cDialogs = 0;
};
DialogAnswers g_answers;
HHOOK g_hHook = nullptr;

std::wstring RandomNumberText(std::mt19937& random)
{
    static const wchar_t* const c_rgOdd[] = {L"", L"-", L" 7", L"00012", L"256", L"99999999999", L"-20", L"+5", L"x"};
    if (random() % 3 == 0)
        return c_rgOdd[random() % ARRAYSIZE(c_rgOdd)];
    return std::to_wstring(static_cast<int>(random() % 300) - 20);
}

void FillDialog(HWND hwndDlg, std::mt19937& random)
{
    for (int id : {5001, 5003, 5005, 5011, 5013}) {
        if (GetDlgItem(hwndDlg, id))
            SetDlgItemTextW(hwndDlg, id, RandomNumberText(random).c_str());
    }
    for (int id : {5008, 5009, 5014}) {
        if (GetDlgItem(hwndDlg, id))
            CheckDlgButton(hwndDlg, id, random() % 2 ? BST_CHECKED : BST_UNCHECKED);
    }
    if (GetDlgItem(hwndDlg, 5007)) {
        const std::vector<std::wstring>& names = g_answers.fileNames;
        const std::wstring name = random() % 8 == 0 ? std::wstring() : names[random() % names.size()];
        SetDlgItemTextW(hwndDlg, 5007, name.c_str());
    }
}

LRESULT CALLBACK AnswerDialogs(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_ACTIVATE) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        WCHAR szClass[16];
        if (GetClassNameW(hwnd, szClass, ARRAYSIZE(szClass)) && lstrcmpW(szClass, L"#32770") == 0) {
            ++g_answers.cDialogs;
            FillDialog(hwnd, *g_answers.pRandom);
            // Posted, so the dialog's own loop delivers them; a closed dialog drops the rest.
            PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, g_answers.pRandom->operator()() % 2), 0);
            PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
        }
    }
    return CallNextHookEx(g_hHook, nCode, wParam, lParam);
}

BOOL CALLBACK CountWindow(HWND, LPARAM lParam)
{
    ++*reinterpret_cast<size_t*>(lParam);
    return TRUE;
}

size_t ThreadWindows()
{
    size_t c = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&c));
    return c;
}

size_t WorkingSetKiB()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.WorkingSetSize / 1024;
}

struct Config {
    BOOL fManifest;
    BOOL fMessages;
};

class LongUse : public testing::TestWithParam<Config> {};

TEST_P(LongUse, ThousandsOfCommandsLeaveNothingBehind)
{
    const Config config = GetParam();
    Options = CommandLineOptions();
    Options.manifest = config.fManifest;
    Options.messages = config.fMessages;

    TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    g_answers = DialogAnswers();
    g_answers.fileNames = {
        folder.Write(L"small.bmp", SolidBitmapFileBytes(16, 16, 24, RGB(255, 0, 0))),
        folder.Write(L"large.bmp", SolidBitmapFileBytes(300, 200, 32, RGB(0, 255, 0))),
        folder.File(L"missing.bmp"),
        L"http://localhost/none.png",
    };
    std::mt19937 random(20261222u + config.fManifest * 2 + config.fMessages);
    g_answers.pRandom = &random;
    g_loaded.c = 0;
    ScopedSeam<decltype(g_pfnLoadImageW)> loadImage(g_pfnLoadImageW, RecordingLoadImage);

    const size_t cWindowsBefore = ThreadWindows();
    const size_t cLiveBlocksBefore = Allocation::Live();
    size_t cKiBAfterStart = 0;
    size_t cBoxes = 0;
    size_t cWindowsDuring = 0;
    {
        CActCtx actCtx;
        ASSERT_TRUE(actCtx.Activate(config.fManifest));
        BoxRecorder boxes;
        CMainWindow* pMainWindow = CreateMainWindow(SW_SHOWNOACTIVATE);
        ASSERT_NE(pMainWindow, nullptr) << (boxes.Boxes().empty() ? std::string("no box") : testing::PrintToString(boxes.Boxes()[0].text));
        HWND hwnd = FindWindowW(L"Tarnwell", nullptr);
        ASSERT_NE(hwnd, nullptr);
        // On a control without IListView the interface road warns once, at creation.
        EXPECT_EQ(boxes.Boxes().size(), config.fMessages ? 0u : 1u);
        g_hHook = SetWindowsHookExW(WH_CBT, AnswerDialogs, nullptr, GetCurrentThreadId());
        ASSERT_NE(g_hHook, nullptr);
        cKiBAfterStart = WorkingSetKiB();
        cWindowsDuring = ThreadWindows();

        const int cSteps = 3000;
        for (int i = 0; i < cSteps; ++i) {
            const unsigned kind = random() % 10;
            WPARAM wParam;
            if (kind == 0)
                wParam = MAKEWPARAM(c_rgUnknownIds[random() % ARRAYSIZE(c_rgUnknownIds)], 0);
            else if (kind == 1)
                wParam = MAKEWPARAM(c_rgCommandIds[random() % ARRAYSIZE(c_rgCommandIds)], 1 + random() % 2);
            else
                wParam = MAKEWPARAM(c_rgCommandIds[random() % ARRAYSIZE(c_rgCommandIds)], 0);
            SendMessageW(hwnd, WM_COMMAND, wParam, 0);
            // The window stays responsive: painting and a round trip still work.
            if (i % 250 == 0) {
                DWORD_PTR dwResult = 0;
                ASSERT_NE(SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &dwResult), 0);
                UpdateWindow(hwnd);
                ASSERT_EQ(ThreadWindows(), cWindowsDuring) << "a dialog was left open at step " << i;
                // At most the one bitmap the control holds is alive.
                ASSERT_LE(LiveBitmaps(), 1u) << "step " << i;
            }
        }
        cBoxes = boxes.Boxes().size();
        for (const RecordedBox& box : boxes.Boxes())
            ASSERT_EQ(box.caption, L"Tarnwell");

        DestroyWindow(hwnd);
        MSG msg;
        EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(msg.wParam, 0u);
        delete pMainWindow;
        UnhookWindowsHookEx(g_hHook);
        g_hHook = nullptr;
    }
    const size_t cKiBEnd = WorkingSetKiB();

    EXPECT_GT(g_answers.cDialogs, 100u);
    EXPECT_GT(g_loaded.c, 10u);
    EXPECT_EQ(LiveBitmaps(), 0u) << "the control deletes the bitmap it holds when it is destroyed";
    EXPECT_EQ(ThreadWindows(), cWindowsBefore);
    EXPECT_EQ(Allocation::Live(), cLiveBlocksBefore);
    // Memory stays bounded: far less than the run's bitmaps would take if they were kept.
    EXPECT_LT(cKiBEnd, cKiBAfterStart + 16 * 1024);
    std::printf("long use (manifest %d, messages %d): %zu dialogs, %zu boxes, %zu bitmaps loaded, "
                "working set %zu KiB after start, %zu KiB at the end\n",
                config.fManifest, config.fMessages, g_answers.cDialogs, cBoxes, g_loaded.c,
                cKiBAfterStart, cKiBEnd);
    Options = CommandLineOptions();
}

INSTANTIATE_TEST_SUITE_P(Configurations, LongUse,
                         testing::Values(Config{TRUE, TRUE}, Config{TRUE, FALSE}, Config{FALSE, TRUE},
                                         Config{FALSE, FALSE}),
                         [](const testing::TestParamInfo<Config>& param) {
                             return std::string(param.param.fManifest ? "Manifest" : "NoManifest") +
                                    (param.param.fMessages ? "Messages" : "Interface");
                         });

}  // namespace
