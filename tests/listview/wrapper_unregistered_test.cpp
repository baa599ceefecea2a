// Runs in a process of its own (see CMakeLists.txt): COMCTL32 must never have been loaded, so
// that nothing has registered the List-View class yet.
#include <gtest/gtest.h>

#include <memory>

#include "app/options.h"
#include "listview/comctl.h"
#include "listview/wrapper.h"
#include "listview_doubles.h"
#include "support/box_recorder.h"
#include "support/seam.h"

namespace {

int g_cInitCalls = 0;

BOOL WINAPI CountInit(const INITCOMMONCONTROLSEX*)
{
    ++g_cInitCalls;
    return FALSE;
}

TEST(ListViewWrapperUnregistered, WithoutIcclvTheWrapperRegistersNothing)
{
    ASSERT_EQ(GetModuleHandleW(L"comctl32.dll"), nullptr) << "needs a fresh process";
    Options = CommandLineOptions();
    Options.icclv = FALSE;
    BoxRecorder boxes;
    ScopedSeam<BOOL (WINAPI *)(const INITCOMMONCONTROLSEX*)> seam(ComCtl32::g_overrides.pfnInitCommonControlsEx,
                                                                  &CountInit);
    CTestParent parent;
    ASSERT_NE(parent.m_hwnd, nullptr);

    std::unique_ptr<CListViewWrapper> pWrapper(CreateWrapper(parent, nullptr));
    EXPECT_EQ(g_cInitCalls, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Wine's USER32 loads COMCTL32 by itself for an unregistered common-control class, so the
    // window exists all the same; where the platform does not, Create returns null quietly.
    EXPECT_TRUE(pWrapper);
    EXPECT_EQ(pWrapper ? pWrapper->m_hwnd : nullptr, FindWindowExW(parent.m_hwnd, nullptr, WC_LISTVIEWW, nullptr));
    Options = CommandLineOptions();
}

}  // namespace
