// The tour reads each configuration's environment in its own process, once per configuration:
// what a read makes (an activation context, windows, a DC, fonts selected) must not stay.
#include <gtest/gtest.h>
#include <windows.h>

#include "common/gdi_objects.h"
#include "tour/environment.h"

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

int ThreadWindows()
{
    int cWindows = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&cWindows));
    return cWindows;
}

HANDLE CurrentActCtx()
{
    HANDLE hActCtx = nullptr;
    if (!GetCurrentActCtx(&hActCtx))
        return INVALID_HANDLE_VALUE;
    if (hActCtx)
        ReleaseActCtx(hActCtx);
    return hActCtx;
}

TEST(TourEnvironment, ReadingItLeavesNoWindowActivationContextOrGdiObjectBehind)
{
    for (const bool fManifest : {false, true}) {
        SCOPED_TRACE(fManifest ? "with the manifest" : "without");
        const HANDLE hActCtxBefore = CurrentActCtx();
        const int cWindowsBefore = ThreadWindows();
        // The first read loads the common controls and the theme, which keep what they make.
        tour::ReadEnvironment(fManifest);
        const int cGdiObjectsBefore = CountGdiObjects();
        const nlohmann::json environment = tour::ReadEnvironment(fManifest);
        EXPECT_EQ(CountGdiObjects(), cGdiObjectsBefore);
        // Read from a list view that was really made, not given up on.
        EXPECT_TRUE(environment["listViewFont"].is_object()) << environment.dump();
        EXPECT_TRUE(environment["visualStyles"].is_boolean()) << environment.dump();
        EXPECT_EQ(ThreadWindows(), cWindowsBefore);
        EXPECT_EQ(CurrentActCtx(), hActCtxBefore);
    }
}

}  // namespace
