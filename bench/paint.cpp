// The cost of the main window's background painting against the floor, in-process: one
// WM_ERASEBKGND of the real main window (gradient, backdrop and three stripes) into a memory
// device context, against one bare GradientFill of the same area. Also counts what a paint
// allocates (every form of operator new is replaced here) and the GDI objects it creates.
// Prints the rows of the table's section 2.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "app/mainwindow.h"
#include "bench/target_verdict.h"
#include "app/program.h"
#include "common/gdi_objects.h"
#include "listview/wrapper.h"

namespace {

// Switched on only around the erase batches and the counter's own check, so that the benchmark's
// bookkeeping, such as the growth of its vectors, stays out of the totals.
bool g_fCounting = false;
size_t g_cAllocations = 0;
size_t g_cbAllocated = 0;

// Counts the request when counting is on, then allocates. A request for zero bytes becomes one
// byte, because malloc(0) may return null while operator new must return a non-null pointer on
// success.
void* Allocate(size_t cb) noexcept
{
    if (g_fCounting) {
        ++g_cAllocations;
        g_cbAllocated += cb;
    }
    return std::malloc(cb ? cb : 1);
}

// Turns a null into std::bad_alloc for the throwing forms of operator new; the nothrow forms call
// Allocate directly and pass the null on.
void* AllocateOrThrow(size_t cb)
{
    void* pv = Allocate(cb);
    if (!pv)
        throw std::bad_alloc();
    return pv;
}

}  // namespace

// Replacement operators must stand at global scope, and they then serve the whole executable. The
// deletes below have to match: memory comes from malloc, so each of them ends in free.
void* operator new(size_t cb) { return AllocateOrThrow(cb); }
void* operator new[](size_t cb) { return AllocateOrThrow(cb); }
void* operator new(size_t cb, const std::nothrow_t&) noexcept { return Allocate(cb); }
void* operator new[](size_t cb, const std::nothrow_t&) noexcept { return Allocate(cb); }
void operator delete(void* pv) noexcept { std::free(pv); }
void operator delete[](void* pv) noexcept { std::free(pv); }
// The sized forms ignore the size, since free needs only the pointer.
void operator delete(void* pv, size_t) noexcept { std::free(pv); }
void operator delete[](void* pv, size_t) noexcept { std::free(pv); }
void operator delete(void* pv, const std::nothrow_t&) noexcept { std::free(pv); }
void operator delete[](void* pv, const std::nothrow_t&) noexcept { std::free(pv); }

namespace {

// Stays 0 until wmain sets it, and Now returns 0 until then. A counter running at 10,000,000 ticks
// a second gives 0.1.
double g_usPerTick = 0;

double Now()
{
    LARGE_INTEGER li;
    QueryPerformanceCounter(&li);
    return static_cast<double>(li.QuadPart) * g_usPerTick;
}

// Fills the same area with the same two corner colours as the floor's print request, from RGB(192,
// 192, 128) at the top to RGB(128, 128, 192) at the bottom.
void BareGradient(HDC hdc, const RECT& rc)
{
    TRIVERTEX vertices[2] = {
        {rc.left, rc.top, 0xC000, 0xC000, 0x8000, 0},
        {rc.right, rc.bottom, 0x8000, 0x8000, 0xC000, 0},
    };
    GRADIENT_RECT gradientRect = {0, 1};
    GradientFill(hdc, vertices, 2, &gradientRect, 1, GRADIENT_FILL_RECT_V);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    int cBatches = 20;
    int cPerBatch = 100;
    if (argc > 2) {
        cBatches = _wtoi(argv[1]);
        cPerBatch = _wtoi(argv[2]);
    }
    if (cBatches < 1 || cPerBatch < 1) {
        std::fprintf(stderr, "usage: tarnwell_bench_paint [BATCHES PER-BATCH], both at least 1\n");
        return 2;
    }
    LARGE_INTEGER liFreq;
    QueryPerformanceFrequency(&liFreq);
    g_usPerTick = 1e6 / static_cast<double>(liFreq.QuadPart);

    g_hInstance = GetModuleHandleW(nullptr);
    CMainWindow* pMainWindow = CreateMainWindow(SW_SHOWNORMAL);
    HWND hwnd = FindWindowW(g_szTitle, g_szTitle);
    if (!pMainWindow || !hwnd) {
        std::printf("2. Painting: not measurable here (the main window could not be created)\n");
        return 1;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    HDC hdcWindow = GetDC(hwnd);
    HDC hdcMem = CreateCompatibleDC(hdcWindow);
    HBITMAP hbm = CreateCompatibleBitmap(hdcWindow, rc.right, rc.bottom);
    HGDIOBJ hbmOld = SelectObject(hdcMem, hbm);
    auto erase = [&] { SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdcMem), 0); };
    auto gradient = [&] { BareGradient(hdcMem, rc); };

    for (int i = 0; i < cPerBatch; ++i) {
        erase();
        gradient();
    }

    // Batches alternate, so that drift of the machine falls on both alike.
    std::vector<double> usErase, usGradient;
    const DWORD cGdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int iBatch = 0; iBatch < cBatches; ++iBatch) {
        double usStart = Now();
        g_fCounting = true;
        for (int i = 0; i < cPerBatch; ++i)
            erase();
        g_fCounting = false;
        usErase.push_back((Now() - usStart) / cPerBatch);
        usStart = Now();
        for (int i = 0; i < cPerBatch; ++i)
            gradient();
        usGradient.push_back((Now() - usStart) / cPerBatch);
    }
    const DWORD cGdiAfter = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const size_t cPaints = static_cast<size_t>(cBatches) * static_cast<size_t>(cPerBatch);

    // The counter's own check: one counted allocation must show.
    g_fCounting = true;
    const size_t cBefore = g_cAllocations;
    const size_t cbBefore = g_cbAllocated;
    delete new (std::nothrow) char;
    const bool fCounterWorks = g_cAllocations == cBefore + 1;
    g_cAllocations = cBefore;
    g_cbAllocated = cbBefore;
    g_fCounting = false;

    // Where the time goes: the program's own two steps, timed alone.
    CListViewWrapper* pListView = pMainWindow->m_pListView;
    auto timeEach = [&](auto fn) {
        std::vector<double> us;
        for (int iBatch = 0; iBatch < cBatches; ++iBatch) {
            const double usStart = Now();
            for (int i = 0; i < cPerBatch; ++i)
                fn();
            us.push_back((Now() - usStart) / cPerBatch);
        }
        return Median(us);
    };
    const double usPartBackdrop = pListView ? timeEach([&] { pListView->PaintBackdrop(hdcMem); }) : 0;

    // The erase must have drawn what the user sees: item 0's stripe and the bare backdrop.
    erase();
    RECT rcItem = {};
    bool fPainted = pListView && pListView->GetItemRect(0, &rcItem, LVIR_BOUNDS);
    if (fPainted) {
        const int x = pMainWindow->m_xListView;
        const int y = pMainWindow->m_yListView;
        fPainted = GetPixel(hdcMem, x + (rcItem.left + rcItem.right) / 2, y + (rcItem.top + rcItem.bottom) / 2) ==
                       RGB(192, 128, 128) &&
                   GetPixel(hdcMem, rc.right - 1, rc.bottom - 1) == RGB(128, 128, 192);
    }

    const double usE = Median(usErase);
    const double usG = Median(usGradient);
    // Judged batch by batch, as the start-up is round by round: a batch and its neighbour share
    // the machine's drift.
    std::vector<double> ratios;
    for (size_t i = 0; i < usErase.size(); ++i)
        ratios.push_back(usErase[i] / usGradient[i]);
    const MedianInterval ratio = MedianWithInterval(ratios);
    std::printf("2. Painting: %ld x %ld client area, %zu paints each after warm-up (median of %d batches)\n", rc.right,
                rc.bottom, cPaints, cBatches);
    std::printf("  %-44s %9.1f us per paint\n", "WM_ERASEBKGND (backdrop, 3 stripes, gradient)", usE);
    std::printf("  %-44s %9.1f us per paint\n", "bare GradientFill of the same area", usG);
    std::printf("  %-44s %9.3f  95%% CI %.3f .. %.3f  (of the medians %.3f, %d batch pairs)  (target <= 1.3: %s)\n",
                "ratio", ratio.median, ratio.low, ratio.high, usE / usG, cBatches, TimingVerdict(ratio, 1.3));
    std::printf("  %-44s %9.1f us   the rest (gradient beside it, message, origins) %.1f us\n",
                "  of which: PaintBackdrop", usPartBackdrop, usE - usPartBackdrop);
    std::printf("  %-44s %s\n", "  paint check (stripe and backdrop pixels)", fPainted ? "as expected" : "WRONG PIXELS");
    if (fCounterWorks)
        std::printf("  %-44s %9.3f allocations, %.3f bytes  (target 0: %s)\n", "allocated per paint (operator new)",
                    static_cast<double>(g_cAllocations) / cPaints, static_cast<double>(g_cbAllocated) / cPaints,
                    g_cAllocations == 0 ? "met" : "MISSED");
    else
        std::printf("  %-44s not measurable here (the counter did not see its own check)\n",
                    "allocated per paint (operator new)");
    if (cGdiBefore != 0) {
        std::printf("  %-44s %9.3f  (target 0: %s; GetGuiResources)\n", "GDI objects per paint",
                    (static_cast<double>(cGdiAfter) - cGdiBefore) / cPaints, cGdiAfter == cGdiBefore ? "met" : "MISSED");
    } else if (GdiProbeWorks()) {
        const int cProbed = 50;  // fewer than the counter's 256
        const long cMade = GdiObjectsMadeBy([&] {
            for (int i = 0; i < cProbed; ++i)
                erase();
        });
        if (cMade == c_cGdiObjectKept)
            std::printf("  %-44s objects kept  (target 0: MISSED; handle-table probe)\n", "GDI objects per paint");
        else
            std::printf("  %-44s %9.3f  (target 0: %s; handle-table probe over %d paints)\n", "GDI objects per paint",
                        static_cast<double>(cMade) / cProbed, cMade == 0 ? "met" : "MISSED", cProbed);
    } else {
        std::printf("  %-44s not measurable here (GetGuiResources answers 0, handle probe unproven)\n",
                    "GDI objects per paint");
    }

    SelectObject(hdcMem, hbmOld);
    DeleteObject(hbm);
    DeleteDC(hdcMem);
    ReleaseDC(hwnd, hdcWindow);
    DestroyWindow(hwnd);
    delete pMainWindow;
    return 0;
}
