// The list view's backdrop painted on the interface road: the item count and the item
// rectangles come through slots 15 and 35, answered by the tests' IListView from the real
// control, and the picture is read back pixel by pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "app/options.h"
#include "listview_doubles.h"

using namespace mwtest;

namespace {

struct BackdropLayout {
    const char* pszName;
    DWORD dwView;    // LVS_ICON or LVS_REPORT
    int cItems;
    SIZE size;       // of the list view
    int cRowsScrolled;
};

const BackdropLayout c_rgLayouts[] = {
    {"icons", LVS_ICON, 3, {300, 200}, 0},
    {"icons cut at the bottom", LVS_ICON, 3, {300, 40}, 0},
    {"report, scrolled by a row", LVS_REPORT, 6, {300, 90}, 1},
};

TEST(ListViewBackdrop, PaintedThroughTheInterface)
{
    for (const BackdropLayout& layout : c_rgLayouts) {
        for (HRESULT hrSuccess : {S_OK, S_FALSE}) {
            SCOPED_TRACE(testing::Message() << layout.pszName << ", success " << hrSuccess);
            Options = CommandLineOptions();
            Options.messages = FALSE;
            CTestParent parent;
            CControlSpy spy;
            CTestListView listView;
            listView.m_pSpy = &spy;
            listView.m_hrSuccess = hrSuccess;
            spy.m_pListView = &listView;
            std::unique_ptr<CListViewWrapper> pWrapper(CreateWrapper(parent, &spy, c_dwListViewStyle | layout.dwView));
            Options = CommandLineOptions();
            ASSERT_TRUE(pWrapper);
            ASSERT_FALSE(pWrapper->m_fUseMessages);
            HWND hwnd = pWrapper->m_hwnd;
            SetWindowPos(hwnd, nullptr, 0, 0, layout.size.cx, layout.size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

            // The content is the control's own business here: put in past the spy.
            LVCOLUMNW column = {};
            column.mask = LVCF_WIDTH;
            column.cx = 120;
            spy.CallControl(LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
            for (int i = 0; i < layout.cItems; ++i) {
                const std::wstring text = L"item " + std::to_wstring(i);
                LVITEMW item = {};
                item.mask = LVIF_TEXT;
                item.iItem = i;
                item.pszText = const_cast<LPWSTR>(text.c_str());
                ASSERT_EQ(spy.CallControl(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), i);
            }
            if (layout.cRowsScrolled) {
                RECT rcRow = {LVIR_BOUNDS, 0, 0, 0};
                spy.CallControl(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcRow));
                spy.CallControl(LVM_SCROLL, 0, layout.cRowsScrolled * (rcRow.bottom - rcRow.top));
                ASSERT_EQ(spy.CallControl(LVM_GETTOPINDEX, 0, 0), layout.cRowsScrolled);
            }

            RECT rcClient;
            GetClientRect(hwnd, &rcClient);
            MemoryCanvas canvas(rcClient.right, rcClient.bottom);
            pWrapper->PaintBackdrop(canvas.Dc());
            const Picture picture = canvas.Read();

            // The count once, then each item's bounds, all through the interface.
            std::vector<UINT> expectedSlots(1, 15);
            expectedSlots.insert(expectedSlots.end(), static_cast<size_t>(layout.cItems), 35);
            EXPECT_EQ(listView.Slots(), expectedSlots);
            EXPECT_EQ(listView.m_nLastRectCode, LVIR_BOUNDS);
            EXPECT_TRUE(spy.m_log.empty());

            // Every pixel as the control's own rectangles say, with stripes of both colours.
            const Scene scene = SceneOf(parent.m_hwnd, true);
            ASSERT_EQ(scene.stripes.size(), static_cast<size_t>(layout.cItems));
            EXPECT_TRUE(MatchesScene(picture, scene));
            int rgcStripePixels[2] = {};
            for (COLORREF clr : picture.pixels) {
                for (int k = 0; k < 2; ++k)
                    rgcStripePixels[k] += clr == c_rgclrStripe[k];
            }
            EXPECT_GT(rgcStripePixels[0], 100);
            EXPECT_GT(rgcStripePixels[1], 100);
            pWrapper.reset();
            EXPECT_EQ(listView.m_cRef, 1u);
            EXPECT_EQ(listView.m_cBadGroup, 0);
        }
    }
}

}  // namespace
