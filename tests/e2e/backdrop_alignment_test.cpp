// The backdrop as the screen shows it: with the list view's background colour cleared, each
// item's stripe lies exactly on the item's bounds rectangle as the control reports it, the
// rest of the list view shows the backdrop colour, and the main window around it the gradient.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "driver/remote_listview.h"
#include "e2e/scenario.h"
#include "e2e/suite.h"
#include "res/resource.h"

namespace e2e {

namespace {

// Each case runs the program as a process of its own, posts it the menu commands a user would
// choose, and then compares two independent readings: the item rectangles the control reports and
// the pixels captured from its windows. Both readings are in the list view's client coordinates,
// so they compare without further conversion. The order matters: the commands must be handled
// before either reading is taken, or rectangles and pixels could describe different states. The
// expected colours follow from the item index alone, even items taking the first stripe colour and
// odd ones the second.
constexpr COLORREF c_clrStripe0 = RGB(192, 128, 128);
constexpr COLORREF c_clrStripe1 = RGB(128, 192, 128);
constexpr COLORREF c_clrBackdrop = RGB(128, 128, 192);
// These two repeat the /pos:10,20 argument passed at the start and must change together with it.
constexpr int c_xListView = 10;
constexpr int c_yListView = 20;

struct Case {
    Configuration config;
    UINT idView;  // 0: the view the program starts with
    const char* pszView;
};

void PrintTo(const Case& c, std::ostream* pOut) { *pOut << c.config.Name() << "_" << c.pszView; }

// A COLORREF keeps red in its lowest byte, so the text reads blue, green, red: RGB(192, 128, 128)
// comes out as 8080C0.
std::string Hex(COLORREF clr)
{
    char sz[16];
    wsprintfA(sz, "%06lX", static_cast<unsigned long>(clr));
    return sz;
}

// A snapshot of a window's client area, stored row by row: in a picture 200 wide, the pixel at 3,2
// has index 403. At() does not check its arguments, so callers ask Contains() first.
class Pixels {
public:
    bool Capture(HWND hwnd) { return CaptureClient(hwnd, &m_cx, &m_cy, &m_pixels); }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_cx && y < m_cy; }
    COLORREF At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_cx + x]; }

private:
    int m_cx = 0;
    int m_cy = 0;
    std::vector<COLORREF> m_pixels;
};

class BackdropAlignment : public testing::TestWithParam<Case> {};

TEST_P(BackdropAlignment, StripesLieOnTheItemBounds)
{
    const Case& testCase = GetParam();
    Program program;
    std::vector<std::wstring> args = testCase.config.Args();
    args.push_back(L"/pos:10,20");
    std::string error;
    ASSERT_TRUE(program.Start(ProgramPath(), args, &error)) << error;
    if (!testCase.config.fMessages) {
        // Without the message option a warning comes first; it has to be answered and gone before
        // the main window is looked for.
        HWND hwndBox = program.WaitForMessageBox();
        ASSERT_TRUE(hwndBox) << "no warning about the missing IListView";
        ASSERT_TRUE(ClickButton(hwndBox, IDOK));
        ASSERT_TRUE(program.WaitForWindowGone(hwndBox));
    }
    HWND hwndMain = program.WaitForMainWindow();
    ASSERT_TRUE(hwndMain);
    HWND hwndListView = GetDlgItem(hwndMain, IDC_LISTVIEW);
    ASSERT_TRUE(hwndListView);

    // As a user would: the view, "Background, Color, Clear", then "Window, Redraw".
    if (testCase.idView) {
        ASSERT_TRUE(program.PostCommand(testCase.idView));
    }
    ASSERT_TRUE(program.PostCommand(IDM_BKCOLOR_CLEAR));
    // Posted after the clear, so that the redraw paints with the colour already cleared.
    ASSERT_TRUE(program.PostCommand(IDM_WINDOW_REDRAW));
    ASSERT_TRUE(program.WaitForIdle(300));
    ASSERT_TRUE(program.MessageBoxes().empty());

    // The control writes an item's rectangle through a pointer valid only in its own process,
    // hence the rights to allocate, write and read memory there.
    HANDLE hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
                                  FALSE, program.ProcessId());
    ASSERT_TRUE(hProcess) << "OpenProcess failed, error " << GetLastError();
    LRESULT cItems = 0;
    ASSERT_TRUE(SendTimeout(hwndListView, LVM_GETITEMCOUNT, 0, 0, &cItems));
    ASSERT_EQ(3, cItems);
    std::vector<RECT> bounds(static_cast<size_t>(cItems));
    {
        // The inner block destroys this helper before the process handle it was given is closed.
        const CRemoteListView remote(hProcess, hwndListView);
        ASSERT_TRUE(remote.IsValid());
        for (int i = 0; i < cItems; ++i)
            ASSERT_TRUE(remote.ItemRect(i, LVIR_BOUNDS, &bounds[i])) << "item " << i;
    }
    CloseHandle(hProcess);

    // The column headers of the details view paint themselves over the list view's top.
    RECT rcHeader = {};
    LRESULT lHeader = 0;
    ASSERT_TRUE(SendTimeout(hwndListView, LVM_GETHEADER, 0, 0, &lHeader));
    HWND hwndHeader = reinterpret_cast<HWND>(lHeader);
    // Without a visible header rcHeader stays empty; PtInRect then matches no point and no pixel
    // is left out.
    if (hwndHeader && IsWindowVisible(hwndHeader)) {
        GetWindowRect(hwndHeader, &rcHeader);
        MapWindowPoints(HWND_DESKTOP, hwndListView, reinterpret_cast<POINT*>(&rcHeader), 2);
    }

    Pixels list;
    ASSERT_TRUE(list.Capture(hwndListView));
    // Points off the captured area or under the header are passed over silently: an item starting
    // at x = 0 has no pixel to its left to check.
    auto expectAt = [&](int x, int y, COLORREF clr, const std::string& where) {
        const POINT pt = {x, y};
        if (!list.Contains(x, y) || PtInRect(&rcHeader, pt))
            return;
        EXPECT_EQ(Hex(clr), Hex(list.At(x, y))) << where << " at " << x << "," << y;
    };
    // PtInRect leaves out the right and bottom edges, so the pixel at rc.right belongs to a
    // neighbour or to the backdrop, never to the item itself.
    auto stripeOf = [&](int x, int y) -> COLORREF {
        for (int i = 0; i < cItems; ++i) {
            POINT pt = {x, y};
            if (PtInRect(&bounds[i], pt))
                return i % 2 ? c_clrStripe1 : c_clrStripe0;
        }
        return c_clrBackdrop;
    };
    for (int i = 0; i < cItems; ++i) {
        const RECT& rc = bounds[i];
        SCOPED_TRACE("item " + std::to_string(i) + " bounds " + std::to_string(rc.left) + "," +
                     std::to_string(rc.top) + "-" + std::to_string(rc.right) + "," + std::to_string(rc.bottom));
        // At least three pixels each way, so that the corners tested below are distinct pixels.
        ASSERT_LT(rc.left + 2, rc.right);
        ASSERT_LT(rc.top + 2, rc.bottom);
        const COLORREF clr = i % 2 ? c_clrStripe1 : c_clrStripe0;
        // The corners inside, where neither icon nor label is drawn...
        expectAt(rc.left, rc.top, clr, "top left corner");
        expectAt(rc.right - 1, rc.top, clr, "top right corner");
        expectAt(rc.left, rc.bottom - 1, clr, "bottom left corner");
        // ...and the pixels just outside, which belong to the backdrop or a neighbour.
        expectAt(rc.left - 1, rc.top, stripeOf(rc.left - 1, rc.top), "left of the item");
        expectAt(rc.left, rc.top - 1, stripeOf(rc.left, rc.top - 1), "above the item");
        expectAt(rc.right, rc.top, stripeOf(rc.right, rc.top), "right of the item");
        expectAt(rc.left, rc.bottom, stripeOf(rc.left, rc.bottom), "below the item");
    }
    // Far from every item: the backdrop.
    expectAt(list.Width() - 2, list.Height() - 2, c_clrBackdrop, "bottom right of the list view");

    // The main window around the list view: its vertical gradient, not the backdrop.
    Pixels main;
    ASSERT_TRUE(main.Capture(hwndMain));
    RECT rcList;
    ASSERT_TRUE(GetWindowRect(hwndListView, &rcList));
    MapWindowPoints(HWND_DESKTOP, hwndMain, reinterpret_cast<POINT*>(&rcList), 2);
    EXPECT_EQ(c_xListView, rcList.left);
    EXPECT_EQ(c_yListView, rcList.top);
    // The second and third points touch the list view's left and top edges, where a backdrop one
    // pixel too large would show.
    const POINT outside[] = {{2, 2}, {c_xListView - 1, c_yListView}, {c_xListView, c_yListView - 1},
                             {main.Width() / 2, main.Height() - 2}, {main.Width() - 2, main.Height() / 2}};
    for (const POINT& pt : outside) {
        POINT ptTest = pt;
        if (PtInRect(&rcList, ptTest) || !main.Contains(pt.x, pt.y))
            continue;
        // From 0xC0,0xC0,0x80 at the top to 0x80,0x80,0xC0 at the bottom.
        const int nStep = 64 * pt.y / main.Height();
        const COLORREF clrShown = main.At(pt.x, pt.y);
        // The tolerance of 2 absorbs rounding in the gradient. In a window 400 high, y = 100 gives
        // step 16, so 176, 176, 144 is expected.
        EXPECT_LE(std::abs(GetRValue(clrShown) - (192 - nStep)), 2) << Hex(clrShown) << " at " << pt.x << "," << pt.y;
        EXPECT_LE(std::abs(GetGValue(clrShown) - (192 - nStep)), 2) << Hex(clrShown) << " at " << pt.x << "," << pt.y;
        EXPECT_LE(std::abs(GetBValue(clrShown) - (128 + nStep)), 2) << Hex(clrShown) << " at " << pt.x << "," << pt.y;
    }

    ASSERT_TRUE(program.CloseMainWindow());
    // Starts as a failure, so an exit code that was not filled in cannot pass for 0.
    DWORD dwExitCode = 1;
    ASSERT_TRUE(program.WaitForExit(c_msExitTimeout, &dwExitCode));
    EXPECT_EQ(0u, dwExitCode);
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Configuration& config : c_allConfigurations) {
        cases.push_back({config, 0, "Icons"});
        cases.push_back({config, IDM_VIEW_DETAILS, "Details"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Backdrop, BackdropAlignment, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& param) {
                             // GoogleTest needs a unique name for each case; configuration and
                             // view together give one.
                             return param.param.config.Name() + "_" + param.param.pszView;
                         });

}  // namespace

}  // namespace e2e
