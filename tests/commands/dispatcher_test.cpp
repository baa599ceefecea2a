// The menu commands, sent as WM_COMMAND to a real main window whose list view is Wine's
// control: what each does to the control and what it reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/colordlg.h"
#include "commands/imagedlg.h"
#include "harness.h"
#include "support/allocation.h"

namespace {

// The icon and buttons expected of an informational report; the out-of-memory box uses the error
// icon and is compared separately.
constexpr UINT c_info = MB_OK | MB_ICONINFORMATION;

class Dispatcher : public MainWindowTest {
protected:
    // One box with this text, the information icon, the main window as owner.
    void ExpectOneInfo(const std::wstring& text, WORD id)
    {
        // Fatal, because the lines below index the first box and an empty list would make that
        // undefined. It leaves only this helper, so the calling test goes on to its next row.
        ASSERT_EQ(m_boxes.Boxes().size(), 1u) << id;
        EXPECT_EQ(m_boxes.Boxes()[0].text, text) << id;
        EXPECT_EQ(m_boxes.Boxes()[0].uStyle, c_info) << id;
        EXPECT_EQ(m_boxes.Boxes()[0].hwndOwner, m_hwndMain) << id;
        EXPECT_EQ(m_boxes.Boxes()[0].caption, L"Tarnwell") << id;
    }
    bool NoDialogObjects()
    {
        // The main window makes these objects on the first use of their command, so five null
        // pointers show that no dialog command got as far as creating one.
        return !m_pMain->m_pBkColorDlg && !m_pMain->m_pBitmapDlg && !m_pMain->m_pUrlDlg &&
               !m_pMain->m_pWatermarkDlg && !m_pMain->m_pSortColorDlg;
    }
};

// Commands that report, with Wine's control answering (message road, no IListView).
struct ReportCase {
    WORD id;
    // May be empty. What it sets stays in the control for the rows that follow, because one window
    // serves the whole table.
    std::function<void(HWND)> prepare;  // on the list view, before the command
    const wchar_t* pszText;
};

// Rows run from top to bottom on the same control, so their order matters. The row expecting "No
// column selected" has to precede the one that selects column 2, since nothing clears the
// selection afterwards. A null text means that the command must succeed without showing a box.
const ReportCase c_reports[] = {
    {1401, [](HWND hwnd) { SendMessageW(hwnd, LVM_SETBKCOLOR, 0, RGB(9, 9, 9)); }, nullptr},
    {1402, [](HWND hwnd) { SendMessageW(hwnd, LVM_SETBKCOLOR, 0, RGB(1, 2, 3)); }, L"Background colour is 1,2,3"},
    {1402, [](HWND hwnd) { SendMessageW(hwnd, LVM_SETBKCOLOR, 0, CLR_NONE); }, L"No Background colour"},
    {1404, nullptr, L"SetBkImage returned FALSE"},
    {1406, nullptr, L"SetBkImage returned FALSE"},
    {1407, nullptr, L"SetBkImage returned FALSE"},
    {1408, nullptr, L"GetBkImage returned FALSE"},
    {1410, nullptr, L"SetBkImage returned FALSE"},
    {1411, nullptr, L"GetBkImage returned FALSE"},
    {1500, nullptr, L"No column selected"},
    {1500, [](HWND hwnd) { SendMessageW(hwnd, LVM_SETSELECTEDCOLUMN, 2, 0); }, L"Selected column is 2"},
    {1502, nullptr, L"SetSortColor returned FALSE"},
    {1503, nullptr, L"Default Selected Column colour"},
};

TEST_F(Dispatcher, ReportsWhatWinesControlAnswers)
{
    for (const ReportCase& row : c_reports) {
        // Boxes pile up across commands; clearing them lets the count of exactly one apply to this
        // row alone.
        m_boxes.Clear();
        if (row.prepare)
            row.prepare(ListView());
        EXPECT_EQ(Command(row.id), 0) << row.id;
        if (row.pszText)
            ExpectOneInfo(row.pszText, row.id);
        else
            EXPECT_TRUE(m_boxes.Boxes().empty()) << row.id;
    }
    EXPECT_TRUE(NoDialogObjects());
}

TEST_F(Dispatcher, ClearingTheBackgroundColourLeavesNone)
{
    // Starting from a real colour makes sure that CLR_NONE below comes from the command and was
    // not there already.
    SendMessageW(ListView(), LVM_SETBKCOLOR, 0, RGB(200, 0, 0));
    EXPECT_TRUE(m_pMain->OnCommand(m_hwndMain, 1401, 0));
    EXPECT_EQ(ControlBkColor(), CLR_NONE);
}

// Commands that only act on the control, checked on the control itself.
struct ActionCase {
    WORD id;
    // Receives the list view right after the command has run and returns true if the control is in
    // the expected state.
    std::function<bool(HWND)> check;
};

DWORD StyleType(HWND hwnd)
{
    // The four view styles are values of a two-bit field, not separate flags, and LVS_ICON is 0.
    // Masking and comparing for equality is therefore the only way to recognise it; a bit test
    // against LVS_ICON could never succeed.
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & LVS_TYPEMASK;
}

DWORD ExStyle(HWND hwnd)
{
    return static_cast<DWORD>(SendMessageW(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

LRESULT View(HWND hwnd)
{
    // The 11xx commands are checked through this message and the 12xx commands through the style
    // bits, so each group is read back the way it was set.
    return SendMessageW(hwnd, LVM_GETVIEW, 0, 0);
}

// The order carries meaning. 1002 disables the window first, so 1000 can show that a redraw does
// not enable it, and 1001 then undoes it. The icon rows come after the other views so that icon is
// a real change, and 1104 follows 1100 so that "unchanged" means icon. 1300 sets the bit that 1301
// has to clear.
const ActionCase c_actions[] = {
    {1002, [](HWND hwnd) { return !IsWindowEnabled(hwnd); }},
    {1000, [](HWND hwnd) { return !IsWindowEnabled(hwnd); }},  // redraw leaves it as it was
    {1001, [](HWND hwnd) { return IsWindowEnabled(hwnd) != FALSE; }},
    {1101, [](HWND hwnd) { return View(hwnd) == LV_VIEW_DETAILS; }},
    {1102, [](HWND hwnd) { return View(hwnd) == LV_VIEW_SMALLICON; }},
    {1103, [](HWND hwnd) { return View(hwnd) == LV_VIEW_LIST; }},
    {1100, [](HWND hwnd) { return View(hwnd) == LV_VIEW_ICON; }},
    {1104, [](HWND hwnd) { return View(hwnd) == LV_VIEW_ICON; }},  // Wine has no tile view: unchanged
    {1201, [](HWND hwnd) { return StyleType(hwnd) == LVS_REPORT; }},
    {1202, [](HWND hwnd) { return StyleType(hwnd) == LVS_SMALLICON; }},
    {1203, [](HWND hwnd) { return StyleType(hwnd) == LVS_LIST; }},
    {1200, [](HWND hwnd) { return StyleType(hwnd) == LVS_ICON; }},
    {1300, [](HWND hwnd) { return (ExStyle(hwnd) & LVS_EX_TRANSPARENTBKGND) != 0; }},
    {1301, [](HWND hwnd) { return (ExStyle(hwnd) & LVS_EX_TRANSPARENTBKGND) == 0; }},
};

TEST_F(Dispatcher, WindowViewAndStyleCommandsActOnTheControlSilently)
{
    // Everything outside the view type is remembered, because the 12xx commands must replace just
    // those two bits. The comparison at the end also relies on 1001 having removed the WS_DISABLED
    // bit that 1002 set.
    const DWORD dwOtherStyle = static_cast<DWORD>(GetWindowLongW(ListView(), GWL_STYLE)) & ~LVS_TYPEMASK;
    for (const ActionCase& row : c_actions) {
        EXPECT_TRUE(m_pMain->OnCommand(m_hwndMain, row.id, 0)) << row.id;
        EXPECT_TRUE(row.check(ListView())) << row.id;
    }
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(ListView(), GWL_STYLE)) & ~LVS_TYPEMASK, dwOtherStyle);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(Dispatcher, ViewAndExtendedStyleTravelTheInterfaceRoad)
{
    // FALSE turns the message road off, so the wrapper has to call the fake interface and the real
    // control plays no part.
    AttachFake(FALSE);
    for (WORD id : {1100, 1101, 1102, 1103, 1104, 1300, 1301})
        EXPECT_EQ(Command(id), 0) << id;
    // The views are recorded in the order of the ids above. Tile does arrive here, although the
    // same command changes nothing on Wine's own control.
    EXPECT_EQ(m_fake.m_views, (std::vector<DWORD>{LV_VIEW_ICON, LV_VIEW_DETAILS, LV_VIEW_SMALLICON, LV_VIEW_LIST,
                                                  LV_VIEW_TILE}));
    // Each pair is a mask followed by a value. 1301 sends the same mask with 0, which clears the
    // one bit and leaves the other extended styles alone.
    const std::vector<std::pair<DWORD, DWORD>> exStyles = {{LVS_EX_TRANSPARENTBKGND, LVS_EX_TRANSPARENTBKGND},
                                                           {LVS_EX_TRANSPARENTBKGND, 0}};
    EXPECT_EQ(m_fake.m_exStyles, exStyles);
    // Whatever the interface answers, these commands report nothing.
    m_fake.m_hrAnswer = E_FAIL;
    for (WORD id : {1104, 1300})
        Command(id);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Counts the erases that reach a window, then hands them on.
struct EraseCounter {
    // Static because a window procedure receives no object pointer; the counter can therefore
    // serve only one window at a time.
    static int s_cErases;
    static WNDPROC s_pfnPrevious;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        if (uMsg == WM_ERASEBKGND)
            ++s_cErases;
        // The saved procedure may be a special handle and not a plain address, so it has to be
        // called through CallWindowProcW.
        return CallWindowProcW(s_pfnPrevious, hwnd, uMsg, wParam, lParam);
    }
};
int EraseCounter::s_cErases = 0;
WNDPROC EraseCounter::s_pfnPrevious = nullptr;

// The whole list view is invalidated and marked for erasing: its next paint erases it first,
// which is what lets the backdrop show again.
TEST_F(Dispatcher, RedrawInvalidatesAndErasesTheListView)
{
    HWND hwnd = ListView();
    // Paints whatever is still pending from showing the window. Without this, the update region
    // found after the command could be a leftover.
    UpdateWindow(hwnd);
    RECT rc = {};
    ASSERT_FALSE(GetUpdateRect(hwnd, &rc, FALSE));
    EraseCounter::s_cErases = 0;
    // The counter is installed only after that first paint, so earlier erases cannot reach it.
    EraseCounter::s_pfnPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EraseCounter::Proc)));

    EXPECT_TRUE(m_pMain->OnCommand(m_hwndMain, 1000, 0));
    EXPECT_TRUE(GetUpdateRect(hwnd, &rc, FALSE));
    RECT rcClient;
    GetClientRect(hwnd, &rcClient);
    // The update rectangle has to cover the full client area; invalidating a part would leave old
    // pixels over the backdrop.
    EXPECT_TRUE(EqualRect(&rc, &rcClient));
    EXPECT_EQ(EraseCounter::s_cErases, 0);  // nothing is painted until the window updates
    // Sends WM_PAINT at once. Beginning the paint sends WM_ERASEBKGND only if the region was
    // invalidated with the erase flag, so a count of 1 proves the flag, while a plain invalidation
    // would leave it at 0.
    UpdateWindow(hwnd);
    EXPECT_EQ(EraseCounter::s_cErases, 1);
    EXPECT_FALSE(GetUpdateRect(hwnd, &rc, FALSE));

    // Restores the control's own procedure, so that the messages of its destruction no longer pass
    // through the counter.
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EraseCounter::s_pfnPrevious));
}

// The ids that the other tests show to be handled. Here they serve the two tests in which none of
// them may be: with a nonzero notification code, and after the wrapper is gone.
const WORD c_allIds[] = {1000, 1001, 1002, 1100, 1101, 1102, 1103, 1104, 1200, 1201, 1202, 1203,
                         1300, 1301, 1400, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409,
                         1410, 1411, 1500, 1501, 1502, 1503};

TEST_F(Dispatcher, NotificationsAndUnknownIdsAreNotHandled)
{
    // Taken before the loops, so that a command which slips through shows up as a changed control
    // even if it reported nothing.
    const COLORREF clrBefore = ControlBkColor();
    const LRESULT lViewBefore = View(ListView());
    // A dialog that wrongly opens is cancelled and counted.
    auto expectIgnored = [&](WPARAM wParam) {
        // Each value is tried twice in one run: directly on OnCommand, to see FALSE, and through
        // the window procedure, to see 0. Running both under DriveDialog keeps a modal dialog from
        // blocking the test.
        const DialogRun run = DriveDialog(
            [&] {
                EXPECT_FALSE(m_pMain->OnCommand(m_hwndMain, wParam, 0)) << std::hex << wParam;
                return Command(wParam);
            },
            [](HWND hwndDlg) { EndDialog(hwndDlg, 0); });
        EXPECT_EQ(run.result, 0) << std::hex << wParam;
        EXPECT_FALSE(run.fScriptRan) << std::hex << wParam;
    };
    for (WORD id : c_allIds) {
        // The notification code is the high word of wParam. For id 1401 and code 1 the value is
        // 0x00010579; a handler that looked at the low word alone would take it for the menu
        // command.
        for (WORD wCode : {1, 0x300, 0xFFFF})
            expectIgnored(MAKEWPARAM(id, wCode));
    }
    // These have a zero high word, as a menu sends them, so the id alone must cause the refusal.
    // Most lie just outside a group, such as 1003 after 1002 or 1399 before 1400.
    for (WORD id : {0, 1, 999, 1003, 1105, 1204, 1302, 1399, 1412, 1504, 5001})
        expectIgnored(id);
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_TRUE(NoDialogObjects());
    EXPECT_EQ(ControlBkColor(), clrBefore);
    EXPECT_EQ(View(ListView()), lViewBefore);
    // In the id list 1002 comes after 1001, so a disable that was wrongly carried out would still
    // be visible here.
    EXPECT_TRUE(IsWindowEnabled(ListView()));
}

TEST_F(Dispatcher, NothingIsHandledOnceTheWrapperIsGone)
{
    // WM_DESTROY drops the wrapper; the window itself stays for the test to send to.
    SendMessageW(m_hwndMain, WM_DESTROY, 0, 0);
    MSG msg;
    // Removes the quit message posted during WM_DESTROY, which would otherwise end a later modal
    // loop. The filter leaves other messages in the queue.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // The precondition for the loop: with a wrapper still present, the commands would be carried
    // out.
    ASSERT_EQ(m_pMain->m_pListView, nullptr);
    for (WORD id : c_allIds) {
        EXPECT_FALSE(m_pMain->OnCommand(m_hwndMain, id, 0)) << id;
        EXPECT_EQ(Command(id), 0) << id;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_TRUE(NoDialogObjects());
}

// The five dialog commands: the object each creates and the dialog it shows.
struct DialogCommand {
    WORD id;
    const wchar_t* pszCaption;
    UINT idTemplate;
    // A function, not a stored pointer, because the object does not exist until the command has
    // run. It also converts the differing dialog types to their common base.
    std::function<CDlgBase*(CMainWindow*)> field;
};

// In the first four rows the template is the command id plus 1000. 1501 is the exception: it
// shares template 2400 and the caption with 1400 but keeps an object of its own, so only the field
// tells the two apart.
const DialogCommand c_dialogCommands[] = {
    {1400, L"Set Background Colour", 2400, [](CMainWindow* p) -> CDlgBase* { return p->m_pBkColorDlg; }},
    {1403, L"Set Background Image From Bitmap Handle", 2403,
     [](CMainWindow* p) -> CDlgBase* { return p->m_pBitmapDlg; }},
    {1405, L"Set Background Image From URL", 2405, [](CMainWindow* p) -> CDlgBase* { return p->m_pUrlDlg; }},
    {1409, L"Set Watermark", 2409, [](CMainWindow* p) -> CDlgBase* { return p->m_pWatermarkDlg; }},
    {1501, L"Set Background Colour", 2400, [](CMainWindow* p) -> CDlgBase* { return p->m_pSortColorDlg; }},
};

std::wstring Caption(HWND hwnd)
{
    // Longer captions would be cut at 127 characters; the longest one expected has 39.
    WCHAR sz[128] = {};
    GetWindowTextW(hwnd, sz, 128);
    return sz;
}

TEST_F(Dispatcher, DialogObjectsAreMadeOnceAndShowTheirTemplate)
{
    for (const DialogCommand& row : c_dialogCommands) {
        CDlgBase* pFirst = nullptr;
        // The first showing creates the object and the second must find it again, which is checked
        // by comparing the pointers.
        for (int iShowing = 0; iShowing < 2; ++iShowing) {
            std::wstring caption;
            HWND hwndOwner = nullptr;
            const DialogRun run = DriveDialog([&] { return Command(row.id); },
                                              [&](HWND hwndDlg) {
                                                  caption = Caption(hwndDlg);
                                                  // Caption and owner are read while the dialog
                                                  // exists; once the run returns, its window is gone.
                                                  hwndOwner = GetWindow(hwndDlg, GW_OWNER);
                                                  EXPECT_FALSE(IsWindowEnabled(m_hwndMain));  // modal
                                                  Click(hwndDlg, IDCANCEL);
                                              });
            EXPECT_TRUE(run.fScriptRan) << row.id;
            EXPECT_EQ(run.result, 0) << row.id;  // what the window procedure returns
            EXPECT_EQ(caption, row.pszCaption) << row.id;
            EXPECT_EQ(hwndOwner, m_hwndMain) << row.id;
            CDlgBase* pDialog = row.field(m_pMain);
            ASSERT_NE(pDialog, nullptr) << row.id;
            EXPECT_EQ(pDialog->m_idTemplate, row.idTemplate) << row.id;
            // The wrapper handed to ShowModal is kept in the object, so it must be the main
            // window's current one.
            EXPECT_EQ(pDialog->m_pListView, m_pMain->m_pListView) << row.id;
            if (iShowing == 0)
                pFirst = pDialog;
            EXPECT_EQ(pDialog, pFirst) << row.id;
        }
    }
    EXPECT_TRUE(IsWindowEnabled(m_hwndMain));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // After two cancelled showings each object still has its initial values: no colour in the
    // colour dialogs, no image text in the others.
    EXPECT_EQ(m_pMain->m_pBkColorDlg->m_clr, CLR_NONE);
    EXPECT_EQ(m_pMain->m_pSortColorDlg->m_clr, CLR_NONE);
    EXPECT_EQ(m_pMain->m_pBitmapDlg->m_pszImage, nullptr);
    EXPECT_EQ(m_pMain->m_pUrlDlg->m_pszImage, nullptr);
    EXPECT_EQ(m_pMain->m_pWatermarkDlg->m_pszImage, nullptr);
}

TEST_F(Dispatcher, NoMemoryForTheDialogObjectReportsAndTriesAgain)
{
    for (const DialogCommand& row : c_dialogCommands) {
        m_boxes.Clear();
        DialogRun run;
        {
            // Refuses allocations from the very first one. The inner scope ends this before the
            // checks below and the second attempt, which need memory again; a count of 1 shows
            // that just one request was refused.
            Allocation::FailAfter failAll(0);
            run = DriveDialog([&] { return Command(row.id); }, [](HWND hwndDlg) { Click(hwndDlg, IDCANCEL); });
            EXPECT_EQ(failAll.Failed(), 1u) << row.id;
        }
        EXPECT_FALSE(run.fScriptRan) << row.id;
        // The pointer must stay null after the failure, because that is what makes the next
        // command try again.
        EXPECT_EQ(row.field(m_pMain), nullptr) << row.id;
        ASSERT_EQ(m_boxes.Boxes().size(), 1u) << row.id;
        EXPECT_EQ(m_boxes.Boxes()[0].text, L"Insufficient memory") << row.id;
        EXPECT_EQ(m_boxes.Boxes()[0].uStyle, static_cast<UINT>(MB_OK | MB_ICONERROR)) << row.id;
        EXPECT_EQ(m_boxes.Boxes()[0].hwndOwner, m_hwndMain) << row.id;

        run = DriveDialog([&] { return Command(row.id); }, [](HWND hwndDlg) { Click(hwndDlg, IDCANCEL); });
        EXPECT_TRUE(run.fScriptRan) << row.id;
        EXPECT_NE(row.field(m_pMain), nullptr) << row.id;
        // The boxes were not cleared in between, so a count of 1 means that the second attempt
        // added none.
        EXPECT_EQ(m_boxes.Boxes().size(), 1u) << row.id;
    }
}

TEST_F(Dispatcher, MenuIsAttachedToTheMainWindow)
{
    HMENU hmenu = GetMenu(m_hwndMain);
    ASSERT_NE(hmenu, nullptr);
    // Counts the top-level entries only, not the items inside their submenus.
    EXPECT_EQ(GetMenuItemCount(hmenu), 6);
}

// ---- With the tests' own IListView ----

TEST_F(Dispatcher, ClearSendsNoneForBackgroundAndDefaultForColumn)
{
    AttachFake(FALSE);
    EXPECT_EQ(Command(1401), 0);
    EXPECT_EQ(Command(1502), 0);
    // Both recorded values are checked before the failing part below, since the fake also records
    // calls that it answers with an error.
    EXPECT_EQ(m_fake.m_bkColors, std::vector<COLORREF>{CLR_NONE});
    EXPECT_EQ(m_fake.m_sortColors, std::vector<COLORREF>{CLR_DEFAULT});
    EXPECT_EQ(m_fake.m_colorFlags, std::vector<VPCOLORFLAGS>{VPCF_SORTCOLUMN});
    EXPECT_TRUE(m_boxes.Boxes().empty());

    m_fake.m_hrAnswer = E_FAIL;
    Command(1401);
    ExpectOneInfo(L"SetBkColor returned FALSE", 1401);
    m_boxes.Clear();
    Command(1502);
    ExpectOneInfo(L"SetSortColor returned FALSE", 1502);
}

// S_FALSE is a success like S_OK: no command reports a failure for it, and the queries show
// what the interface answered.
TEST_F(Dispatcher, SuccessWithFalseIsNoFailure)
{
    AttachFake(FALSE);
    // S_FALSE is 1, and success is any HRESULT that is not negative. A command that compared with
    // S_OK would report a failure here.
    m_fake.m_hrAnswer = S_FALSE;
    m_fake.m_clrSort = RGB(7, 8, 9);
    for (WORD id : {1401, 1404, 1406, 1407, 1410, 1502}) {
        m_boxes.Clear();
        EXPECT_EQ(Command(id), 0) << id;
        EXPECT_TRUE(m_boxes.Boxes().empty()) << id;
    }
    const struct {
        WORD id;
        // The 1408 text is all zeros and empty because the fake has no fill function and writes
        // nothing. In the 1411 text, 0x10000000 is LVBKIF_TYPE_WATERMARK, which the command itself
        // put into the request.
        const wchar_t* pszText;
    } rgQueries[] = {
        {1408, L"ulFlags = 0x00000000\nhbm = 0x00000000\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = 0"},
        {1411, L"ulFlags = 0x10000000\nhbm = 0x00000000"},
        {1503, L"Selected Column colour is 7,8,9"},
    };
    for (const auto& query : rgQueries) {
        m_boxes.Clear();
        Command(query.id);
        ExpectOneInfo(query.pszText, query.id);
    }
    EXPECT_EQ(m_fake.m_bkColors, std::vector<COLORREF>{CLR_NONE});
    // One call each from 1404, 1406, 1407 and 1410; the queries add none.
    EXPECT_EQ(m_fake.m_setImages.size(), 4u);
    EXPECT_EQ(m_fake.m_sortColors, std::vector<COLORREF>{CLR_DEFAULT});
}

TEST_F(Dispatcher, ColumnColourGetReportsTheInterfacesAnswer)
{
    // The message road for the rest: the colour goes through IVisualProperties anyway.
    AttachFake(TRUE);
    m_fake.m_clrSort = RGB(4, 5, 6);
    Command(1503);
    ExpectOneInfo(L"Selected Column colour is 4,5,6", 1503);
    m_boxes.Clear();
    m_fake.m_hrAnswer = E_FAIL;
    Command(1503);
    // The fake writes its colour even when it answers with an error. The command must therefore go
    // by the result and not print 4,5,6 again.
    ExpectOneInfo(L"Default Selected Column colour", 1503);
}

TEST_F(Dispatcher, ImageCommandsPassZeroedStructures)
{
    AttachFake(FALSE);
    // The order of the rows is the order of the calls, so row i belongs to the i-th recorded
    // structure.
    struct {
        WORD id;
        ULONG ulFlags;
    } const rows[] = {{1404, LVBKIF_SOURCE_HBITMAP}, {1406, LVBKIF_SOURCE_URL}, {1407, LVBKIF_SOURCE_NONE},
                      {1410, LVBKIF_TYPE_WATERMARK}};
    for (const auto& row : rows)
        EXPECT_EQ(Command(row.id), 0) << row.id;
    EXPECT_TRUE(m_boxes.Boxes().empty());
    ASSERT_EQ(m_fake.m_setImages.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        LVBKIMAGEW expected = {};
        expected.ulFlags = rows[i].ulFlags;
        // Compares the whole structure, so a stray bitmap, text pointer, buffer size or offset
        // fails just as a wrong flag does.
        EXPECT_EQ(memcmp(&m_fake.m_setImages[i], &expected, sizeof(expected)), 0) << rows[i].id;
    }
}

TEST_F(Dispatcher, ImageQueryStartsWithAZeroedBufferAndShowsFiveLines)
{
    AttachFake(FALSE);
    Command(1408);  // the control writes nothing
    ASSERT_EQ(m_fake.m_getImages.size(), 1u);
    // Refers into a vector that the next query appends to, so it must not be used after that.
    const LVBKIMAGEW& arrived = m_fake.m_getImages[0];
    EXPECT_EQ(arrived.ulFlags, 0u);
    EXPECT_EQ(arrived.hbm, nullptr);
    EXPECT_NE(arrived.pszImage, nullptr);
    EXPECT_EQ(arrived.cchImageMax, static_cast<UINT>(MAX_PATH));
    EXPECT_EQ(arrived.xOffsetPercent, 0);
    EXPECT_EQ(arrived.yOffsetPercent, 0);
    // The text was recorded with its full length, zeros included, so this shows that all MAX_PATH
    // characters were cleared and not just the first.
    EXPECT_EQ(m_fake.m_getBuffers[0], std::wstring(MAX_PATH, L'\0'));
    ExpectOneInfo(L"ulFlags = 0x00000000\nhbm = 0x00000000\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = 0",
                  1408);

    m_boxes.Clear();
    // Runs after the request has been recorded and writes the control's answer. The flags are 0x2
    // for the URL and 0x10 for tiling, together 0x12. The handle has its top bit set to show that
    // it prints as eight digits, and the offsets lie outside 0 to 100 to show that they are
    // printed as they come.
    m_fake.m_fill = [](LVBKIMAGEW* pImage) {
        pImage->ulFlags = LVBKIF_SOURCE_URL | LVBKIF_STYLE_TILE;
        pImage->hbm = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(0x8765ABCDu));
        wcscpy(pImage->pszImage, L"http://x/a.bmp");
        pImage->xOffsetPercent = -5;
        pImage->yOffsetPercent = 200;
    };
    Command(1408);
    ExpectOneInfo(L"ulFlags = 0x00000012\nhbm = 0x8765ABCD\npszImage -> http://x/a.bmp\nxOffsetPercent = -5\n"
                  L"yOffsetPercent = 200",
                  1408);

    // A control that fills every character it was offered and leaves no terminator: the report
    // shows those characters and nothing that lies beyond them.
    m_boxes.Clear();
    m_fake.m_fill = [](LVBKIMAGEW* pImage) {
        pImage->ulFlags = LVBKIF_SOURCE_URL;
        // Writes MAX_PATH characters, the size the command announced, so the zeroed buffer has no
        // zero left in it.
        wmemset(pImage->pszImage, L'u', pImage->cchImageMax);
    };
    Command(1408);
    ExpectOneInfo(L"ulFlags = 0x00000002\nhbm = 0x00000000\npszImage -> " + std::wstring(MAX_PATH, L'u') +
                      L"\nxOffsetPercent = 0\nyOffsetPercent = 0",
                  1408);

    m_boxes.Clear();
    // The fill function from the step above is still in place, so the buffer receives text
    // although the call fails; none of it may be shown.
    m_fake.m_hrAnswer = E_FAIL;
    Command(1408);
    ExpectOneInfo(L"GetBkImage returned FALSE", 1408);
}

TEST_F(Dispatcher, WatermarkQueryAsksForTheWatermarkWithoutABuffer)
{
    AttachFake(FALSE);
    m_fake.m_fill = [](LVBKIMAGEW* pImage) {
        // Adds to the flags that arrived, so the report proves both: 0x10000000 from the request
        // and 0x20000000 from here give 0x30000000.
        pImage->ulFlags |= LVBKIF_FLAG_ALPHABLEND;
        pImage->hbm = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(0x00C0FFEEu));
    };
    Command(1411);
    ASSERT_EQ(m_fake.m_getImages.size(), 1u);
    LVBKIMAGEW expected = {};
    expected.ulFlags = LVBKIF_TYPE_WATERMARK;
    // The zero text pointer and zero length are part of the comparison: a watermark query offers
    // no room for a path.
    EXPECT_EQ(memcmp(&m_fake.m_getImages[0], &expected, sizeof(expected)), 0);
    ExpectOneInfo(L"ulFlags = 0x30000000\nhbm = 0x00C0FFEE", 1411);
#ifdef _WIN64
    // A handle is shown by its low 32 bits, the part that names it.
    m_boxes.Clear();
    // Leaves the flags alone, so the report has only the requested 0x10000000. Of the handle, the
    // upper half 0x12345678 is dropped.
    m_fake.m_fill = [](LVBKIMAGEW* pImage) {
        pImage->hbm = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(0x123456789ABCDEF0ull));
    };
    Command(1411);
    ExpectOneInfo(L"ulFlags = 0x10000000\nhbm = 0x9ABCDEF0", 1411);
#endif
}

}  // namespace
