#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/options.h"
#include "listview/comctl.h"
#include "listview_doubles.h"
#include "res/resource.h"
#include "support/allocation.h"
#include "support/box_recorder.h"
#include "support/seam.h"

namespace {

const WCHAR c_szNoInterfaceWarning[] =
    L"No IListView interface found - falling back to sending window messages. "
    L"To avoid this warning, run without /messages:off.";

// Looks among direct children of hwndParent; null is how the failure tests see that no control was
// left behind.
HWND FindListView(HWND hwndParent)
{
    return FindWindowExW(hwndParent, nullptr, WC_LISTVIEWW, nullptr);
}

// Options is global, so it is reset on both sides of a test; otherwise one test's messages or
// icclv setting would steer the next.
class ListViewWrapper : public testing::Test {
protected:
    void SetUp() override { Options = CommandLineOptions(); }
    void TearDown() override { Options = CommandLineOptions(); }

    CTestParent m_parent;
    BoxRecorder m_boxes;
};

// The four rows of the road decision, through the factory as the main window calls it, and
// through QueryListViewInterface itself for its result.
TEST_F(ListViewWrapper, RoadDecisionTable)
{
    // fQueryResult is false just where the interface was wanted and not found. With {false, TRUE}
    // the query still succeeds, since messages were asked for anyway.
    const struct {
        bool fAnswers;
        BOOL fMessages;
        BOOL fQueryResult;
    } rgRows[] = {
        {true, FALSE, TRUE},
        {true, TRUE, TRUE},
        {false, FALSE, FALSE},
        {false, TRUE, TRUE},
    };
    for (const auto& row : rgRows) {
        SCOPED_TRACE(testing::Message() << "answers " << row.fAnswers << ", messages " << row.fMessages);
        CTestListView listView;
        CControlSpy spy;
        listView.m_pSpy = &spy;
        Options.messages = row.fMessages;
        // The recorder is shared by the rows, so without this the warning from row three would be
        // counted against row four.
        m_boxes.Clear();

        // The rows without an answer run on Wine's control untouched.
        if (row.fAnswers)
            spy.m_pListView = &listView;
        CListViewWrapper* pWrapper = CreateWrapper(m_parent, row.fAnswers ? &spy : nullptr);
        ASSERT_NE(pWrapper, nullptr);
        EXPECT_EQ(pWrapper->m_fUseMessages, row.fAnswers ? row.fMessages : TRUE);
        EXPECT_EQ(pWrapper->m_pIListView, row.fAnswers ? &listView : nullptr);
        EXPECT_EQ(spy.m_cQueries, row.fAnswers ? 1 : 0);
        // One reference is the test's own and the second is the wrapper's, so the count must fall
        // from 2 to 1 when the wrapper is deleted.
        EXPECT_EQ(listView.m_cRef, row.fAnswers ? 2u : 1u);
        if (row.fQueryResult) {
            EXPECT_TRUE(m_boxes.Boxes().empty());
        } else {
            ASSERT_EQ(m_boxes.Boxes().size(), 1u);
            const RecordedBox& box = m_boxes.Boxes()[0];
            EXPECT_EQ(box.text, c_szNoInterfaceWarning);
            EXPECT_EQ(box.caption, L"Tarnwell");
            EXPECT_EQ(box.uStyle, static_cast<UINT>(MB_OK | MB_ICONWARNING));
            EXPECT_EQ(box.hwndOwner, pWrapper->m_hwnd);
        }
        HWND hwnd = pWrapper->m_hwnd;
        EXPECT_EQ(FindListView(m_parent.m_hwnd), hwnd);
        EXPECT_EQ(GetDlgCtrlID(hwnd), IDC_LISTVIEW);
        // The low 16 bits belong to the control class and are masked out, so c_dwListViewStyle
        // must have none of them set for this to match.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0xFFFF0000u, c_dwListViewStyle);
        delete pWrapper;
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(listView.m_cRef, 1u);

        // The query by itself, on a control made without the factory.
        CListViewWrapper wrapper;
        ASSERT_TRUE(wrapper.CreateControl(0, L"", c_dwListViewStyle, 0, 0, 100, 100, m_parent.m_hwnd, 100,
                                          GetModuleHandleW(nullptr)));
        CControlSpy spyDirect;
        // The spy needs a window handle, so it is attached after CreateControl and before the
        // query it has to answer.
        spyDirect.Attach(wrapper.m_hwnd);
        if (row.fAnswers)
            spyDirect.m_pListView = &listView;
        EXPECT_EQ(wrapper.QueryListViewInterface(row.fMessages), row.fQueryResult);
        EXPECT_EQ(wrapper.m_fUseMessages, row.fAnswers ? row.fMessages : TRUE);
        EXPECT_EQ(wrapper.m_pIListView, row.fAnswers ? &listView : nullptr);
        // Called explicitly because the wrapper's destructor would run after the count below is
        // read.
        wrapper.DestroyControl();
        EXPECT_EQ(listView.m_cRef, 1u);
    }
}

// A control that says yes and stores nothing, or says no and leaves a pointer behind, has
// handed out no interface: the wrapper goes by message, warns as for a plain no, and never
// calls through (or releases) what the query left.
TEST_F(ListViewWrapper, HalfAnswersCountAsNoInterface)
{
    // The answer and the pointer are varied separately: -1 shows that a nonzero answer is not
    // enough, and 0 with a pointer shows that the pointer is not enough either.
    const struct {
        const char* pszName;
        LRESULT lAnswer;
        bool fStoresPointer;
    } rgAnswers[] = {
        {"yes, nothing stored", 1, false},
        {"a large yes, nothing stored", -1, false},
        {"no, a pointer left behind", 0, true},
    };
    for (const auto& answer : rgAnswers) {
        for (BOOL fMessages : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << answer.pszName << ", messages " << fMessages);
            CTestListView listView;
            CControlSpy spy;
            listView.m_pSpy = &spy;
            spy.m_fHalfAnswer = true;
            spy.m_lQueryAnswer = answer.lAnswer;
            spy.m_pListView = answer.fStoresPointer ? &listView : nullptr;
            Options.messages = fMessages;
            m_boxes.Clear();

            // Declared after the doubles, so that it is destroyed before them even if an assertion
            // leaves the loop body early.
            std::unique_ptr<CListViewWrapper> pWrapper(CreateWrapper(m_parent, &spy));
            ASSERT_TRUE(pWrapper);
            // The control is asked once even when messages were requested.
            EXPECT_EQ(spy.m_cQueries, 1);
            EXPECT_TRUE(pWrapper->m_fUseMessages);
            EXPECT_EQ(pWrapper->m_pIListView, nullptr);
            if (fMessages) {
                EXPECT_TRUE(m_boxes.Boxes().empty());
            } else {
                ASSERT_EQ(m_boxes.Boxes().size(), 1u);
                EXPECT_EQ(m_boxes.Boxes()[0].text, c_szNoInterfaceWarning);
                EXPECT_EQ(m_boxes.Boxes()[0].hwndOwner, pWrapper->m_hwnd);
            }

            // The first operations go to the control by message, the sort colour to no one.
            EXPECT_TRUE(pWrapper->SetBkColor(RGB(1, 2, 3)));
            EXPECT_EQ(pWrapper->GetBkColor(), RGB(1, 2, 3));
            EXPECT_EQ(pWrapper->GetSortColor(), CLR_DEFAULT);
            EXPECT_FALSE(pWrapper->SetSortColor(RGB(4, 5, 6)));
            // The whole list is compared in order, so a message sent by either sort colour call
            // would fail here.
            EXPECT_EQ(spy.Messages(), (std::vector<UINT>{LVM_SETBKCOLOR, LVM_GETBKCOLOR}));
            // Destroyed before the checks, so that a stray release in the destructor would be seen
            // as well.
            pWrapper.reset();
            EXPECT_TRUE(listView.m_calls.empty());
            EXPECT_EQ(listView.m_cQueryInterface, 0);
            EXPECT_EQ(listView.m_cRef, 1u);
        }
    }
}

TEST_F(ListViewWrapper, DestroyControlReleasesOnceAndResetsTheRoad)
{
    CTestListView listView;
    CControlSpy spy;
    listView.m_pSpy = &spy;
    spy.m_pListView = &listView;
    Options.messages = FALSE;
    std::unique_ptr<CListViewWrapper> pWrapper(CreateWrapper(m_parent, &spy));
    ASSERT_TRUE(pWrapper);
    // On the message road there would be no reference to release, and the counts below would prove
    // nothing.
    ASSERT_FALSE(pWrapper->m_fUseMessages);
    HWND hwnd = pWrapper->m_hwnd;

    pWrapper->DestroyControl();
    EXPECT_TRUE(pWrapper->m_fUseMessages);
    EXPECT_EQ(pWrapper->m_pIListView, nullptr);
    EXPECT_EQ(pWrapper->m_hwnd, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(listView.m_cRef, 1u);
    // The destructor runs after DestroyControl has already released; a second release would bring
    // the count to 0.
    pWrapper.reset();
    EXPECT_EQ(listView.m_cRef, 1u);
}

struct FailingInit {
    static std::vector<INITCOMMONCONTROLSEX> s_calls;
    static BOOL WINAPI Call(const INITCOMMONCONTROLSEX* picce)
    {
        // Stores a copy, since the caller's structure may be gone by the time the test reads it.
        s_calls.push_back(*picce);
        return FALSE;
    }
};
std::vector<INITCOMMONCONTROLSEX> FailingInit::s_calls;

TEST_F(ListViewWrapper, InitCommonControlsFailureIsReportedOnce)
{
    std::vector<INITCOMMONCONTROLSEX>& s_calls = FailingInit::s_calls;
    s_calls.clear();
    ScopedSeam<BOOL (WINAPI *)(const INITCOMMONCONTROLSEX*)> seam(ComCtl32::g_overrides.pfnInitCommonControlsEx,
                                                                  &FailingInit::Call);
    EXPECT_EQ(CreateWrapper(m_parent, nullptr), nullptr);
    ASSERT_EQ(s_calls.size(), 1u);
    // The structure is two DWORDs, hence 8 bytes.
    EXPECT_EQ(s_calls[0].dwSize, 8u);
    EXPECT_EQ(s_calls[0].dwICC, static_cast<DWORD>(ICC_LISTVIEW_CLASSES));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, L"InitCommonControlsEx failed for List-View control");
    EXPECT_EQ(m_boxes.Boxes()[0].hwndOwner, nullptr);
    EXPECT_EQ(m_boxes.Boxes()[0].uStyle, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(FindListView(m_parent.m_hwnd), nullptr);

    // With icclv off the wrapper leaves the registration to others.
    Options.icclv = FALSE;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    // This must not pass through FailingInit: the final count of 1 covers the first attempt alone.
    ComCtl32::Bind()->pfnInitCommonControlsEx(&icc);
    std::unique_ptr<CListViewWrapper> pWrapper(CreateWrapper(m_parent, nullptr));
    EXPECT_TRUE(pWrapper);
    EXPECT_EQ(s_calls.size(), 1u);
}

TEST_F(ListViewWrapper, WindowCreationFailureGivesNullQuietly)
{
    // A child needs a live parent: a destroyed one makes CreateWindowExW fail.
    HWND hwndGone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwndGone, nullptr);
    DestroyWindow(hwndGone);
    EXPECT_EQ(CListViewWrapper::Create(0, c_dwListViewStyle, 0, 0, 100, 100, hwndGone, IDC_LISTVIEW), nullptr);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ListViewWrapper, AllocationFailureGivesNullQuietly)
{
    // Zero allocations are let through, so the first one fails. A Failed count of 1 then shows
    // that creation gave up there without trying another.
    Allocation::FailAfter failAll(0);
    EXPECT_EQ(CreateWrapper(m_parent, nullptr), nullptr);
    EXPECT_EQ(failAll.Failed(), 1u);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(FindListView(m_parent.m_hwnd), nullptr);
}

// Makes the n-th brush of the wrapper fail (1-based; 0: none), and records what was asked.
struct BrushSeam {
    static int s_iFail;
    static int s_cCalls;
    static std::vector<COLORREF> s_colours;
    static HBRUSH WINAPI Create(COLORREF clr)
    {
        s_colours.push_back(clr);
        // The count rises before the comparison, which makes s_iFail 1-based. With 2, the first
        // and third calls make real brushes and the second returns null; 0 never matches.
        return ++s_cCalls == s_iFail ? nullptr : CreateSolidBrush(clr);
    }
};
int BrushSeam::s_iFail = 0;
int BrushSeam::s_cCalls = 0;
std::vector<COLORREF> BrushSeam::s_colours;

TEST_F(ListViewWrapper, BrushFailuresAndDestructionWithoutWindow)
{
    // Stripes need both stripe brushes, which are the second and third made. Losing the first, the
    // background, leaves them on.
    const struct {
        int iFail;
        BOOL fStripes;
    } rgCases[] = {{0, TRUE}, {1, TRUE}, {2, FALSE}, {3, FALSE}};
    // Must be in place before the wrapper is constructed, because the constructor makes the
    // brushes.
    ScopedSeam<HBRUSH (WINAPI *)(COLORREF)> seam(g_pfnCreateSolidBrush, &BrushSeam::Create);
    for (const auto& c : rgCases) {
        SCOPED_TRACE(c.iFail);
        BrushSeam::s_iFail = c.iFail;
        BrushSeam::s_cCalls = 0;
        BrushSeam::s_colours.clear();
        std::vector<HBRUSH> brushes;
        {
            CListViewWrapper wrapper;
            EXPECT_EQ(wrapper.m_hwnd, nullptr);
            EXPECT_EQ(wrapper.m_pIListView, nullptr);
            EXPECT_TRUE(wrapper.m_fUseMessages);
            EXPECT_EQ(wrapper.m_fStripes, c.fStripes);
            // The handles are copied out so they can still be tested after the wrapper is gone.
            brushes = {wrapper.m_hbrBackground, wrapper.m_hbrStripe[0], wrapper.m_hbrStripe[1]};
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(brushes[i] == nullptr, i + 1 == c.iFail) << i;
        }
        // All three colours are requested in every case, so one failure does not stop the later
        // brushes. COLORREF keeps blue highest: 0x00C08080 is red 0x80, green 0x80, blue 0xC0.
        EXPECT_EQ(BrushSeam::s_colours, (std::vector<COLORREF>{0x00C08080, 0x008080C0, 0x0080C080}));
        // Every brush that was made is gone with the wrapper.
        for (HBRUSH hbr : brushes) {
            if (hbr) {
                // GetObjectType gives 0 for a handle that no longer names an object.
                EXPECT_EQ(GetObjectType(hbr), 0u);
            }
        }
    }
}

}  // namespace
