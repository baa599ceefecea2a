/*
 * Checks that each wrapper operation takes the right road, window message or interface slot, and
 * gives the same outcome on both. RoadedWrapper builds parent, spy, test interface and wrapper
 * together, and checks the reference counts when it goes. RunTable sends one ordered list of
 * operations down a road, compares the spy's log with the interface's log after each step, and
 * collects results and final control state for comparison. The other tests cover failing slots,
 * argument placement, a missing rectangle, the style bits and the sort colour. State is read with
 * CallControl, which adds nothing to the logs being checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "listview/comctl.h"
#include "listview_doubles.h"

namespace {

// A wrapper on a real control with the tests' IListView handed out, on the road asked for.
// On the message road the interface is held too, so a slot call there is a wrong road.
struct RoadedWrapper {
    explicit RoadedWrapper(BOOL fMessages, bool fFailAll = false, HRESULT hrSuccess = S_OK)
    {
        // Options, the spy and the interface are all set up before CreateWrapper, because the
        // query for the interface is made during creation and the road is fixed from then on.
        Options = CommandLineOptions();
        Options.messages = fMessages;
        listView.m_pSpy = &spy;
        listView.m_fFailAll = fFailAll;
        listView.m_hrSuccess = hrSuccess;
        spy.m_pListView = &listView;
        pWrapper.reset(CreateWrapper(parent, &spy));
    }
    ~RoadedWrapper()
    {
        // The wrapper has to go first, so that its Release has happened by the time the count is
        // checked.
        pWrapper.reset();
        // The wrapper released the one reference the control handed out, and nothing else.
        EXPECT_EQ(listView.m_cRef, 1u);
        EXPECT_EQ(listView.m_cUnusedSlots, 0);
        EXPECT_EQ(listView.m_cBadGroup, 0);
        Options = CommandLineOptions();
    }

    // Members are destroyed in reverse order. The spy thus unhooks itself while the parent's
    // windows still exist, and the parent's DestroyWindow comes last, when no message can reach a
    // dead spy.
    CTestParent parent;
    CControlSpy spy;
    CTestListView listView;
    std::unique_ptr<CListViewWrapper> pWrapper;
};

// What one run of the operation table owns or reads back besides the results.
struct RunContext {
    HIMAGELIST himlFirst = nullptr;
    HIMAGELIST himlSecond = nullptr;
    // Filled by the GetItemRect row and read by ControlState, so the coordinates are compared
    // between the roads too.
    RECT rcItem = {};
    LVBKIMAGEW image = {};
};

LVCOLUMNW Column(LPCWSTR pszText, int cx)
{
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = cx;
    // Only the pointer is stored, so the text must outlive the structure; the callers pass
    // literals. The cast is needed because the field is not const, the same structure being used
    // for reading.
    column.pszText = const_cast<LPWSTR>(pszText);
    return column;
}

LVITEMW Item(int iItem, int iSubItem, LPCWSTR pszText)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = iItem;
    item.iSubItem = iSubItem;
    item.pszText = const_cast<LPWSTR>(pszText);
    return item;
}

struct OperationCase {
    const char* pszName;
    UINT uMessage;
    UINT uSlot;
    // A plain function pointer, so the lambdas below can capture nothing; whatever has to last
    // from one row to another goes through ctx.
    LONG_PTR (*pfnRun)(CListViewWrapper& w, RunContext& ctx);
};

// Run in order on one control: later rows see what earlier rows did.
const OperationCase c_rgOperations[] = {
    {"SetBkColor", LVM_SETBKCOLOR, 8, [](CListViewWrapper& w, RunContext&) -> LONG_PTR { return w.SetBkColor(RGB(10, 20, 30)); }},
    {"GetBkColor", LVM_GETBKCOLOR, 7, [](CListViewWrapper& w, RunContext&) -> LONG_PTR { return w.GetBkColor(); }},
    {"SetTextBkColor", LVM_SETTEXTBKCOLOR, 12, [](CListViewWrapper& w, RunContext&) -> LONG_PTR { return w.SetTextBkColor(CLR_NONE); }},
    {"InsertColumn", LVM_INSERTCOLUMNW, 66, [](CListViewWrapper& w, RunContext&) -> LONG_PTR {
        LVCOLUMNW column = Column(L"One", 80);
        return w.InsertColumn(0, &column);
    }},
    {"InsertColumn past the end", LVM_INSERTCOLUMNW, 66, [](CListViewWrapper& w, RunContext&) -> LONG_PTR {
        // With one column present, index 5 is brought down to the end and the control answers 1.
        LVCOLUMNW column = Column(L"Two", 60);
        return w.InsertColumn(5, &column);
    }},
    {"InsertItem", LVM_INSERTITEMW, 31, [](CListViewWrapper& w, RunContext&) -> LONG_PTR {
        LVITEMW item = Item(0, 0, L"a");
        return w.InsertItem(&item);
    }},
    {"InsertItem past the end", LVM_INSERTITEMW, 31, [](CListViewWrapper& w, RunContext&) -> LONG_PTR {
        // Index 10 with one item present likewise gives 1, so the SetItem and GetItemRect rows
        // below can rely on item 1.
        LVITEMW item = Item(10, 0, L"b");
        return w.InsertItem(&item);
    }},
    {"InsertItem into a sub-item", LVM_INSERTITEMW, 31, [](CListViewWrapper& w, RunContext&) -> LONG_PTR {
        // An item cannot be inserted at a sub-item. The control answers -1 and the count stays at
        // 2.
        LVITEMW item = Item(0, 1, L"c");
        return w.InsertItem(&item);
    }},
    {"SetItem", LVM_SETITEMW, 18, [](CListViewWrapper& w, RunContext&) -> LONG_PTR {
        LVITEMW item = Item(1, 1, L"b1");
        return w.SetItem(&item);
    }},
    {"SetItem on a missing item", LVM_SETITEMW, 18, [](CListViewWrapper& w, RunContext&) -> LONG_PTR {
        LVITEMW item = Item(7, 0, L"x");
        return w.SetItem(&item);
    }},
    {"GetItemCount", LVM_GETITEMCOUNT, 15, [](CListViewWrapper& w, RunContext&) -> LONG_PTR { return w.GetItemCount(); }},
    {"SetView details", LVM_SETVIEW, 30, [](CListViewWrapper& w, RunContext&) -> LONG_PTR { return w.SetView(LV_VIEW_DETAILS); }},
    {"SetView tile", LVM_SETVIEW, 30, [](CListViewWrapper& w, RunContext&) -> LONG_PTR { return w.SetView(LV_VIEW_TILE); }},
    {"GetItemRect", LVM_GETITEMRECT, 35, [](CListViewWrapper& w, RunContext& ctx) -> LONG_PTR {
        return w.GetItemRect(1, &ctx.rcItem, LVIR_LABEL);
    }},
    {"GetItemRect of a missing item", LVM_GETITEMRECT, 35, [](CListViewWrapper& w, RunContext&) -> LONG_PTR {
        RECT rc = {};
        return w.GetItemRect(9, &rc, LVIR_BOUNDS);
    }},
    {"GetSelectedColumn initially", LVM_GETSELECTEDCOLUMN, 27, [](CListViewWrapper& w, RunContext&) -> LONG_PTR { return w.GetSelectedColumn(); }},
    {"SetSelectedColumn", LVM_SETSELECTEDCOLUMN, 28, [](CListViewWrapper& w, RunContext&) -> LONG_PTR { return w.SetSelectedColumn(1); }},
    {"GetSelectedColumn", LVM_GETSELECTEDCOLUMN, 27, [](CListViewWrapper& w, RunContext&) -> LONG_PTR { return w.GetSelectedColumn(); }},
    {"SetImageList", LVM_SETIMAGELIST, 6, [](CListViewWrapper& w, RunContext& ctx) -> LONG_PTR {
        // Handles differ from run to run and could not be compared between roads, so the outcome
        // becomes a number: 0 for the expected null, 99 for anything else.
        return w.SetImageList(ctx.himlFirst, LVSIL_SMALL) == nullptr ? 0 : 99;
    }},
    {"SetImageList returns the previous list", LVM_SETIMAGELIST, 6, [](CListViewWrapper& w, RunContext& ctx) -> LONG_PTR {
        HIMAGELIST himlOld = w.SetImageList(ctx.himlSecond, LVSIL_SMALL);
        return himlOld == ctx.himlFirst ? 1 : 99;
    }},
    {"SetExtendedStyle", LVM_SETEXTENDEDLISTVIEWSTYLE, 81, [](CListViewWrapper& w, RunContext&) -> LONG_PTR {
        return w.SetExtendedStyle(LVS_EX_GRIDLINES, LVS_EX_GRIDLINES);
    }},
    {"SetExtendedStyle under a mask", LVM_SETEXTENDEDLISTVIEWSTYLE, 81, [](CListViewWrapper& w, RunContext&) -> LONG_PTR {
        // The two arguments share only LVS_EX_FULLROWSELECT, so their order matters. From
        // gridlines alone, one order ends with gridlines and full-row select, the other with
        // full-row select only. A road that swapped them would differ in ControlState.
        return w.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    }},
    {"SetBkImage URL", LVM_SETBKIMAGEW, 24, [](CListViewWrapper& w, RunContext& ctx) -> LONG_PTR {
        ctx.image = {};
        ctx.image.ulFlags = LVBKIF_SOURCE_URL;
        ctx.image.pszImage = const_cast<LPWSTR>(L"http://localhost/none.bmp");
        return w.SetBkImage(&ctx.image);
    }},
    {"SetBkImage bitmap", LVM_SETBKIMAGEW, 24, [](CListViewWrapper& w, RunContext& ctx) -> LONG_PTR {
        ctx.image = {};
        ctx.image.ulFlags = LVBKIF_SOURCE_HBITMAP;
        ctx.image.hbm = CreateBitmap(8, 8, 1, 32, nullptr);
        const BOOL fResult = w.SetBkImage(&ctx.image);
        if (!fResult)
            DeleteObject(ctx.image.hbm);  // only a taken bitmap belongs to the control
        return fResult;
    }},
    {"GetBkImage", LVM_GETBKIMAGEW, 23, [](CListViewWrapper& w, RunContext& ctx) -> LONG_PTR {
        // Started afresh, so that nothing left by the SetBkImage row can pass for the control's
        // answer.
        ctx.image = {};
        ctx.image.ulFlags = LVBKIF_SOURCE_HBITMAP;
        return w.GetBkImage(&ctx.image);
    }},
};

// The control's state, read past the spy.
std::vector<LONG_PTR> ControlState(CControlSpy& spy, const RunContext& ctx)
{
    // Each entry must mean the same in two separate runs, which is why the image list goes in as a
    // comparison with this run's himlSecond and not as a handle.
    std::vector<LONG_PTR> state = {
        spy.CallControl(LVM_GETBKCOLOR, 0, 0),
        spy.CallControl(LVM_GETTEXTBKCOLOR, 0, 0),
        spy.CallControl(LVM_GETITEMCOUNT, 0, 0),
        spy.CallControl(LVM_GETSELECTEDCOLUMN, 0, 0),
        spy.CallControl(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0),
        spy.CallControl(LVM_GETVIEW, 0, 0),
        spy.CallControl(LVM_GETCOLUMNWIDTH, 0, 0),
        spy.CallControl(LVM_GETCOLUMNWIDTH, 1, 0),
        reinterpret_cast<HIMAGELIST>(spy.CallControl(LVM_GETIMAGELIST, LVSIL_SMALL, 0)) == ctx.himlSecond,
        ctx.rcItem.left, ctx.rcItem.top, ctx.rcItem.right, ctx.rcItem.bottom,
    };
    // The table leaves two items, and the third index is there to show an item too many. Three
    // items by two sub-items add six entries.
    for (int iItem = 0; iItem < 3; ++iItem) {
        for (int iSubItem = 0; iSubItem < 2; ++iSubItem) {
            // Zeroed for each read, so that a read that stores nothing counts as empty text and
            // not as the previous cell's.
            WCHAR szText[16] = {};
            LVITEMW item = {};
            item.iSubItem = iSubItem;
            item.pszText = szText;
            item.cchTextMax = ARRAYSIZE(szText);
            spy.CallControl(LVM_GETITEMTEXTW, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&item));
            // Hashed so that texts fit in the same vector as the numbers; the hashes are compared
            // only within one process.
            state.push_back(static_cast<LONG_PTR>(std::hash<std::wstring>()(szText)));
        }
    }
    return state;
}

// results runs parallel to c_rgOperations, entry for entry; the comparison and the lookup by name
// both rely on that.
struct RoadRun {
    std::vector<LONG_PTR> results;
    std::vector<LONG_PTR> state;
};

RoadRun RunTable(BOOL fMessages, HRESULT hrSuccess = S_OK)
{
    RoadedWrapper road(fMessages, false, hrSuccess);
    CListViewWrapper& w = *road.pWrapper;
    EXPECT_EQ(w.m_fUseMessages, fMessages);
    // The interface is held on the message road as well. An empty slot log there means the wrapper
    // chose not to use it, not that it had none.
    EXPECT_EQ(w.m_pIListView, &road.listView);

    RunContext ctx;
    ctx.himlFirst = ComCtl32::ImageList_Create(16, 16, 0, 1, 0);
    ctx.himlSecond = ComCtl32::ImageList_Create(16, 16, 0, 1, 0);

    RoadRun run;
    for (const OperationCase& op : c_rgOperations) {
        // Both logs keep growing over the whole run, so their lengths are noted here and the older
        // entries cut off after the step. At the third row the log goes from 2 to 3 entries, and
        // dropping the first 2 leaves just that row's call.
        const size_t cMessages = road.spy.m_log.size();
        const size_t cSlots = road.listView.m_calls.size();
        run.results.push_back(op.pfnRun(w, ctx));
        std::vector<UINT> messages = road.spy.Messages();
        messages.erase(messages.begin(), messages.begin() + static_cast<ptrdiff_t>(cMessages));
        std::vector<UINT> slots = road.listView.Slots();
        slots.erase(slots.begin(), slots.begin() + static_cast<ptrdiff_t>(cSlots));
        if (fMessages) {
            // Comparing whole vectors demands exactly one call, so a repeated or additional
            // message fails as well as a wrong one.
            EXPECT_EQ(messages, std::vector<UINT>{op.uMessage}) << op.pszName;
            EXPECT_TRUE(slots.empty()) << op.pszName;
        } else {
            EXPECT_TRUE(messages.empty()) << op.pszName;
            EXPECT_EQ(slots, std::vector<UINT>{op.uSlot}) << op.pszName;
        }
    }
    // Read while the wrapper and both image lists are still alive, since the state includes a
    // comparison with himlSecond.
    run.state = ControlState(road.spy, ctx);
    // The replaced list came back to us; the attached one goes with the control.
    ComCtl32::ImageList_Destroy(ctx.himlFirst);
    return run;
}

// Success on the interface road is any HRESULT of 0 or more: a control answering S_FALSE gives
// the same results as one answering S_OK, and as the messages.
TEST(ListViewOperations, BothRoadsGiveTheSameResultsAndState)
{
    const RoadRun byMessage = RunTable(TRUE);
    for (HRESULT hrSuccess : {S_OK, S_FALSE}) {
        SCOPED_TRACE(testing::Message() << "success " << hrSuccess);
        const RoadRun byInterface = RunTable(FALSE, hrSuccess);
        // The loop below indexes both vectors with one counter, so a difference in length has to
        // stop the test.
        ASSERT_EQ(byMessage.results.size(), byInterface.results.size());
        for (size_t i = 0; i < byMessage.results.size(); ++i)
            EXPECT_EQ(byMessage.results[i], byInterface.results[i]) << c_rgOperations[i].pszName;
        EXPECT_EQ(byMessage.state, byInterface.state);
    }

    // Spot checks of what the control answered, so that two equally wrong roads still fail.
    auto result = [&](const char* pszName) {
        for (size_t i = 0; i < ARRAYSIZE(c_rgOperations); ++i) {
            if (std::string(c_rgOperations[i].pszName) == pszName)
                return byMessage.results[i];
        }
        // A misspelt name is reported here, and the value returned matches none of the
        // expectations below.
        ADD_FAILURE() << pszName;
        return LONG_PTR(-12345);
    };
    EXPECT_EQ(result("GetBkColor"), LONG_PTR(RGB(10, 20, 30)));
    EXPECT_EQ(result("InsertColumn past the end"), 1);
    EXPECT_EQ(result("InsertItem past the end"), 1);
    EXPECT_EQ(result("InsertItem into a sub-item"), -1);
    EXPECT_EQ(result("SetItem on a missing item"), FALSE);
    // Three inserts were tried and the one into a sub-item was refused.
    EXPECT_EQ(result("GetItemCount"), 2);
    EXPECT_EQ(result("SetView details"), 1);
    // The tile view is turned down with -1, so the table also compares how both roads report a
    // failed SetView.
    EXPECT_EQ(result("SetView tile"), -1);
    EXPECT_EQ(result("GetItemRect"), TRUE);
    EXPECT_EQ(result("GetItemRect of a missing item"), FALSE);
    // -1 before any column was chosen, then 1 once the row between has selected column 1.
    EXPECT_EQ(result("GetSelectedColumn initially"), -1);
    EXPECT_EQ(result("GetSelectedColumn"), 1);
    EXPECT_EQ(result("SetImageList returns the previous list"), 1);
    // The operation returns the styles from before the call, which is what the previous row had
    // set.
    EXPECT_EQ(result("SetExtendedStyle under a mask"), LVS_EX_GRIDLINES);
    EXPECT_EQ(result("SetBkImage bitmap"), TRUE);
}

// Every slot fails and stores nothing: each result must be the road's failure value, never
// whatever the uninitialised out-argument held.
TEST(ListViewOperations, FailingInterfaceGivesTheFailureValues)
{
    RoadedWrapper road(FALSE, true);
    CListViewWrapper& w = *road.pWrapper;
    ASSERT_FALSE(w.m_fUseMessages);
    HIMAGELIST himl = ComCtl32::ImageList_Create(16, 16, 0, 1, 0);
    LVCOLUMNW column = Column(L"One", 80);
    LVITEMW item = Item(0, 0, L"a");
    RECT rc = {};
    LVBKIMAGEW image = {};
    image.ulFlags = LVBKIF_SOURCE_NONE;

    // The calls run while this array is being initialised, and a braced list is evaluated from
    // left to right. The slots are therefore logged in row order, which the comparison with
    // expectedSlots depends on.
    struct {
        const char* pszName;
        UINT uSlot;
        LONG_PTR lResult;
        LONG_PTR lExpected;
    } const rgCases[] = {
        {"SetView", 30, w.SetView(LV_VIEW_LIST), -1},
        {"SetImageList", 6, w.SetImageList(himl, LVSIL_NORMAL) == nullptr, 1},
        {"SetBkColor", 8, w.SetBkColor(RGB(1, 2, 3)), FALSE},
        {"SetBkImage", 24, w.SetBkImage(&image), FALSE},
        {"GetBkImage", 23, w.GetBkImage(&image), FALSE},
        {"SetSelectedColumn", 28, w.SetSelectedColumn(0), FALSE},
        {"SetItem", 18, w.SetItem(&item), FALSE},
        {"GetItemRect", 35, w.GetItemRect(0, &rc, LVIR_BOUNDS), FALSE},
        {"InsertColumn", 66, w.InsertColumn(0, &column), -1},
        {"InsertItem", 31, w.InsertItem(&item), -1},
        {"GetSelectedColumn", 27, w.GetSelectedColumn(), -1},
        {"GetItemCount", 15, w.GetItemCount(), 0},
        {"GetBkColor", 7, static_cast<LONG_PTR>(w.GetBkColor()), static_cast<LONG_PTR>(CLR_NONE)},
        {"SetExtendedStyle", 81, static_cast<LONG_PTR>(w.SetExtendedStyle(LVS_EX_GRIDLINES, LVS_EX_GRIDLINES)), 0},
    };
    w.SetTextBkColor(CLR_NONE);  // its outcome is not examined; only the road is
    std::vector<UINT> expectedSlots;
    for (const auto& c : rgCases) {
        EXPECT_EQ(c.lResult, c.lExpected) << c.pszName;
        expectedSlots.push_back(c.uSlot);
    }
    // SetTextBkColor was called after the array, so its slot comes last.
    expectedSlots.push_back(12);
    EXPECT_EQ(road.listView.Slots(), expectedSlots);
    // A failed slot must not be followed by a second try through the message.
    EXPECT_TRUE(road.spy.m_log.empty());
    // Nothing reached the control.
    EXPECT_EQ(road.spy.CallControl(LVM_GETIMAGELIST, LVSIL_NORMAL, 0), 0);
    // The colour asked for above must not have arrived; what the control has instead does not
    // matter.
    EXPECT_NE(road.spy.CallControl(LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(RGB(1, 2, 3)));
    EXPECT_EQ(road.spy.CallControl(LVM_GETITEMCOUNT, 0, 0), 0);
    // The list was refused and so belongs to no control, which leaves it to the test to destroy.
    ComCtl32::ImageList_Destroy(himl);
}

// Argument order differs between the roads for SetImageList and GetItemRect.
TEST(ListViewOperations, ArgumentOrderOnEachRoad)
{
    for (BOOL fMessages : {TRUE, FALSE}) {
        RoadedWrapper road(fMessages);
        CListViewWrapper& w = *road.pWrapper;
        HIMAGELIST himl = ComCtl32::ImageList_Create(32, 32, 0, 1, 0);
        w.SetImageList(himl, LVSIL_NORMAL);
        LVITEMW item = Item(0, 0, L"a");
        ASSERT_EQ(w.InsertItem(&item), 0);
        // A recognisable filling: if the wrapper reported success without storing a rectangle, the
        // comparison with the control's own answer would fail.
        RECT rc = {-7, -7, -7, -7};
        EXPECT_TRUE(w.GetItemRect(0, &rc, LVIR_ICON));
        EXPECT_EQ(reinterpret_cast<HIMAGELIST>(road.spy.CallControl(LVM_GETIMAGELIST, LVSIL_NORMAL, 0)), himl);

        // The control's answer, asked for directly, with the code placed in left as the message
        // requires.
        RECT rcExpected = {LVIR_ICON, 0, 0, 0};
        road.spy.CallControl(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcExpected));
        EXPECT_TRUE(EqualRect(&rc, &rcExpected)) << fMessages;

        // Both logs hold LoggedCall records with the same meaning of wParam and lParam, so the
        // same checks serve either road. The three entries are SetImageList, InsertItem and
        // GetItemRect, at 0, 1 and 2; the direct CallControl reads are not among them.
        const std::vector<LoggedCall>& calls = fMessages ? road.spy.m_log : road.listView.m_calls;
        ASSERT_EQ(calls.size(), 3u) << fMessages;
        EXPECT_EQ(calls[0].wParam, static_cast<WPARAM>(LVSIL_NORMAL));
        EXPECT_EQ(calls[0].lParam, reinterpret_cast<LPARAM>(himl));
        EXPECT_EQ(calls[2].wParam, 0u);
        // The caller's own rectangle is handed on, not a temporary one.
        EXPECT_EQ(calls[2].lParam, reinterpret_cast<LPARAM>(&rc));
        // The message road carries the code inside the rectangle, the interface road as an
        // argument of its own, so each is looked up where its double recorded it.
        if (fMessages)
            EXPECT_EQ(road.spy.m_lLeftAtGetItemRect, LVIR_ICON);
        else
            EXPECT_EQ(road.listView.m_nLastRectCode, LVIR_ICON);
    }
}

TEST(ListViewOperations, GetItemRectWithoutRectangleSendsZero)
{
    RoadedWrapper road(TRUE);
    LVITEMW item = Item(0, 0, L"a");
    ASSERT_EQ(road.pWrapper->InsertItem(&item), 0);
    // Drops the insert, so that entry 0 below is the rectangle request.
    road.spy.m_log.clear();
    // With no rectangle there is nowhere to put the code, yet the message still goes out, with 0
    // in lParam, and the control's refusal comes back as FALSE.
    EXPECT_FALSE(road.pWrapper->GetItemRect(0, nullptr, LVIR_BOUNDS));
    ASSERT_EQ(road.spy.m_log.size(), 1u);
    EXPECT_EQ(road.spy.m_log[0].uCode, static_cast<UINT>(LVM_GETITEMRECT));
    EXPECT_EQ(road.spy.m_log[0].wParam, 0u);
    EXPECT_EQ(road.spy.m_log[0].lParam, 0);
}

TEST(ListViewOperations, SetStyleRewritesOnlyTheTypeBits)
{
    for (BOOL fMessages : {TRUE, FALSE}) {
        RoadedWrapper road(fMessages);
        CListViewWrapper& w = *road.pWrapper;
        // Bits outside LVS_TYPEMASK, from both the window and the list-view styles, which must
        // come through each change untouched.
        const DWORD dwOther = c_dwListViewStyle | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_NOSORTHEADER;
        SetWindowLongW(w.m_hwnd, GWL_STYLE, static_cast<LONG>(dwOther | LVS_REPORT));
        auto style = [&] { return static_cast<DWORD>(GetWindowLongW(w.m_hwnd, GWL_STYLE)); };

        // LVS_REPORT comes last because the loop after this one expects to start from it.
        for (DWORD dwType : {DWORD(LVS_LIST), DWORD(LVS_ICON), DWORD(LVS_SMALLICON), DWORD(LVS_REPORT)}) {
            w.SetStyle(dwType);
            EXPECT_EQ(style() & LVS_TYPEMASK, dwType);
            EXPECT_EQ(style() & ~LVS_TYPEMASK, dwOther) << dwType;
        }
        // Values beyond the four types must change nothing. Masking them would not do: 4 would
        // become LVS_ICON (0), and 0x80000003 would become LVS_LIST (3).
        for (DWORD dwType : {4u, 5u, 7u, 0x100u, 0x80000003u, 0xFFFFFFFFu}) {
            w.SetStyle(dwType);
            EXPECT_EQ(style(), dwOther | LVS_REPORT) << dwType;
        }
        // The style is changed on the window itself, so neither road sees a call.
        EXPECT_TRUE(road.spy.m_log.empty());
        EXPECT_TRUE(road.listView.m_calls.empty());
    }
}

// WorkingWithFalse answers S_FALSE, a success like S_OK.
enum class VisualMode { NoListView, NoVisualProperties, Failing, Working, WorkingWithFalse };

// The sort colour always goes through IVisualProperties, whatever the road; every reference
// taken for it is given back before the operation returns.
TEST(ListViewSortColor, ThroughVisualPropertiesOnBothRoads)
{
    // NoListView appears only with messages, because SetBkColor on the interface road needs the
    // interface.
    const struct {
        BOOL fMessages;
        VisualMode mode;
    } rgCases[] = {
        {TRUE, VisualMode::NoListView},         {TRUE, VisualMode::NoVisualProperties},
        {FALSE, VisualMode::NoVisualProperties}, {TRUE, VisualMode::Failing},
        {FALSE, VisualMode::Failing},            {TRUE, VisualMode::Working},
        {FALSE, VisualMode::Working},            {TRUE, VisualMode::WorkingWithFalse},
        {FALSE, VisualMode::WorkingWithFalse},
    };
    for (const auto& c : rgCases) {
        const std::string name = "messages " + std::to_string(c.fMessages) + ", mode " +
                                 std::to_string(static_cast<int>(c.mode));
        // Declared before road, so it outlives the wrapper that may query it.
        CTestVisualProperties visual;
        visual.m_fFail = c.mode == VisualMode::Failing;
        visual.m_clr = RGB(5, 6, 7);
        RoadedWrapper road(c.fMessages);
        CListViewWrapper& w = *road.pWrapper;
        if (c.mode == VisualMode::NoListView) {
            // As Wine's own control: no interface at all.
            w.m_pIListView->Release();
            // The reference was just given back by hand; clearing the pointer keeps the wrapper
            // from using it or releasing it again, and the destructor still finds a count of 1.
            w.m_pIListView = nullptr;
        }
        const bool fWorks = c.mode == VisualMode::Working || c.mode == VisualMode::WorkingWithFalse;
        // Failing hands the object out and lets its methods fail, whereas NoVisualProperties
        // already fails at the query. The wrapper's two ways out are thus tested apart.
        if (c.mode == VisualMode::Failing || fWorks)
            road.listView.m_pVisual = &visual;
        if (c.mode == VisualMode::WorkingWithFalse) {
            visual.m_hrSuccess = S_FALSE;
            road.listView.m_hrSuccess = S_FALSE;
        }
        // Taken after creation, so that only the queries made by the colour operations are
        // counted.
        const int cQueriesBefore = road.listView.m_cQueryInterface;

        EXPECT_EQ(w.GetSortColor(), fWorks ? RGB(5, 6, 7) : CLR_DEFAULT) << name;
        EXPECT_EQ(w.SetSortColor(RGB(200, 100, 50)), fWorks ? TRUE : FALSE) << name;
        // The second read shows whether the new colour was really stored; where nothing works it
        // is CLR_DEFAULT again.
        EXPECT_EQ(w.GetSortColor(), fWorks ? RGB(200, 100, 50) : CLR_DEFAULT) << name;
        EXPECT_EQ(w.SetBkColor(RGB(1, 1, 1)), TRUE) << name;

        const bool fHasVisual = c.mode == VisualMode::Failing || fWorks;
        // Three sort-colour operations make three queries: the wrapper asks anew each time and
        // keeps no pointer between them. SetBkColor adds none.
        EXPECT_EQ(road.listView.m_cQueryInterface - cQueriesBefore, c.mode == VisualMode::NoListView ? 0 : 3) << name;
        // A failing object is still called twice for reading and once for writing, since it counts
        // before it fails.
        EXPECT_EQ(visual.m_cGetColor, fHasVisual ? 2 : 0) << name;
        EXPECT_EQ(visual.m_cSetColor, fHasVisual ? 1 : 0) << name;
        EXPECT_EQ(visual.m_cWrongFlags, 0) << name;
        EXPECT_EQ(visual.m_cUnexpected, 0) << name;
        EXPECT_EQ(visual.m_cRef, 1u) << name;
        // Checked while the wrapper is alive: one reference is the test's and one the wrapper's,
        // or only the test's after the release above.
        EXPECT_EQ(road.listView.m_cRef, c.mode == VisualMode::NoListView ? 1u : 2u) << name;
        // The background colour still takes the road the flag says.
        EXPECT_EQ(road.spy.Messages(), c.fMessages ? std::vector<UINT>{LVM_SETBKCOLOR} : std::vector<UINT>{}) << name;
        EXPECT_EQ(road.listView.Slots(), c.fMessages ? std::vector<UINT>{} : std::vector<UINT>{8}) << name;
    }
}

}  // namespace
