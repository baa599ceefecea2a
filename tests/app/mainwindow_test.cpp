// The main window: its class, its layout of the list view, its message routing, its failure
// paths and its teardown, against real windows.
#include <gtest/gtest.h>

#include <vector>

#include "app/mainwindow.h"
#include "app/options.h"
#include "app/program.h"
#include "commands/colordlg.h"
#include "listview/comctl.h"
#include "listview/wrapper.h"
#include "mainwindow_fixture.h"
#include "support/allocation.h"
#include "support/box_recorder.h"
#include "support/seam.h"

using namespace mwtest;

namespace {

// Takes a real main window through creation, layout, messages, failure and destruction. Tests make
// it through the MainWindow fixture or, for failures, call CreateMainWindow directly, then send
// messages and ask the window or its list view what changed. Where the outcome shows only from
// inside, a test subclasses a window and collects what passes through a file-level record pointer,
// which is cleared before the record goes away. Window and class are looked up by name, so a test
// must leave neither behind for the next.
bool ClassRegistered()
{
    WNDCLASSW wc;
    return GetClassInfoW(g_hInstance, L"Tarnwell", &wc) != FALSE;
}

TEST(MainWindow, ClassAndWindowAsTabled)
{
    // Declared before the window so that a message box raised during creation is recorded.
    BoxRecorder boxes;
    MainWindow window;
    ASSERT_NE(window.Object(), nullptr);
    ASSERT_NE(window.Hwnd(), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());

    WNDCLASSW wc = {};
    ASSERT_TRUE(GetClassInfoW(g_hInstance, L"Tarnwell", &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_VREDRAW));
    EXPECT_EQ(wc.lpfnWndProc, MainWndProc);
    EXPECT_EQ(wc.cbClsExtra, 0);
    // One pointer of extra space: 8 bytes in a 64-bit build, 4 in a 32-bit one. The binding check
    // below reads it at offset 0.
    EXPECT_EQ(wc.cbWndExtra, static_cast<int>(sizeof(LONG_PTR)));
    // The system's own icons and cursors are shared, so loading one again yields the same handle
    // and handles can be compared directly.
    EXPECT_EQ(wc.hIcon, LoadIconW(nullptr, IDI_APPLICATION));
    EXPECT_EQ(wc.hCursor, LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    EXPECT_EQ(wc.lpszMenuName, MAKEINTRESOURCEW(1));
    EXPECT_EQ(window.Object()->m_atom, static_cast<ATOM>(GetClassLongPtrW(window.Hwnd(), GCW_ATOM)));
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window.Hwnd(), GCLP_HICON)), wc.hIcon);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(window.Hwnd(), GCLP_HCURSOR)), wc.hCursor);

    // The object is bound in the window's extra bytes, a whole pointer wide.
    EXPECT_EQ(reinterpret_cast<CMainWindow*>(GetWindowLongPtrW(window.Hwnd(), 0)), window.Object());

    WCHAR szText[32] = {};
    GetWindowTextW(window.Hwnd(), szText, ARRAYSIZE(szText));
    EXPECT_STREQ(szText, L"Tarnwell");
    const DWORD dwStyle = GetWindowLongW(window.Hwnd(), GWL_STYLE);
    // The system adds WS_CLIPSIBLINGS to every top-level window; showing adds WS_VISIBLE.
    EXPECT_EQ(dwStyle & ~(WS_VISIBLE | WS_CLIPSIBLINGS), static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(dwStyle & WS_VISIBLE);
    // Without this style the main window's own painting is not clipped around the list view.
    EXPECT_FALSE(dwStyle & WS_CLIPCHILDREN);
    EXPECT_EQ(GetParent(window.Hwnd()), nullptr);

    // The class menu, resource 1, is the window's menu.
    HMENU hmenu = GetMenu(window.Hwnd());
    ASSERT_NE(hmenu, nullptr);
    HMENU hmenuResource = LoadMenuW(g_hInstance, MAKEINTRESOURCEW(1));
    ASSERT_NE(hmenuResource, nullptr);
    // The window has its own loaded copy of the menu, so the handles differ and the comparison
    // goes by item count and text. The second copy belongs to no window and has to be destroyed
    // here.
    ASSERT_EQ(GetMenuItemCount(hmenu), GetMenuItemCount(hmenuResource));
    for (int i = 0; i < GetMenuItemCount(hmenu); ++i) {
        WCHAR szShown[64] = {}, szResource[64] = {};
        GetMenuStringW(hmenu, i, szShown, ARRAYSIZE(szShown), MF_BYPOSITION);
        GetMenuStringW(hmenuResource, i, szResource, ARRAYSIZE(szResource), MF_BYPOSITION);
        EXPECT_STREQ(szShown, szResource) << i;
    }
    DestroyMenu(hmenuResource);

    HWND hwndList = window.ListView();
    ASSERT_NE(hwndList, nullptr);
    ASSERT_NE(window.Object()->m_pListView, nullptr);
    EXPECT_EQ(window.Object()->m_pListView->m_hwnd, hwndList);
    WCHAR szClass[32] = {};
    GetClassNameW(hwndList, szClass, ARRAYSIZE(szClass));
    EXPECT_STREQ(szClass, L"SysListView32");
    // An exact comparison, so no list-view style bit may be set either; the control therefore
    // starts in icon view, and the header test below has to switch to report view.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwndList, GWL_STYLE)),
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    EXPECT_EQ(GetWindowLongW(hwndList, GWL_EXSTYLE), 0);
    EXPECT_EQ(GetDlgCtrlID(hwndList), c_idListView);
    EXPECT_EQ(SendMessageW(hwndList, LVM_GETITEMCOUNT, 0, 0), 3);
    // CLR_NONE makes the item text transparent, so what lies behind it shows through.
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(hwndList, LVM_GETTEXTBKCOLOR, 0, 0)), CLR_NONE);
}

// Where the list view lands for pos and size, given the client size W x H at creation. A
// test computes the cases from the client size that the first window had.
struct LayoutCase {
    const char* pszName;
    // A function rather than a constant, because some positions depend on a client size known only
    // at run time.
    POINT (*pfnPos)(SIZE client);
    // A zero in either dimension means that the list view extends to that edge of the client area.
    SIZE size;
    RECT (*pfnExpected)(SIZE client);
};

// Right and bottom are worked out separately. Position 10,20 with size 150,0 gives right = 10 +
// 150 = 160 and bottom = the client height. A position beyond an edge gives a zero extent there,
// not a negative one: at client width + 30, left and right are equal. A negative position makes
// the list view larger than the client area, since it still reaches the far edge.
const LayoutCase c_rgLayoutCases[] = {
    {"default: whole client area", [](SIZE) { return POINT{0, 0}; }, {0, 0},
     [](SIZE c) { return RECT{0, 0, c.cx, c.cy}; }},
    {"pos only: to the right and bottom edges", [](SIZE) { return POINT{10, 20}; }, {0, 0},
     [](SIZE c) { return RECT{10, 20, c.cx, c.cy}; }},
    {"width 150, height to the bottom", [](SIZE) { return POINT{10, 20}; }, {150, 0},
     [](SIZE c) { return RECT{10, 20, 160, c.cy}; }},
    {"height 40, width to the right edge", [](SIZE) { return POINT{0, 5}; }, {0, 40},
     [](SIZE c) { return RECT{0, 5, c.cx, 45}; }},
    {"both given", [](SIZE) { return POINT{7, 9}; }, {120, 60}, [](SIZE) { return RECT{7, 9, 127, 69}; }},
    {"pos at the client width and height", [](SIZE c) { return POINT{c.cx, c.cy}; }, {0, 0},
     [](SIZE c) { return RECT{c.cx, c.cy, c.cx, c.cy}; }},
    {"pos beyond the client width", [](SIZE c) { return POINT{c.cx + 30, 4}; }, {0, 0},
     [](SIZE c) { return RECT{c.cx + 30, 4, c.cx + 30, c.cy}; }},
    {"pos beyond the client height", [](SIZE c) { return POINT{3, c.cy + 1}; }, {0, 0},
     [](SIZE c) { return RECT{3, c.cy + 1, c.cx, c.cy + 1}; }},
    {"negative pos: still to the edges", [](SIZE) { return POINT{-10, -20}; }, {0, 0},
     [](SIZE c) { return RECT{-10, -20, c.cx, c.cy}; }},
    {"negative pos with a given size", [](SIZE) { return POINT{-5, -6}; }, {50, 0},
     [](SIZE c) { return RECT{-5, -6, 45, c.cy}; }},
};

TEST(MainWindow, LayoutOfTheListView)
{
    // The probe window lives in its own block so that it is destroyed, and its class unregistered,
    // before the first case creates another.
    SIZE client;
    {
        MainWindow probe;
        ASSERT_NE(probe.Hwnd(), nullptr);
        client = probe.ClientSize();
    }
    // Leaves room for the fixed extents in the table, which reach 160 across and 69 down, so that
    // they differ from the client edges.
    ASSERT_GT(client.cx, 200);
    ASSERT_GT(client.cy, 100);

    for (const LayoutCase& layout : c_rgLayoutCases) {
        SCOPED_TRACE(layout.pszName);
        BoxRecorder boxes;
        const POINT pos = layout.pfnPos(client);
        MainWindow window(pos, layout.size);
        ASSERT_NE(window.Hwnd(), nullptr);
        // The expected rectangles were computed from the probe's client size and hold only if this
        // window has the same one.
        ASSERT_EQ(window.ClientSize().cx, client.cx);
        ASSERT_EQ(window.ClientSize().cy, client.cy);
        ASSERT_NE(window.ListView(), nullptr);
        const RECT rcExpected = layout.pfnExpected(client);
        const RECT rc = window.ListViewRect();
        EXPECT_EQ(rc.left, rcExpected.left);
        EXPECT_EQ(rc.top, rcExpected.top);
        EXPECT_EQ(rc.right, rcExpected.right);
        EXPECT_EQ(rc.bottom, rcExpected.bottom);
        EXPECT_EQ(window.Object()->m_xListView, pos.x);
        EXPECT_EQ(window.Object()->m_yListView, pos.y);

        // The main window never moves or resizes its child.
        for (SIZE resize : {SIZE{400, 300}, SIZE{client.cx + 200, client.cy + 150}, SIZE{120, 90}}) {
            // These are outer window sizes, both smaller and larger than at creation. The list
            // view's rectangle is taken in client coordinates, so it can be compared unchanged.
            SetWindowPos(window.Hwnd(), nullptr, 0, 0, resize.cx, resize.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            const RECT rcAfter = window.ListViewRect();
            EXPECT_TRUE(EqualRect(&rcAfter, &rc)) << resize.cx << "x" << resize.cy;
        }
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

// Builds a notification as the list view sends it.
NMLISTVIEW Notification(UINT_PTR idFrom, UINT code, int iSubItem, HWND hwndFrom)
{
    NMLISTVIEW nm = {};
    nm.hdr.hwndFrom = hwndFrom;
    nm.hdr.idFrom = idFrom;
    nm.hdr.code = code;
    // A column click concerns no item, which the list view reports as -1.
    nm.iItem = -1;
    nm.iSubItem = iSubItem;
    return nm;
}

// The control reports "no column" with all bits set; the cast to int turns that into -1, which
// cannot be confused with column 0.
int SelectedColumn(HWND hwndList)
{
    return static_cast<int>(SendMessageW(hwndList, LVM_GETSELECTEDCOLUMN, 0, 0));
}

TEST(MainWindow, ColumnClickTogglesTheSelectedColumn)
{
    MainWindow window;
    HWND hwndList = window.ListView();
    ASSERT_NE(hwndList, nullptr);
    ASSERT_EQ(SelectedColumn(hwndList), -1);

    struct Click {
        int iColumn;
        int iSelectedAfter;
    };
    // A click on the selected column clears the selection; a click on another moves it. From 1 the
    // second click gives -1, while 2 followed by 0 goes straight to 0. Column 0 is included to
    // show that it is treated as a real column and not as "none".
    const Click rgClicks[] = {{1, 1}, {1, -1}, {2, 2}, {0, 0}, {2, 2}, {2, -1}, {0, 0}, {0, -1}};
    for (const Click& click : rgClicks) {
        NMLISTVIEW nm = Notification(c_idListView, LVN_COLUMNCLICK, click.iColumn, hwndList);
        EXPECT_EQ(SendMessageW(window.Hwnd(), WM_NOTIFY, c_idListView, reinterpret_cast<LPARAM>(&nm)), 0);
        EXPECT_EQ(SelectedColumn(hwndList), click.iSelectedAfter) << click.iColumn;
    }
}

TEST(MainWindow, ClickOnTheRealHeaderTogglesTheSelectedColumn)
{
    MainWindow window;
    HWND hwndList = window.ListView();
    ASSERT_NE(hwndList, nullptr);
    // Report view shows the header; its clicks come back to the main window as LVN_COLUMNCLICK.
    SetWindowLongW(hwndList, GWL_STYLE, GetWindowLongW(hwndList, GWL_STYLE) | LVS_REPORT);
    HWND hwndHeader = reinterpret_cast<HWND>(SendMessageW(hwndList, LVM_GETHEADER, 0, 0));
    ASSERT_NE(hwndHeader, nullptr);
    // The lambda returns nothing because ASSERT_TRUE needs a void function; a failure leaves only
    // the lambda, and the selection check after the call then fails as well.
    auto clickColumn = [&](int iColumn) {
        RECT rc = {};
        ASSERT_TRUE(SendMessageW(hwndHeader, HDM_GETITEMRECT, iColumn, reinterpret_cast<LPARAM>(&rc)));
        // The middle of the header item, away from the dividers at its edges, where a press would
        // start resizing instead of a click. An item from 100 to 200 is pressed at x = 150.
        const LPARAM lParam = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        SendMessageW(hwndHeader, WM_LBUTTONDOWN, MK_LBUTTON, lParam);
        SendMessageW(hwndHeader, WM_LBUTTONUP, 0, lParam);
    };
    clickColumn(1);
    EXPECT_EQ(SelectedColumn(hwndList), 1);
    clickColumn(2);
    EXPECT_EQ(SelectedColumn(hwndList), 2);
    clickColumn(2);
    EXPECT_EQ(SelectedColumn(hwndList), -1);
}

TEST(MainWindow, OtherNotificationsGoToTheDefaultProcedure)
{
    MainWindow window;
    HWND hwndList = window.ListView();
    ASSERT_NE(hwndList, nullptr);
    // Starts with column 1 selected so that a notification wrongly taken for a column click would
    // visibly clear it.
    SendMessageW(hwndList, LVM_SETSELECTEDCOLUMN, 1, 0);
    ASSERT_EQ(SelectedColumn(hwndList), 1);

    struct Case {
        const char* pszName;
        UINT_PTR idFrom;
        UINT code;
    };
    // Each case differs from a real column click in the identifier or the code. 0x10064 is 65536 +
    // 100, so it would be accepted if the identifier were cut to 16 bits. The common and header
    // codes are defined as negative values, hence the casts to UINT.
    const Case rgCases[] = {
        {"another identifier", 101, LVN_COLUMNCLICK},
        {"identifier 0", 0, LVN_COLUMNCLICK},
        {"an identifier whose low word is 100", 0x10064, LVN_COLUMNCLICK},
        {"another list-view code", c_idListView, LVN_ITEMCHANGED},
        {"a common code", c_idListView, static_cast<UINT>(NM_CLICK)},
        {"the header's click", c_idListView, static_cast<UINT>(HDN_ITEMCLICKW)},
    };
    for (const Case& c : rgCases) {
        SCOPED_TRACE(c.pszName);
        // Column 1 again: handled, it would clear the selection.
        NMLISTVIEW nm = Notification(c.idFrom, c.code, 1, hwndList);
        // The default procedure gets its own copy, so the notification sent to the window is
        // untouched.
        NMLISTVIEW nmDefault = nm;
        const LRESULT lDefault =
            DefWindowProcW(window.Hwnd(), WM_NOTIFY, c.idFrom, reinterpret_cast<LPARAM>(&nmDefault));
        EXPECT_EQ(SendMessageW(window.Hwnd(), WM_NOTIFY, c.idFrom, reinterpret_cast<LPARAM>(&nm)), lDefault);
        EXPECT_EQ(SelectedColumn(hwndList), 1);
    }
}

// Records what the list view receives, then lets the control handle it.
struct Received {
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
};
// Null means that nothing is recorded and messages are only passed on.
std::vector<Received>* g_pReceived = nullptr;
WNDPROC g_pfnListViewProc = nullptr;

// Picks out just the two messages under test, since the control receives many others, and forwards
// everything to the original procedure so that the control keeps working.
LRESULT CALLBACK RecordingListViewProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (g_pReceived && (uMsg == WM_SYSCOLORCHANGE || uMsg == WM_WININICHANGE))
        g_pReceived->push_back({uMsg, wParam, lParam});
    return CallWindowProcW(g_pfnListViewProc, hwnd, uMsg, wParam, lParam);
}

TEST(MainWindow, SystemChangesReachTheListView)
{
    MainWindow window;
    HWND hwndList = window.ListView();
    ASSERT_NE(hwndList, nullptr);
    std::vector<Received> received;
    g_pReceived = &received;
    g_pfnListViewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwndList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingListViewProc)));

    static const WCHAR szSection[] = L"intl";
    // The parameters differ between the cases so that a message forwarded with zeros or with
    // another message's values would fail. The section name is compared as a pointer, not as text.
    const Received rgSent[] = {
        {WM_SYSCOLORCHANGE, 0x1234, 0x5678},
        {WM_WININICHANGE, SPI_SETNONCLIENTMETRICS, reinterpret_cast<LPARAM>(szSection)},
        {WM_WININICHANGE, 0, 0},
    };
    for (const Received& sent : rgSent) {
        received.clear();
        // The record is cleared before this direct call, so the single entry expected below covers
        // both calls: the default procedure delivers nothing to the list view, and the main window
        // forwards exactly once.
        const LRESULT lDefault = DefWindowProcW(window.Hwnd(), sent.uMsg, sent.wParam, sent.lParam);
        EXPECT_EQ(SendMessageW(window.Hwnd(), sent.uMsg, sent.wParam, sent.lParam), lDefault);
        ASSERT_EQ(received.size(), 1u) << sent.uMsg;
        EXPECT_EQ(received[0].uMsg, sent.uMsg);
        EXPECT_EQ(received[0].wParam, sent.wParam);
        EXPECT_EQ(received[0].lParam, sent.lParam);
    }

    // The recorder comes off before the local vector goes out of scope; the fixture destroys the
    // window after that and the list view still receives messages.
    SetWindowLongPtrW(hwndList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnListViewProc));
    g_pReceived = nullptr;
}

// Watches the main window's WM_DESTROY from outside: what is left once the handler returns.
struct DestroySnapshot {
    bool fSeen = false;
    bool fListViewAlive = true;
    CListViewWrapper* pListView = reinterpret_cast<CListViewWrapper*>(1);
    CBkColorDlg* pBkColorDlg = nullptr;
    bool fQuitPosted = false;
};
DestroySnapshot* g_pSnapshot = nullptr;
WNDPROC g_pfnMainProc = nullptr;
HWND g_hwndWatchedList = nullptr;

// Calls the real procedure first, so the snapshot shows the state its WM_DESTROY handling leaves.
// The window's extra bytes are still readable at this point, which gives access to the object.
LRESULT CALLBACK WatchingMainProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CallWindowProcW(g_pfnMainProc, hwnd, uMsg, wParam, lParam);
    if (uMsg == WM_DESTROY && g_pSnapshot) {
        CMainWindow* pMain = reinterpret_cast<CMainWindow*>(GetWindowLongPtrW(hwnd, 0));
        g_pSnapshot->fSeen = true;
        // The children get their own WM_DESTROY only after this one returns.
        g_pSnapshot->fListViewAlive = IsWindow(g_hwndWatchedList) != FALSE;
        g_pSnapshot->pListView = pMain->m_pListView;
        g_pSnapshot->pBkColorDlg = pMain->m_pBkColorDlg;
        MSG msg;
        // The quit message is only looked at, not removed, because the test counts it afterwards
        // with DrainQuit.
        g_pSnapshot->fQuitPosted = PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) && msg.wParam == 0;
    }
    return lResult;
}

TEST(MainWindow, DestroyDropsTheListViewAndPostsQuit)
{
    // A quit message left from earlier would spoil the count of exactly one below.
    DrainQuit();
    MainWindow window;
    ASSERT_NE(window.Hwnd(), nullptr);
    CMainWindow* pMain = window.Object();
    g_hwndWatchedList = window.ListView();
    ASSERT_NE(g_hwndWatchedList, nullptr);
    // The handle is copied now because the wrapper that holds it is gone after the destruction.
    // GetObjectType gives OBJ_BRUSH while the brush exists and 0 once it has been deleted.
    const HBRUSH hbrBackground = pMain->m_pListView->m_hbrBackground;
    ASSERT_EQ(GetObjectType(hbrBackground), static_cast<DWORD>(OBJ_BRUSH));
    // A dialog object made by a command stays until the destructor.
    CBkColorDlg* pDlg = new CBkColorDlg;
    // Set by hand in place of running the command; the local pointer serves only for comparison
    // later.
    pMain->m_pBkColorDlg = pDlg;

    DestroySnapshot snapshot;
    g_pSnapshot = &snapshot;
    g_pfnMainProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window.Hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchingMainProc)));
    ASSERT_TRUE(DestroyWindow(window.Hwnd()));
    g_pSnapshot = nullptr;

    EXPECT_TRUE(snapshot.fSeen);
    EXPECT_FALSE(snapshot.fListViewAlive);
    EXPECT_EQ(snapshot.pListView, nullptr);
    EXPECT_TRUE(snapshot.fQuitPosted);
    EXPECT_EQ(snapshot.pBkColorDlg, pDlg);
    EXPECT_EQ(pMain->m_pListView, nullptr);
    EXPECT_EQ(pMain->m_pBkColorDlg, pDlg);
    EXPECT_EQ(GetObjectType(hbrBackground), 0u);
    // Starts at a value other than the expected 0, so the check proves that an exit code was
    // really read.
    WPARAM wExit = 99;
    EXPECT_EQ(DrainQuit(&wExit), 1);
    EXPECT_EQ(wExit, 0u);
    // The class stays registered until the object goes.
    EXPECT_TRUE(ClassRegistered());
}

TEST(MainWindow, DestructorUnregistersTheClass)
{
    {
        MainWindow window;
        ASSERT_NE(window.Hwnd(), nullptr);
        ASSERT_TRUE(ClassRegistered());
    }
    // The block above has ended, so the fixture's destructor has deleted the main window object.
    EXPECT_FALSE(ClassRegistered());
    // And it can be registered again by the next object.
    MainWindow again;
    EXPECT_NE(again.Hwnd(), nullptr);
}

ATOM WINAPI FailRegisterClass(const WNDCLASSW*)
{
    return 0;
}

HWND WINAPI FailCreateWindow(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID)
{
    return nullptr;
}

// ImageList_ReplaceIcon signals failure with -1, since 0 is a valid image index.
int WINAPI FailReplaceIcon(HIMAGELIST, int, HICON)
{
    return -1;
}

TEST(MainWindow, FailuresAreReportedOnceAndLeaveNothing)
{
    struct Case {
        const char* pszName;
        void (*pfnArrange)(ComCtl32::Functions& overrides, MainWindowApi& api);
        // Selects the failing allocation by position: 0 makes the first one fail, which is the
        // main window object, and 1 lets that succeed and fails the next, the list-view wrapper.
        size_t cAllocations;  // nothrow allocations that succeed; SIZE_MAX: all
        const wchar_t* pszText;
    };
    // Failures while the list view is being set up carry the same text as a failed window
    // creation, because they make that creation fail. Only class registration and the main window
    // object have texts of their own.
    const Case rgCases[] = {
        {"class registration", [](ComCtl32::Functions&, MainWindowApi& api) { api.pfnRegisterClassW = FailRegisterClass; },
         SIZE_MAX, L"Error registering window class"},
        {"window creation", [](ComCtl32::Functions&, MainWindowApi& api) { api.pfnCreateWindowExW = FailCreateWindow; },
         SIZE_MAX, L"Error creating main window"},
        {"sample image list",
         [](ComCtl32::Functions& overrides, MainWindowApi&) { overrides.pfnImageList_Create = FailImageListCreate; },
         SIZE_MAX, L"Error creating main window"},
        {"sample icon",
         [](ComCtl32::Functions& overrides, MainWindowApi&) { overrides.pfnImageList_ReplaceIcon = FailReplaceIcon; },
         SIZE_MAX, L"Error creating main window"},
        {"the main window object", [](ComCtl32::Functions&, MainWindowApi&) {}, 0, L"Insufficient memory"},
        {"the list-view wrapper", [](ComCtl32::Functions&, MainWindowApi&) {}, 1, L"Error creating main window"},
    };
    for (const Case& c : rgCases) {
        SCOPED_TRACE(c.pszName);
        Options = CommandLineOptions();
        DrainQuit();
        BoxRecorder boxes;
        // Each case changes a copy of the current tables, so functions it does not replace keep
        // their present values.
        ComCtl32::Functions overrides = ComCtl32::g_overrides;
        MainWindowApi api = g_mainWindowApi;
        c.pfnArrange(overrides, api);
        CMainWindow* pMain;
        {
            ScopedSeam<ComCtl32::Functions> overridesSeam(ComCtl32::g_overrides, overrides);
            ScopedSeam<MainWindowApi> apiSeam(g_mainWindowApi, api);
            if (c.cAllocations == SIZE_MAX) {
                pMain = CreateMainWindow(SW_SHOWNOACTIVATE);
            } else {
                // Limited to the call itself, so allocations made by the test are not affected.
                // Exactly one failure shows that creation stopped there instead of going on to
                // allocate more.
                Allocation::FailAfter failing(c.cAllocations);
                pMain = CreateMainWindow(SW_SHOWNOACTIVATE);
                EXPECT_EQ(failing.Failed(), 1u);
            }
        }
        EXPECT_EQ(pMain, nullptr);
        delete pMain;
        // Stops here on any other count, because the next line reads the first box.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const RecordedBox& box = boxes.Boxes()[0];
        EXPECT_EQ(box.text, c.pszText);
        EXPECT_EQ(box.caption, L"Tarnwell");
        EXPECT_EQ(box.hwndOwner, nullptr);
        EXPECT_EQ(box.uStyle & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(FindWindowW(L"Tarnwell", nullptr), nullptr);
        // Message-only windows are not found by FindWindowW and need a search of their own.
        EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, L"Tarnwell", nullptr), nullptr);
        EXPECT_FALSE(ClassRegistered());
        // A creation that fails after the window exists still destroys it, and WM_DESTROY posts a
        // quit message that must not reach the next case.
        DrainQuit();
    }
    Options = CommandLineOptions();

    // Nothing is left behind that would stop the next window.
    BoxRecorder boxes;
    MainWindow window;
    EXPECT_NE(window.Hwnd(), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
