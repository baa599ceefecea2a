// The dialog framework: one modal run per ShowModal, the shared dialog procedure, and the
// ways a user can leave a dialog without accepting it.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "app/program.h"
#include "commands/colordlg.h"
#include "commands/dlgbase.h"
#include "commands/imagedlg.h"
#include "harness.h"

namespace {

// A dialog of the tests' own on the colour template: counts the calls and accepts on demand.
class CProbeDlg final : public CDlgBase {
public:
    // Borrows an existing template, so the probe needs no resource of its own.
    CProbeDlg() : CDlgBase(2400) {}
    BOOL OnInit(HWND) override
    {
        ++m_cInit;
        return TRUE;
    }
    BOOL OnOK(HWND) override
    {
        ++m_cOK;
        // Refuses until the count reaches the limit. With m_cAcceptAt at 3, the first two calls
        // return FALSE and the third TRUE; the default of 1 accepts at once.
        return m_cOK >= m_cAcceptAt;
    }
    int m_cInit = 0;
    int m_cOK = 0;
    int m_cAcceptAt = 1;
};

class DialogFramework : public MainWindowTest {};

// The object placed as high as the process allows, so a pointer cut to 32 bits shows.
class HighProbe {
public:
    // Plain new could return a low address, where a truncated pointer would still be right.
    // MEM_TOP_DOWN asks for the highest free one, and placement new builds the dialog there.
    HighProbe()
        : m_pv(VirtualAlloc(nullptr, sizeof(CProbeDlg), MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE)),
          m_pDlg(new (m_pv) CProbeDlg)
    {
    }
    ~HighProbe()
    {
        // The object was built in place, so its destructor is called by hand and must run before
        // the memory goes. MEM_RELEASE requires a size of 0.
        m_pDlg->~CProbeDlg();
        VirtualFree(m_pv, 0, MEM_RELEASE);
    }
    // A copy would destroy the same object and free the same memory a second time.
    HighProbe(const HighProbe&) = delete;
    HighProbe& operator=(const HighProbe&) = delete;
    CProbeDlg& Dlg() { return *m_pDlg; }

private:
    // Must stay declared before m_pDlg: members are initialised in this order, and the dialog is
    // built in this memory.
    void* m_pv;
    CProbeDlg* m_pDlg;
};

TEST_F(DialogFramework, OkCallsOnOKOnEveryPressUntilItAccepts)
{
    HighProbe probe;
    CProbeDlg& dlg = probe.Dlg();
#ifdef _WIN64
    // Below 4 GB a pointer cut to 32 bits would compare equal, and the test would prove nothing.
    ASSERT_GT(reinterpret_cast<UINT_PTR>(&dlg), 0xFFFFFFFFull);
#endif
    dlg.m_cAcceptAt = 3;
    LONG_PTR lStored = 0;
    const DialogRun run = DriveDialog([&] { return dlg.ShowModal(m_hwndMain, m_pMain->m_pListView); },
                                      [&](HWND hwndDlg) {
                                          // Read while the dialog window exists; the comparison
                                          // with the object's address follows after the run.
                                          lStored = GetWindowLongPtrW(hwndDlg, DWLP_USER);
                                          EXPECT_EQ(dlg.m_cInit, 1);
                                          Click(hwndDlg, IDOK);
                                          SendMessageW(hwndDlg, WM_COMMAND, IDOK, 0);
                                          // Two refusals have to leave the dialog open; the next
                                          // OK is the third and closes it.
                                          EXPECT_TRUE(IsWindowVisible(hwndDlg));
                                          EXPECT_EQ(dlg.m_cOK, 2);
                                          // Only the low word counts: this is OK too.
                                          SendMessageW(hwndDlg, WM_COMMAND, MAKEWPARAM(IDOK, 1), 0);
                                      });
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(dlg.m_cInit, 1);
    EXPECT_EQ(dlg.m_cOK, 3);
    EXPECT_EQ(lStored, reinterpret_cast<LONG_PTR>(&dlg));  // the whole pointer, also on x86_64
    EXPECT_EQ(dlg.m_pListView, m_pMain->m_pListView);
    EXPECT_TRUE(IsWindowEnabled(m_hwndMain));
}

TEST_F(DialogFramework, MissingTemplateGivesMinusOne)
{
    CProbeDlg dlg;
    // No dialog has this number. Creation fails before any window appears, so the script does not
    // run and OnInit is not called. The result is -1, distinct from the 0 of a cancelled dialog.
    dlg.m_idTemplate = 2401;
    const DialogRun run =
        DriveDialog([&] { return dlg.ShowModal(m_hwndMain, m_pMain->m_pListView); }, [](HWND) {});
    EXPECT_EQ(run.result, -1);
    EXPECT_FALSE(run.fScriptRan);
    EXPECT_EQ(dlg.m_cInit, 0);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// Leaves WM_INITDIALOG unanswered, so nothing is stored in DWLP_USER.
INT_PTR CALLBACK InertProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Before WM_INITDIALOG the slot is empty: an early OK must not reach a null object.
TEST_F(DialogFramework, MessagesWithoutAnObjectAreLeftAlone)
{
    // Modeless, so the test can hand messages to DlgProc itself without a modal loop in the way.
    HWND hwndDlg = CreateDialogParamW(g_hInstance, MAKEINTRESOURCEW(2400), m_hwndMain, InertProc, 0);
    ASSERT_NE(hwndDlg, nullptr);
    ASSERT_EQ(GetWindowLongPtrW(hwndDlg, DWLP_USER), 0);
    // OK is reported as handled even without an object, while the edit, button and other messages
    // below are passed on as not handled.
    EXPECT_TRUE(DlgProc(hwndDlg, WM_COMMAND, IDOK, 0));
    EXPECT_FALSE(DlgProc(hwndDlg, WM_COMMAND, MAKEWPARAM(5001, EN_CHANGE), 0));
    EXPECT_FALSE(DlgProc(hwndDlg, WM_COMMAND, MAKEWPARAM(5014, BN_CLICKED), 0));
    EXPECT_FALSE(DlgProc(hwndDlg, WM_SETFONT, 0, 0));
    EXPECT_FALSE(DlgProc(hwndDlg, WM_NOTIFY, 0, 0));
    EXPECT_EQ(GetWindowLongPtrW(hwndDlg, DWLP_USER), 0);
    EXPECT_TRUE(IsWindow(hwndDlg));
    DestroyWindow(hwndDlg);
}

// Each way out short of OK, on each dialog class: result 0 and the object as it was.
enum class Leave { CancelButton, CancelCommand, Close, Escape };

void LeaveBy(HWND hwndDlg, Leave how)
{
    switch (how) {
    case Leave::CancelButton:
        Click(hwndDlg, IDCANCEL);
        break;
    case Leave::CancelCommand:
        SendMessageW(hwndDlg, WM_COMMAND, IDCANCEL, 0);
        break;
    case Leave::Close:
        SendMessageW(hwndDlg, WM_CLOSE, 0, 0);
        break;
    // Posted, not sent, because the dialog manager sees only messages taken from the queue. The
    // dialog therefore closes after the script has returned.
    case Leave::Escape:
        // Through the dialog manager, as the key would arrive.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
        break;
    }
}

TEST_F(DialogFramework, CancelEscapeAndCloseChangeNothing)
{
    for (Leave how : {Leave::CancelButton, Leave::CancelCommand, Leave::Close, Leave::Escape}) {
        SCOPED_TRACE(static_cast<int>(how));
        // New objects for each way of leaving, with values unlike the defaults, so that a reset
        // shows up as well as an overwrite.
        CBkColorDlg colour;
        colour.m_clr = RGB(7, 8, 9);
        CUrlDlg url;
        url.m_pszImage = new WCHAR[4]{L'a', L'b', L'c', 0};
        url.m_fTile = TRUE;
        url.m_fTileOffset = FALSE;
        url.m_xOffsetPercent = -3;
        url.m_yOffsetPercent = 4;
        CWatermarkDlg watermark;
        watermark.m_pszImage = new WCHAR[2]{L'w', 0};
        watermark.m_fAlphaBlend = TRUE;
        // Keeping the pointers allows two checks later: the text was neither replaced by a new
        // allocation nor, for the URL, changed in place.
        LPWSTR pszUrl = url.m_pszImage;
        LPWSTR pszWatermark = watermark.m_pszImage;
        const COLORREF clrControl = ControlBkColor();

        CDlgBase* rgDialogs[] = {&colour, &url, &watermark};
        for (CDlgBase* pDlg : rgDialogs) {
            const DialogRun run = DriveDialog([&] { return pDlg->ShowModal(m_hwndMain, m_pMain->m_pListView); },
                                              [&](HWND hwndDlg) {
                                                  // The same edits and clicks go to each dialog so
                                                  // that there is something to discard; for an id that
                                                  // a template lacks, these calls do nothing.
                                                  SetText(hwndDlg, pDlg == &colour ? 5001 : 5007, L"99");
                                                  SetText(hwndDlg, 5011, L"12");
                                                  Click(hwndDlg, 5008);
                                                  Click(hwndDlg, 5014);
                                                  LeaveBy(hwndDlg, how);
                                              });
            EXPECT_TRUE(run.fScriptRan);
            EXPECT_EQ(run.result, 0);
        }
        EXPECT_EQ(colour.m_clr, RGB(7, 8, 9));
        EXPECT_EQ(url.m_pszImage, pszUrl);
        EXPECT_STREQ(url.m_pszImage, L"abc");
        EXPECT_TRUE(url.m_fTile);
        EXPECT_FALSE(url.m_fTileOffset);
        EXPECT_EQ(url.m_xOffsetPercent, -3);
        EXPECT_EQ(url.m_yOffsetPercent, 4);
        EXPECT_EQ(watermark.m_pszImage, pszWatermark);
        EXPECT_TRUE(watermark.m_fAlphaBlend);
        EXPECT_EQ(ControlBkColor(), clrControl);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST(ControlUtilities, OnlyACheckedBoxCountsAsChecked)
{
    HWND hwndParent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwndParent, nullptr);
    // A three-state box, because a two-state one could not show the indeterminate state. For a
    // child window the menu argument carries the control id.
    HWND hwndBox = CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD | BS_AUTO3STATE, 0, 0, 50, 20, hwndParent,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(77)), nullptr, nullptr);
    ASSERT_NE(hwndBox, nullptr);
    const struct {
        WPARAM wState;
        BOOL fChecked;
    } rows[] = {{BST_UNCHECKED, FALSE}, {BST_CHECKED, TRUE}, {BST_INDETERMINATE, FALSE}};
    // BST_INDETERMINATE is 2, so a test for "not zero" would wrongly take it for checked.
    for (const auto& row : rows) {
        SendMessageW(hwndBox, BM_SETCHECK, row.wState, 0);
        EXPECT_EQ(IsButtonChecked(hwndParent, 77), row.fChecked) << row.wState;
    }
    SetButtonCheck(hwndParent, 77, 5);  // any nonzero is "checked", never indeterminate
    EXPECT_EQ(SendMessageW(hwndBox, BM_GETCHECK, 0, 0), BST_CHECKED);
    SetButtonCheck(hwndParent, 77, FALSE);
    EXPECT_EQ(SendMessageW(hwndBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Destroys the child box along with its parent.
    DestroyWindow(hwndParent);
}

}  // namespace
