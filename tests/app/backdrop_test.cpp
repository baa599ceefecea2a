// The main window's background, read back pixel by pixel: the gradient, the list view's
// backdrop and its stripes, in memory device contexts, in the main window's own device context
// and in the list view's, which the control uses when it has its parent erase for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/options.h"
#include "common/gdi_objects.h"
#include "listview/comctl.h"
#include "listview/wrapper.h"
#include "mainwindow_fixture.h"
#include "support/allocation.h"
#include "support/box_recorder.h"
#include "support/seam.h"

using namespace mwtest;

namespace {

bool IsStripe(COLORREF clr, int k)
{
    return clr == c_rgclrStripe[k];
}

RECT ItemRect(HWND hwndList, int iItem, int nCode = LVIR_BOUNDS)
{
    RECT rc = {nCode, 0, 0, 0};
    if (!SendMessageW(hwndList, LVM_GETITEMRECT, iItem, reinterpret_cast<LPARAM>(&rc)))
        SetRectEmpty(&rc);
    return rc;
}

POINT ListViewOrigin(HWND hwndMain)
{
    POINT pt = {0, 0};
    MapWindowPoints(GetDlgItem(hwndMain, c_idListView), hwndMain, &pt, 1);
    return pt;
}

struct PaintLayout {
    const char* pszName;
    POINT pos;
    SIZE size;
};

const PaintLayout c_rgPaintLayouts[] = {
    {"whole client area", {0, 0}, {0, 0}},
    {"at 10,20", {10, 20}, {0, 0}},
    {"at 10,20, 150 wide", {10, 20}, {150, 0}},
    {"at -10,-20", {-10, -20}, {0, 0}},
    {"smaller than its items", {30, 40}, {180, 60}},
};

TEST(Backdrop, EraseAndPrintIntoMemory)
{
    for (const PaintLayout& layout : c_rgPaintLayouts) {
        SCOPED_TRACE(layout.pszName);
        MainWindow window(layout.pos, layout.size);
        ASSERT_NE(window.Hwnd(), nullptr);
        HWND hwndList = window.ListView();
        const SIZE client = window.ClientSize();
        const int cStripes = static_cast<int>(SendMessageW(hwndList, LVM_GETITEMCOUNT, 0, 0));

        const Picture erased = PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND);
        const Scene scene = SceneOf(window.Hwnd(), true);
        ASSERT_EQ(scene.stripes.size(), static_cast<size_t>(cStripes));
        EXPECT_TRUE(MatchesScene(erased, scene));

        // Each stripe is really there, in its colour, and the list view's area around it.
        RECT rcClient;
        GetClientRect(hwndList, &rcClient);
        const POINT ptList = ListViewOrigin(window.Hwnd());
        int cVisible = 0;
        for (int i = 0; i < cStripes; ++i) {
            RECT rc = ItemRect(hwndList, i);
            IntersectRect(&rc, &rc, &rcClient);
            OffsetRect(&rc, ptList.x, ptList.y);
            if (rc.left < 0)
                rc.left = 0;
            if (rc.top < 0)
                rc.top = 0;
            if (IsRectEmpty(&rc))
                continue;
            ++cVisible;
            EXPECT_PRED2(IsStripe, erased.At(rc.left, rc.top), i % 2) << i;
            EXPECT_PRED2(IsStripe, erased.At(rc.right - 1, rc.bottom - 1), i % 2) << i;
        }
        EXPECT_GE(cVisible, 2);

        // WM_PRINTCLIENT: the gradient alone, top 192,192,128 to nearly 128,128,192, constant along x.
        const Picture printed = PaintIntoMemory(window.Hwnd(), WM_PRINTCLIENT, PRF_CLIENT | PRF_ERASEBKGND);
        EXPECT_TRUE(MatchesScene(printed, SceneOf(window.Hwnd(), false)));
        EXPECT_EQ(printed.At(0, 0), RGB(192, 192, 128));
        const COLORREF clrBottom = printed.At(0, client.cy - 1);
        EXPECT_LE(GetRValue(clrBottom), 129);
        EXPECT_GE(GetBValue(clrBottom), 191);
        int cUneven = 0;
        for (int y = 0; y < printed.cy; ++y) {
            for (int x = 1; x < printed.cx; ++x)
                cUneven += printed.At(x, y) != printed.At(0, y);
        }
        EXPECT_EQ(cUneven, 0);
    }
}

TEST(Backdrop, StripesAreClippedToTheListView)
{
    MainWindow window({30, 40}, {180, 60});
    ASSERT_NE(window.Hwnd(), nullptr);
    HWND hwndList = window.ListView();
    RECT rcClient;
    GetClientRect(hwndList, &rcClient);
    // The items reach beyond the control: the first is cut at the bottom, the second also at the right.
    SendMessageW(hwndList, LVM_SETITEMPOSITION, 1, MAKELPARAM(rcClient.right - 40, 0));
    GetClientRect(hwndList, &rcClient);
    ASSERT_GT(ItemRect(hwndList, 0).bottom, rcClient.bottom);
    ASSERT_GT(ItemRect(hwndList, 1).right, rcClient.right);
    ASSERT_LT(ItemRect(hwndList, 1).left, rcClient.right);

    const Picture erased = PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND);
    EXPECT_TRUE(MatchesScene(erased, SceneOf(window.Hwnd(), true)));
    // Just below and just right of the control: the gradient, not a stripe.
    const int yBelow = 40 + rcClient.bottom;
    const int xRight = 30 + rcClient.right;
    for (int x = 30; x < xRight; ++x)
        EXPECT_EQ(erased.At(x, yBelow), erased.At(0, yBelow)) << x;
    for (int y = 40; y < yBelow; ++y)
        EXPECT_EQ(erased.At(xRight, y), erased.At(0, y)) << y;
}

TEST(Backdrop, StripeColourFollowsTheItemIndex)
{
    MainWindow window({10, 20});
    ASSERT_NE(window.Hwnd(), nullptr);
    HWND hwndList = window.ListView();

    // Each item in turn is moved out of sight; the others keep the colour of their index.
    for (int iHidden = 0; iHidden < 3; ++iHidden) {
        SCOPED_TRACE(iHidden);
        RECT rcHome = ItemRect(hwndList, iHidden);
        POINT ptHome = {};
        SendMessageW(hwndList, LVM_GETITEMPOSITION, iHidden, reinterpret_cast<LPARAM>(&ptHome));
        SendMessageW(hwndList, LVM_SETITEMPOSITION, iHidden, MAKELPARAM(-400, -400));
        RECT rcClient, rcHidden = ItemRect(hwndList, iHidden), rcVisible;
        GetClientRect(hwndList, &rcClient);
        ASSERT_FALSE(IntersectRect(&rcVisible, &rcHidden, &rcClient));

        const Picture erased = PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND);
        EXPECT_TRUE(MatchesScene(erased, SceneOf(window.Hwnd(), true)));
        const POINT ptList = ListViewOrigin(window.Hwnd());
        for (int i = 0; i < 3; ++i) {
            const RECT rc = ItemRect(hwndList, i);
            if (i == iHidden) {
                // Its old place shows the plain backdrop.
                EXPECT_EQ(erased.At(ptList.x + rcHome.left + 1, ptList.y + rcHome.top + 1), c_clrBackdrop);
                continue;
            }
            EXPECT_PRED2(IsStripe, erased.At(ptList.x + rc.left + 1, ptList.y + rc.top + 1), i % 2) << i;
        }
        SendMessageW(hwndList, LVM_SETITEMPOSITION, iHidden, MAKELPARAM(ptHome.x, ptHome.y));
    }

    // In report view, scrolled down by a row: the first item is out of sight above, and the
    // rows that show keep their index's colour.
    SetWindowLongW(hwndList, GWL_STYLE, GetWindowLongW(hwndList, GWL_STYLE) | LVS_REPORT);
    SetWindowPos(hwndList, nullptr, 0, 0, 300, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT rcRow0 = ItemRect(hwndList, 0);
    ASSERT_TRUE(SendMessageW(hwndList, LVM_SCROLL, 0, rcRow0.bottom - rcRow0.top));
    ASSERT_EQ(SendMessageW(hwndList, LVM_GETTOPINDEX, 0, 0), 1);
    {
        const RECT rc0 = ItemRect(hwndList, 0), rc1 = ItemRect(hwndList, 1);
        RECT rcHeader = {};
        GetWindowRect(reinterpret_cast<HWND>(SendMessageW(hwndList, LVM_GETHEADER, 0, 0)), &rcHeader);
        // The header covers the rows above the first shown one; the stripes still go under it,
        // clipped only by the client area.
        ASSERT_LE(rc0.bottom, rcHeader.bottom - rcHeader.top);
        const Picture erased = PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND);
        EXPECT_TRUE(MatchesScene(erased, SceneOf(window.Hwnd(), true)));
        const POINT ptList = ListViewOrigin(window.Hwnd());
        EXPECT_PRED2(IsStripe, erased.At(ptList.x + rc1.left + 1, ptList.y + rc1.top + 1), 1);
    }

    // With no items the list view's area is one block of the backdrop colour.
    SendMessageW(hwndList, LVM_DELETEALLITEMS, 0, 0);
    const Scene scene = SceneOf(window.Hwnd(), true);
    EXPECT_TRUE(scene.stripes.empty());
    EXPECT_TRUE(MatchesScene(PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND), scene));
}

// A brush that fails to be made, by colour.
COLORREF g_clrFailingBrush = CLR_NONE;

HBRUSH WINAPI CreateBrushFailingOne(COLORREF clr)
{
    return clr == g_clrFailingBrush ? nullptr : CreateSolidBrush(clr);
}

TEST(Backdrop, MissingBrushes)
{
    struct Case {
        const char* pszName;
        COLORREF clrFailing;
        bool fBackdrop;
        bool fStripes;
    };
    const Case rgCases[] = {
        {"no background brush: no backdrop at all", c_clrBackdrop, false, false},
        {"no first stripe brush: no stripes", c_rgclrStripe[0], true, false},
        {"no second stripe brush: no stripes", c_rgclrStripe[1], true, false},
    };
    for (const Case& c : rgCases) {
        SCOPED_TRACE(c.pszName);
        g_clrFailingBrush = c.clrFailing;
        ScopedSeam<HBRUSH(WINAPI*)(COLORREF)> seam(g_pfnCreateSolidBrush, CreateBrushFailingOne);
        BoxRecorder boxes;
        MainWindow window({10, 20});
        ASSERT_NE(window.Hwnd(), nullptr);
        EXPECT_TRUE(boxes.Boxes().empty());
        const Picture erased = PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND);
        EXPECT_TRUE(MatchesScene(erased, SceneOf(window.Hwnd(), c.fBackdrop, c.fStripes)));
    }

    // The same when a brush goes missing later: the painting looks at the fields each time.
    MainWindow window({10, 20});
    ASSERT_NE(window.Hwnd(), nullptr);
    CListViewWrapper* pWrapper = window.Object()->m_pListView;
    DeleteObject(pWrapper->m_hbrStripe[1]);
    pWrapper->m_hbrStripe[1] = nullptr;
    pWrapper->m_fStripes = FALSE;
    EXPECT_TRUE(MatchesScene(PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND), SceneOf(window.Hwnd(), true, false)));
    DeleteObject(pWrapper->m_hbrBackground);
    pWrapper->m_hbrBackground = nullptr;
    EXPECT_TRUE(MatchesScene(PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND), SceneOf(window.Hwnd(), false)));
}

// Sees the main window's WM_CREATE from outside: the picture before the handler has made the
// list view, and after it (failed or not).
struct CreateWatch {
    HHOOK hhook = nullptr;
    WNDPROC pfnOriginal = nullptr;
    bool fSeen = false;
    LRESULT lCreate = 0;
    Picture before;
    Picture after;
    Scene sceneGradient;
};
CreateWatch* g_pCreateWatch = nullptr;

LRESULT CALLBACK WatchingCreateProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CreateWatch& watch = *g_pCreateWatch;
    if (uMsg != WM_CREATE)
        return CallWindowProcW(watch.pfnOriginal, hwnd, uMsg, wParam, lParam);
    watch.fSeen = true;
    watch.sceneGradient = SceneOf(hwnd, false);
    watch.before = PaintIntoMemory(hwnd, WM_ERASEBKGND);
    watch.lCreate = CallWindowProcW(watch.pfnOriginal, hwnd, uMsg, wParam, lParam);
    watch.after = PaintIntoMemory(hwnd, WM_ERASEBKGND);
    return watch.lCreate;
}

LRESULT CALLBACK SubclassTarnwellOnCreate(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && g_pCreateWatch && !g_pCreateWatch->pfnOriginal) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        WCHAR szClass[32] = {};
        GetClassNameW(hwnd, szClass, ARRAYSIZE(szClass));
        if (lstrcmpW(szClass, L"Tarnwell") == 0) {
            g_pCreateWatch->pfnOriginal = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchingCreateProc)));
        }
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST(Backdrop, GradientAloneWithoutAListView)
{
    for (bool fFailCreate : {false, true}) {
        SCOPED_TRACE(fFailCreate ? "OnCreate failed" : "before the list view exists");
        BoxRecorder boxes;
        CreateWatch watch;
        g_pCreateWatch = &watch;
        watch.hhook = SetWindowsHookExW(WH_CBT, SubclassTarnwellOnCreate, nullptr, GetCurrentThreadId());
        ASSERT_NE(watch.hhook, nullptr);
        ComCtl32::Functions overrides = ComCtl32::g_overrides;
        if (fFailCreate)
            overrides.pfnImageList_Create = FailImageListCreate;
        {
            ScopedSeam<ComCtl32::Functions> seam(ComCtl32::g_overrides, overrides);
            MainWindow window({10, 20});
            EXPECT_EQ(window.Hwnd() == nullptr, fFailCreate);
        }
        UnhookWindowsHookEx(watch.hhook);
        g_pCreateWatch = nullptr;

        ASSERT_TRUE(watch.fSeen);
        EXPECT_EQ(watch.lCreate, fFailCreate ? -1 : 0);
        EXPECT_TRUE(MatchesScene(watch.before, watch.sceneGradient));
        if (fFailCreate) {
            EXPECT_TRUE(MatchesScene(watch.after, watch.sceneGradient));
        } else {
            // The control is there: the same window now has its backdrop.
            EXPECT_FALSE(MatchesScene(watch.after, watch.sceneGradient));
        }
    }

    // After WM_DESTROY (sent here without destroying the window, so that it can still paint).
    MainWindow window({10, 20});
    ASSERT_NE(window.Hwnd(), nullptr);
    SendMessageW(window.Hwnd(), WM_DESTROY, 0, 0);
    ASSERT_EQ(window.Object()->m_pListView, nullptr);
    EXPECT_TRUE(MatchesScene(PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND), SceneOf(window.Hwnd(), false)));
    EXPECT_EQ(DrainQuit(), 1);
}


TEST(Backdrop, PaintingCreatesAndAllocatesNothing)
{
    MainWindow window({10, 20});
    ASSERT_NE(window.Hwnd(), nullptr);
    HWND hwndList = window.ListView();
    const SIZE client = window.ClientSize();
    MemoryCanvas canvas(client.cx, client.cy);
    HDC hdcList = GetDC(hwndList);
    ASSERT_NE(hdcList, nullptr);

    const int cObjectsBefore = CountGdiObjects();
    const size_t cAllocationsBefore = Allocation::Count();
    // Objects made and deleted again inside a paint count too.
    const long cMade = GdiObjectsMadeBy([&] {
        for (int i = 0; i < 1000; ++i) {
            SendMessageW(window.Hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()), 0);
            SendMessageW(window.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
            SendMessageW(window.Hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdcList), 0);
            SendMessageW(window.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdcList), PRF_ERASEBKGND);
        }
    });
    EXPECT_EQ(Allocation::Count(), cAllocationsBefore);
    EXPECT_EQ(CountGdiObjects(), cObjectsBefore);
    EXPECT_EQ(cMade, 0);
    ReleaseDC(hwndList, hdcList);
}

// The picture as it was painted before each pixel was painted once: the whole client area's
// gradient, then the backdrop over it. Kept here as the reference the erase must reproduce.
void PaintGradientThenBackdrop(const MainWindow& window, HDC hdc, POINT ptOrigin)
{
    const HWND hwndMain = window.Hwnd();
    const CMainWindow* pMain = window.Object();
    POINT ptOld;
    OffsetWindowOrgEx(hdc, ptOrigin.x, ptOrigin.y, &ptOld);
    RECT rc;
    GetClientRect(hwndMain, &rc);
    TRIVERTEX vertices[2] = {
        {rc.left, rc.top, 0xC000, 0xC000, 0x8000, 0},
        {rc.right, rc.bottom, 0x8000, 0x8000, 0xC000, 0},
    };
    GRADIENT_RECT gradientRect = {0, 1};
    GradientFill(hdc, vertices, 2, &gradientRect, 1, GRADIENT_FILL_RECT_V);
    OffsetWindowOrgEx(hdc, -pMain->m_xListView, -pMain->m_yListView, nullptr);
    pMain->m_pListView->PaintBackdrop(hdc);
    SetWindowOrgEx(hdc, ptOld.x, ptOld.y, nullptr);
}

::testing::AssertionResult SamePixels(const Picture& actual, const Picture& expected)
{
    if (actual.cx != expected.cx || actual.cy != expected.cy)
        return ::testing::AssertionFailure() << "sizes differ";
    int cDiffering = 0;
    std::string first;
    for (int y = 0; y < actual.cy; ++y) {
        for (int x = 0; x < actual.cx; ++x) {
            if (actual.At(x, y) == expected.At(x, y))
                continue;
            if (cDiffering++ < 5) {
                first += " (" + std::to_string(x) + "," + std::to_string(y) + "): " + Rgb(actual.At(x, y)) +
                         " want " + Rgb(expected.At(x, y)) + ";";
            }
        }
    }
    if (cDiffering == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cDiffering << " pixels differ:" << first;
}

// Reads the list view's device context back after painting into it, from a colour no painting
// uses, so that a pixel left unpainted shows.
template <typename Paint>
Picture ThroughListView(HWND hwndList, Paint paint)
{
    RECT rc;
    GetClientRect(hwndList, &rc);
    HDC hdc = GetDC(hwndList);
    PatBlt(hdc, 0, 0, rc.right, rc.bottom, BLACKNESS);
    paint(hdc);
    MemoryCanvas canvas(rc.right, rc.bottom);
    Picture picture = canvas.CopyFrom(hdc);
    ReleaseDC(hwndList, hdc);
    return picture;
}

TEST(Backdrop, EraseKeepsThePictureOfTheGradientPaintedWhole)
{
    struct Case {
        const char* pszName;
        // Asked for; the menu bar may wrap and take some height. Heights of 512 rows and more
        // have rows whose colour a rounding error of half a unit would change.
        SIZE client;
        POINT pos;
        SIZE size;
    };
    const Case rgCases[] = {
        {"covering the client area", {400, 300}, {0, 0}, {400, 300}},
        {"inside, gradient on all four sides", {400, 613}, {37, 23}, {200, 150}},
        {"out at the top left", {401, 299}, {-30, -40}, {200, 150}},
        {"out at the bottom right", {640, 481}, {600, 400}, {200, 150}},
        {"taller than the client area", {333, 777}, {50, -100}, {100, 2000}},
        {"wider than the client area", {500, 203}, {-50, 50}, {700, 60}},
        {"one row high", {300, 211}, {20, 100}, {100, 1}},
        {"beside the client area", {300, 200}, {400, 50}, {100, 100}},
        {"small in a large client area", {1200, 901}, {100, 37}, {300, 200}},
        // Its edges lie past the ends of the int range: the backdrop lands nowhere in sight.
        {"near the end of the int range", {300, 200}, {INT_MAX - 100, INT_MAX - 50}, {1000, 1000}},
        {"near the start of the int range", {300, 200}, {INT_MIN + 10, INT_MIN + 10}, {1000, 1000}},
    };
    for (const Case& c : rgCases) {
        MainWindow window(c.pos, c.size);
        ASSERT_NE(window.Hwnd(), nullptr);
        RECT rcWindow, rcClient;
        GetWindowRect(window.Hwnd(), &rcWindow);
        GetClientRect(window.Hwnd(), &rcClient);
        SetWindowPos(window.Hwnd(), nullptr, 0, 0, rcWindow.right - rcWindow.left - rcClient.right + c.client.cx,
                     rcWindow.bottom - rcWindow.top - rcClient.bottom + c.client.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const SIZE client = window.ClientSize();
        SCOPED_TRACE(std::string(c.pszName) + ", client " + std::to_string(client.cx) + "x" +
                     std::to_string(client.cy));
        HWND hwndList = window.ListView();
        CListViewWrapper* pWrapper = window.Object()->m_pListView;
        const HBRUSH hbrBackground = pWrapper->m_hbrBackground;

        for (bool fBrush : {true, false}) {
            SCOPED_TRACE(fBrush ? "with the backdrop brush" : "without it");
            pWrapper->m_hbrBackground = fBrush ? hbrBackground : nullptr;

            MemoryCanvas reference(client.cx, client.cy);
            PaintGradientThenBackdrop(window, reference.Dc(), {0, 0});
            const Picture erased = PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND);
            EXPECT_TRUE(SamePixels(erased, reference.Read()));

            // The control's erase, forwarded with its own device context.
            const POINT ptList = ListViewOrigin(window.Hwnd());
            const Picture listReference = ThroughListView(
                hwndList, [&](HDC hdc) { PaintGradientThenBackdrop(window, hdc, ptList); });
            const Picture listErased = ThroughListView(hwndList, [&](HDC hdc) {
                SendMessageW(window.Hwnd(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            });
            EXPECT_TRUE(SamePixels(listErased, listReference));
        }
        pWrapper->m_hbrBackground = hbrBackground;
    }
}

// Paints with the list view's own device context, as the control does when its background is
// CLR_NONE, and reads the list view's pixels back at once.
Picture PaintThroughListView(HWND hwndMain, HWND hwndList, UINT uMsg, LPARAM lParam, POINT* pptOrgAfter)
{
    RECT rcClient;
    GetClientRect(hwndList, &rcClient);
    MemoryCanvas canvas(rcClient.right, rcClient.bottom);
    HDC hdc = GetDC(hwndList);
    POINT ptBefore = {}, ptAfter = {};
    GetWindowOrgEx(hdc, &ptBefore);
    SendMessageW(hwndMain, uMsg, reinterpret_cast<WPARAM>(hdc), lParam);
    GetWindowOrgEx(hdc, &ptAfter);
    EXPECT_EQ(ptAfter.x, ptBefore.x);
    EXPECT_EQ(ptAfter.y, ptBefore.y);
    if (pptOrgAfter)
        *pptOrgAfter = ptAfter;
    Picture picture = canvas.CopyFrom(hdc);
    ReleaseDC(hwndList, hdc);
    return picture;
}

// What the control itself draws over the backdrop: each item's icon and label, in the list
// view's client coordinates.
std::vector<RECT> ItemDrawings(HWND hwndList)
{
    std::vector<RECT> rects;
    const int cItems = static_cast<int>(SendMessageW(hwndList, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < cItems; ++i) {
        for (int nCode : {LVIR_ICON, LVIR_LABEL})
            rects.push_back(ItemRect(hwndList, i, nCode));
    }
    return rects;
}

bool OutsideAll(const std::vector<RECT>& rects, POINT pt)
{
    for (const RECT& rc : rects) {
        if (PtInRect(&rc, pt))
            return false;
    }
    return true;
}

// Pixels of an item's stripe that the control leaves uncovered; there must be some.
int UncoveredStripePixels(HWND hwndList, const std::vector<RECT>& drawings, int iItem)
{
    RECT rcClient, rc = ItemRect(hwndList, iItem);
    GetClientRect(hwndList, &rcClient);
    IntersectRect(&rc, &rc, &rcClient);
    int cPixels = 0;
    for (LONG y = rc.top; y < rc.bottom; ++y) {
        for (LONG x = rc.left; x < rc.right; ++x)
            cPixels += OutsideAll(drawings, {x, y});
    }
    return cPixels;
}

TEST(Backdrop, ListViewDeviceContextLinesUp)
{
    const POINT rgPositions[] = {{10, 20}, {-10, -20}, {0, 0}, {37, 3}};
    for (const POINT pos : rgPositions) {
        SCOPED_TRACE(std::to_string(pos.x) + "," + std::to_string(pos.y));
        MainWindow window(pos);
        ASSERT_NE(window.Hwnd(), nullptr);
        HWND hwndList = window.ListView();
        ASSERT_TRUE(SendMessageW(hwndList, LVM_SETBKCOLOR, 0, CLR_NONE));
        Pump();
        const Scene sceneErase = SceneOf(window.Hwnd(), true);
        const Scene sceneGradient = SceneOf(window.Hwnd(), false);
        const Picture plainPrinted = PaintIntoMemory(window.Hwnd(), WM_PRINTCLIENT);
        ASSERT_EQ(sceneErase.stripes.size(), 3u);

        // The main window's erase, sent with the list view's device context.
        const Picture erased = PaintThroughListView(window.Hwnd(), hwndList, WM_ERASEBKGND, 0, nullptr);
        EXPECT_TRUE(MatchesScene(erased, sceneErase, pos));
        for (int i = 0; i < 3; ++i) {
            const RECT rc = ItemRect(hwndList, i);
            // Its first pixel inside the main window's client area.
            const LONG x = std::max<LONG>(rc.left, -pos.x);
            const LONG y = std::max<LONG>(rc.top, -pos.y);
            EXPECT_PRED2(IsStripe, erased.At(x, y), i % 2) << i;
        }

        // Its print request: the gradient of the same rows as the main window's own.
        const Picture printed =
            PaintThroughListView(window.Hwnd(), hwndList, WM_PRINTCLIENT, PRF_ERASEBKGND, nullptr);
        EXPECT_TRUE(MatchesScene(printed, sceneGradient, pos));
        int cDiffering = 0, cCompared = 0;
        for (int y = std::max<LONG>(0, -pos.y); y < printed.cy && y + pos.y < plainPrinted.cy; ++y) {
            for (int x = std::max<LONG>(0, -pos.x); x < printed.cx && x + pos.x < plainPrinted.cx; ++x) {
                ++cCompared;
                cDiffering += printed.At(x, y) != plainPrinted.At(x + pos.x, y + pos.y);
            }
        }
        EXPECT_GT(cCompared, 10000);
        EXPECT_EQ(cDiffering, 0);

        // The control's own erase, forwarded to the main window: stripes under the items.
        InvalidateRect(hwndList, nullptr, TRUE);
        UpdateWindow(hwndList);
        const POINT ptList = ListViewOrigin(window.Hwnd());
        const std::vector<RECT> drawings = ItemDrawings(hwndList);
        auto outsideDrawing = [&](int x, int y) { return OutsideAll(drawings, {x - ptList.x, y - ptList.y}); };
        {
            HDC hdc = GetDC(hwndList);
            MemoryCanvas canvas(erased.cx, erased.cy);
            const Picture shown = canvas.CopyFrom(hdc);
            ReleaseDC(hwndList, hdc);
            EXPECT_TRUE(MatchesScene(shown, sceneErase, pos, outsideDrawing));
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(UncoveredStripePixels(hwndList, drawings, i), 200) << i;

        // With a transparent background the control has the main window print instead.
        SendMessageW(hwndList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_TRANSPARENTBKGND, LVS_EX_TRANSPARENTBKGND);
        ASSERT_EQ(static_cast<COLORREF>(SendMessageW(hwndList, LVM_GETBKCOLOR, 0, 0)), CLR_NONE);
        InvalidateRect(hwndList, nullptr, TRUE);
        UpdateWindow(hwndList);
        {
            HDC hdc = GetDC(hwndList);
            MemoryCanvas canvas(erased.cx, erased.cy);
            const Picture shown = canvas.CopyFrom(hdc);
            ReleaseDC(hwndList, hdc);
            EXPECT_TRUE(MatchesScene(shown, sceneGradient, pos, outsideDrawing));
            int cRowsDiffering = 0;
            for (int y = std::max<LONG>(0, -pos.y); y < shown.cy && y + pos.y < plainPrinted.cy; ++y) {
                const int x = std::max<LONG>(0, -pos.x);
                if (outsideDrawing(x + pos.x, y + pos.y))
                    cRowsDiffering += shown.At(x, y) != plainPrinted.At(x + pos.x, y + pos.y);
            }
            EXPECT_EQ(cRowsDiffering, 0);
        }
    }
}

TEST(Backdrop, OwnAndMemoryDeviceContextsKeepThePlainPicture)
{
    for (const POINT pos : {POINT{10, 20}, POINT{-10, -20}}) {
        SCOPED_TRACE(std::to_string(pos.x) + "," + std::to_string(pos.y));
        MainWindow window(pos);
        ASSERT_NE(window.Hwnd(), nullptr);
        ASSERT_TRUE(SendMessageW(window.ListView(), LVM_SETBKCOLOR, 0, CLR_NONE));
        Pump();
        const SIZE client = window.ClientSize();
        const Picture inMemory = PaintIntoMemory(window.Hwnd(), WM_ERASEBKGND);
        EXPECT_TRUE(MatchesScene(inMemory, SceneOf(window.Hwnd(), true)));
        const Picture printedInMemory = PaintIntoMemory(window.Hwnd(), WM_PRINTCLIENT);

        for (UINT uMsg : {static_cast<UINT>(WM_ERASEBKGND), static_cast<UINT>(WM_PRINTCLIENT)}) {
            HDC hdc = GetDC(window.Hwnd());
            POINT ptBefore = {}, ptAfter = {};
            GetWindowOrgEx(hdc, &ptBefore);
            SendMessageW(window.Hwnd(), uMsg, reinterpret_cast<WPARAM>(hdc), 0);
            GetWindowOrgEx(hdc, &ptAfter);
            MemoryCanvas canvas(client.cx, client.cy);
            const Picture shown = canvas.CopyFrom(hdc);
            ReleaseDC(window.Hwnd(), hdc);
            EXPECT_EQ(ptAfter.x, ptBefore.x);
            EXPECT_EQ(ptAfter.y, ptBefore.y);
            const Picture& expected = uMsg == WM_ERASEBKGND ? inMemory : printedInMemory;
            EXPECT_TRUE(shown.pixels == expected.pixels) << uMsg;
        }

        // A device context that comes with an origin of its own keeps it.
        for (UINT uMsg : {static_cast<UINT>(WM_ERASEBKGND), static_cast<UINT>(WM_PRINTCLIENT)}) {
            MemoryCanvas canvas(client.cx, client.cy);
            SetWindowOrgEx(canvas.Dc(), 3, -4, nullptr);
            SendMessageW(window.Hwnd(), uMsg, reinterpret_cast<WPARAM>(canvas.Dc()), 0);
            POINT ptAfter = {};
            GetWindowOrgEx(canvas.Dc(), &ptAfter);
            EXPECT_EQ(ptAfter.x, 3);
            EXPECT_EQ(ptAfter.y, -4);
            HDC hdcList = GetDC(window.ListView());
            SetWindowOrgEx(hdcList, -7, 5, nullptr);
            SendMessageW(window.Hwnd(), uMsg, reinterpret_cast<WPARAM>(hdcList), 0);
            GetWindowOrgEx(hdcList, &ptAfter);
            ReleaseDC(window.ListView(), hdcList);
            EXPECT_EQ(ptAfter.x, -7);
            EXPECT_EQ(ptAfter.y, 5);
        }
    }
}

}  // namespace
