// Shared by the main-window and backdrop tests: a real main window made by CreateMainWindow
// with chosen options, and pictures read back from device contexts.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/options.h"
#include "common/dib.h"
#include "listview/wrapper.h"

namespace mwtest {

constexpr int c_idListView = 100;
constexpr COLORREF c_clrBackdrop = RGB(128, 128, 192);
constexpr COLORREF c_rgclrStripe[2] = {RGB(192, 128, 128), RGB(128, 192, 128)};

// Stands in for ImageList_Create when a test makes the image lists fail.
inline HIMAGELIST WINAPI FailImageListCreate(int, int, UINT, int, int)
{
    return nullptr;
}

// WM_DESTROY posts a quit message; a test that destroys a main window takes it out of the
// queue so that it cannot reach the next test. Returns how many there were, and the last code.
inline int DrainQuit(WPARAM* pwParam = nullptr)
{
    int cQuit = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        ++cQuit;
        if (pwParam)
            *pwParam = msg.wParam;
    }
    return cQuit;
}

// Lets the window system deliver what is pending (paint, erase) before pixels are compared.
inline void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The main window of one test: the options are set before creation and reset afterwards.
class MainWindow {
public:
    explicit MainWindow(POINT pos = {0, 0}, SIZE size = {0, 0}, int nCmdShow = SW_SHOWNOACTIVATE)
    {
        Options = CommandLineOptions();
        Options.pos = pos;
        Options.size = size;
        m_pMain = CreateMainWindow(nCmdShow);
        m_hwnd = FindWindowW(L"Tarnwell", nullptr);
    }
    ~MainWindow()
    {
        if (m_hwnd && IsWindow(m_hwnd))
            DestroyWindow(m_hwnd);
        DrainQuit();
        delete m_pMain;
        Options = CommandLineOptions();
    }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    CMainWindow* Object() const { return m_pMain; }
    HWND Hwnd() const { return m_hwnd; }
    HWND ListView() const { return GetDlgItem(m_hwnd, c_idListView); }
    SIZE ClientSize() const
    {
        RECT rc;
        GetClientRect(m_hwnd, &rc);
        return {rc.right - rc.left, rc.bottom - rc.top};
    }
    // The list view's window rectangle in the main window's client coordinates.
    RECT ListViewRect() const
    {
        RECT rc;
        GetWindowRect(ListView(), &rc);
        MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }

private:
    CMainWindow* m_pMain = nullptr;
    HWND m_hwnd = nullptr;
};

// Pixels of a 32-bit top-down bitmap, as COLORREFs.
struct Picture {
    int cx = 0;
    int cy = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * cx + x]; }
};

// A memory device context with a 32-bit DIB section selected.
class MemoryCanvas {
public:
    MemoryCanvas(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        m_hdc = CreateCompatibleDC(nullptr);
        m_hbm = CreateTopDownDib(cx, cy, reinterpret_cast<void**>(&m_pBits));
        m_hbmOld = SelectObject(m_hdc, m_hbm);
        // A colour no painting uses, so that unpainted pixels show.
        Fill(RGB(1, 2, 3));
    }
    ~MemoryCanvas()
    {
        SelectObject(m_hdc, m_hbmOld);
        DeleteObject(m_hbm);
        DeleteDC(m_hdc);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC Dc() const { return m_hdc; }
    void Fill(COLORREF clr)
    {
        GdiFlush();
        const DWORD dw = DibPixelOf(clr);
        for (int i = 0; i < m_cx * m_cy; ++i)
            m_pBits[i] = dw;
    }
    Picture Read() const
    {
        GdiFlush();
        Picture picture;
        picture.cx = m_cx;
        picture.cy = m_cy;
        picture.pixels.resize(static_cast<size_t>(m_cx) * m_cy);
        for (int i = 0; i < m_cx * m_cy; ++i)
            picture.pixels[i] = ColourOfDibPixel(m_pBits[i]);
        return picture;
    }
    // Copies cx x cy pixels of another device context, from its logical (0, 0).
    Picture CopyFrom(HDC hdcSource)
    {
        Fill(RGB(1, 2, 3));
        BitBlt(m_hdc, 0, 0, m_cx, m_cy, hdcSource, 0, 0, SRCCOPY);
        return Read();
    }

private:
    int m_cx;
    int m_cy;
    HDC m_hdc = nullptr;
    HBITMAP m_hbm = nullptr;
    HGDIOBJ m_hbmOld = nullptr;
    DWORD* m_pBits = nullptr;
};

// Sends a painting message with a fresh memory device context of the main client size.
inline Picture PaintIntoMemory(HWND hwnd, UINT uMsg, LPARAM lParam = 0)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    MemoryCanvas canvas(rc.right, rc.bottom);
    SendMessageW(hwnd, uMsg, reinterpret_cast<WPARAM>(canvas.Dc()), lParam);
    return canvas.Read();
}

// What the main window's background should look like, in its client coordinates: the
// gradient, and over it the list view's client area and its item stripes, each stripe in
// the colour of its item's index and clipped to the client area.
struct Scene {
    int cxClient = 0;
    int cyClient = 0;
    bool fBackdrop = false;
    RECT rcListView = {};  // the list view's client area, main-window coordinates
    struct Stripe {
        RECT rc;
        COLORREF clr;
    };
    std::vector<Stripe> stripes;

    // Gradient colour of row y, from 192,192,128 at the top to 128,128,192 at the bottom.
    static COLORREF GradientAt(int y, int cy)
    {
        const double t = static_cast<double>(y) / cy;
        const int hi = static_cast<int>(192 - 64 * t + 0.5);
        const int lo = static_cast<int>(128 + 64 * t + 0.5);
        return RGB(hi, hi, lo);
    }

    // Exact colours for the backdrop, a tolerance of one step for the gradient's rounding.
    bool Matches(int x, int y, COLORREF clr, COLORREF* pclrExpected) const
    {
        POINT pt = {x, y};
        if (fBackdrop && PtInRect(&rcListView, pt)) {
            COLORREF clrExpected = c_clrBackdrop;
            for (const Stripe& stripe : stripes) {
                if (PtInRect(&stripe.rc, pt))
                    clrExpected = stripe.clr;
            }
            *pclrExpected = clrExpected;
            return clr == clrExpected;
        }
        *pclrExpected = GradientAt(y, cyClient);
        return abs(GetRValue(clr) - GetRValue(*pclrExpected)) <= 1 &&
               abs(GetGValue(clr) - GetGValue(*pclrExpected)) <= 1 &&
               abs(GetBValue(clr) - GetBValue(*pclrExpected)) <= 1;
    }
};

// The scene built from what the control itself says about its client area and its items.
inline Scene SceneOf(HWND hwndMain, bool fBackdrop, bool fStripes = true)
{
    Scene scene;
    RECT rc;
    GetClientRect(hwndMain, &rc);
    scene.cxClient = rc.right;
    scene.cyClient = rc.bottom;
    scene.fBackdrop = fBackdrop;
    HWND hwndList = GetDlgItem(hwndMain, c_idListView);
    if (!fBackdrop || !hwndList)
        return scene;
    POINT ptOrigin = {0, 0};
    MapWindowPoints(hwndList, hwndMain, &ptOrigin, 1);
    RECT rcClient;
    GetClientRect(hwndList, &rcClient);
    scene.rcListView = rcClient;
    OffsetRect(&scene.rcListView, ptOrigin.x, ptOrigin.y);
    if (!fStripes)
        return scene;
    const int cItems = static_cast<int>(SendMessageW(hwndList, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < cItems; ++i) {
        RECT rcItem = {LVIR_BOUNDS, 0, 0, 0};
        if (!SendMessageW(hwndList, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rcItem)))
            continue;
        IntersectRect(&rcItem, &rcItem, &rcClient);
        OffsetRect(&rcItem, ptOrigin.x, ptOrigin.y);
        scene.stripes.push_back({rcItem, c_rgclrStripe[i % 2]});
    }
    return scene;
}

inline std::string Rgb(COLORREF clr)
{
    return std::to_string(GetRValue(clr)) + "," + std::to_string(GetGValue(clr)) + "," +
           std::to_string(GetBValue(clr));
}

// Compares a picture whose pixel (0, 0) shows main-window point ptOrigin with the scene, over
// the pixels for which fnConsider answers true (all by default). Reports the first mismatches.
template <typename Consider>
::testing::AssertionResult MatchesScene(const Picture& picture, const Scene& scene, POINT ptOrigin,
                                        Consider fnConsider)
{
    int cMismatches = 0;
    std::string first;
    for (int y = 0; y < picture.cy; ++y) {
        for (int x = 0; x < picture.cx; ++x) {
            const int xMain = x + ptOrigin.x;
            const int yMain = y + ptOrigin.y;
            if (xMain < 0 || yMain < 0 || xMain >= scene.cxClient || yMain >= scene.cyClient)
                continue;
            if (!fnConsider(xMain, yMain))
                continue;
            COLORREF clrExpected;
            const COLORREF clr = picture.At(x, y);
            if (!scene.Matches(xMain, yMain, clr, &clrExpected)) {
                if (cMismatches < 5) {
                    first += " (" + std::to_string(xMain) + "," + std::to_string(yMain) + "): " + Rgb(clr) +
                             " want " + Rgb(clrExpected) + ";";
                }
                ++cMismatches;
            }
        }
    }
    if (cMismatches == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cMismatches << " pixels differ:" << first;
}

inline ::testing::AssertionResult MatchesScene(const Picture& picture, const Scene& scene, POINT ptOrigin = {0, 0})
{
    return MatchesScene(picture, scene, ptOrigin, [](int, int) { return true; });
}

}  // namespace mwtest
