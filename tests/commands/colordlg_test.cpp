// The colour dialogs, run modally from the real template and filled in as a user would.
#include <gtest/gtest.h>

#include "commands/colordlg.h"
#include "harness.h"

namespace {

// Ids of the three edit fields in the dialog template; the tests fill and read the dialog through
// them.
constexpr int c_red = 5001;
constexpr int c_green = 5003;
constexpr int c_blue = 5005;
// Three different channels, so that swapped fields would show.
constexpr COLORREF c_clrBefore = RGB(7, 8, 9);

class ColorDialog : public MainWindowTest {};

// One attempt to press OK. idRejected names the field that should take the focus, and clr is
// compared just for accepted rows.
struct ColourEntry {
    const wchar_t* pszRed;
    const wchar_t* pszGreen;
    const wchar_t* pszBlue;
    int idRejected;  // 0: accepted
    COLORREF clr;
};

// Red, green and blue are checked in that order and the first bad field wins: 1 with two empty
// fields stops at green, although blue is empty too. 255 passes and 256 does not. Accepted values
// pack with red lowest, so 1, 2, 3 becomes 0x00030201.
const ColourEntry c_entries[] = {
    {L"0", L"0", L"0", 0, 0x00000000},
    {L"255", L"255", L"255", 0, 0x00FFFFFF},
    {L"1", L"2", L"3", 0, 0x00030201},
    {L"256", L"0", L"0", c_red, 0},
    {L"0", L"256", L"0", c_green, 0},
    {L"0", L"0", L"256", c_blue, 0},
    {L"10", L"300", L"5", c_green, 0},
    {L"", L"1", L"1", c_red, 0},
    {L"1", L"", L"", c_green, 0},
    {L"-1", L"1", L"1", c_red, 0},
    {L"x", L"1", L"1", c_red, 0},
    {L"1", L"2", L"blue", c_blue, 0},
};

TEST_F(ColorDialog, EntriesAreValidatedInOrderAndAppliedToTheControl)
{
    for (const ColourEntry& row : c_entries) {
        SCOPED_TRACE(testing::Message() << "entry " << row.pszRed << "," << row.pszGreen << "," << row.pszBlue);
        // A known colour before each row, different from those in the table, lets a rejected row
        // prove that the control was left alone.
        SendMessageW(ListView(), LVM_SETBKCOLOR, 0, RGB(50, 60, 70));
        CBkColorDlg dlg;
        dlg.m_clr = c_clrBefore;
        // The script runs while ShowModal is still waiting, so checks made inside it see the open
        // dialog and those after it see the outcome.
        const DialogRun run = DriveDialog([&] { return dlg.ShowModal(m_hwndMain, m_pMain->m_pListView); },
                                          [&](HWND hwndDlg) {
                                              // The remembered colour is shown.
                                              EXPECT_EQ(GetText(hwndDlg, c_red), L"7");
                                              EXPECT_EQ(GetText(hwndDlg, c_green), L"8");
                                              EXPECT_EQ(GetText(hwndDlg, c_blue), L"9");
                                              SetText(hwndDlg, c_red, row.pszRed);
                                              SetText(hwndDlg, c_green, row.pszGreen);
                                              SetText(hwndDlg, c_blue, row.pszBlue);
                                              Click(hwndDlg, IDOK);
                                              // An accepted OK has already ended the dialog. A
                                              // rejected one leaves it open, and without the
                                              // cancel below ShowModal would not return.
                                              if (!row.idRejected)
                                                  return;
                                              EXPECT_TRUE(IsWindowVisible(hwndDlg));
                                              EXPECT_TRUE(FocusedWithAllSelected(hwndDlg, row.idRejected));
                                              EXPECT_EQ(dlg.m_clr, c_clrBefore);
                                              Click(hwndDlg, IDCANCEL);
                                          });
        EXPECT_TRUE(run.fScriptRan);
        EXPECT_TRUE(m_boxes.Boxes().empty());
        if (row.idRejected) {
            // Cancelling comes back as 0, not as IDCANCEL.
            EXPECT_EQ(run.result, 0);
            EXPECT_EQ(dlg.m_clr, c_clrBefore);
            EXPECT_EQ(ControlBkColor(), RGB(50, 60, 70));
        } else {
            EXPECT_EQ(run.result, IDOK);
            EXPECT_EQ(dlg.m_clr, row.clr);
            EXPECT_EQ(ControlBkColor(), row.clr);
        }
    }
}

TEST_F(ColorDialog, FirstShowingIsEmptyAndTheColourSurvivesAClear)
{
    // Selects the half of the script to play, because the same script drives both showings.
    bool fFirst = true;
    auto script = [&](HWND hwndDlg) {
        if (fFirst) {
            EXPECT_EQ(GetFocus(), GetDlgItem(hwndDlg, c_red));
            for (int id : {c_red, c_green, c_blue})
                EXPECT_EQ(GetText(hwndDlg, id), L"") << id;
            Click(hwndDlg, IDOK);
            EXPECT_TRUE(FocusedWithAllSelected(hwndDlg, c_red));
            Click(hwndDlg, IDOK);  // every press tries again
            EXPECT_TRUE(FocusedWithAllSelected(hwndDlg, c_red));
            // CLR_NONE is the starting value and shows as empty fields; the failed presses must
            // not have changed it.
            EXPECT_EQ(m_pMain->m_pBkColorDlg->m_clr, CLR_NONE);
            SetText(hwndDlg, c_red, L"1");
            SetText(hwndDlg, c_green, L"2");
            SetText(hwndDlg, c_blue, L"3");
            Click(hwndDlg, IDOK);
        } else {
            EXPECT_EQ(GetText(hwndDlg, c_red), L"1");
            EXPECT_EQ(GetText(hwndDlg, c_green), L"2");
            EXPECT_EQ(GetText(hwndDlg, c_blue), L"3");
            Click(hwndDlg, IDCANCEL);
        }
    };
    EXPECT_TRUE(DriveDialog([&] { return Command(1400); }, script).fScriptRan);
    EXPECT_EQ(ControlBkColor(), 0x00030201u);
    EXPECT_EQ(Command(1401), 0);
    EXPECT_EQ(ControlBkColor(), CLR_NONE);
    fFirst = false;
    EXPECT_TRUE(DriveDialog([&] { return Command(1400); }, script).fScriptRan);
    EXPECT_EQ(m_pMain->m_pBkColorDlg->m_clr, 0x00030201u);
    // Cancelling does not put the remembered colour back on the control, which command 1401 had
    // cleared.
    EXPECT_EQ(ControlBkColor(), CLR_NONE);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

void EnterColour(HWND hwndDlg, const wchar_t* pszRed, const wchar_t* pszGreen, const wchar_t* pszBlue)
{
    SetText(hwndDlg, c_red, pszRed);
    SetText(hwndDlg, c_green, pszGreen);
    SetText(hwndDlg, c_blue, pszBlue);
    Click(hwndDlg, IDOK);
}

TEST_F(ColorDialog, ColumnColourGoesToVisualPropertiesAndIsRememberedSeparately)
{
    AttachFake(TRUE);
    std::wstring caption;
    DriveDialog([&] { return Command(1400); }, [](HWND hwndDlg) { EnterColour(hwndDlg, L"10", L"20", L"30"); });
    DriveDialog([&] { return Command(1501); },
                [&](HWND hwndDlg) {
                    WCHAR sz[64] = {};
                    GetWindowTextW(hwndDlg, sz, 64);
                    caption = sz;
                    EXPECT_EQ(GetText(hwndDlg, c_red), L"");  // not the background dialog's colour
                    EnterColour(hwndDlg, L"4", L"5", L"6");
                });
    EXPECT_EQ(caption, L"Set Background Colour");
    // 4, 5, 6 packs to 0x00060504, and 10, 20, 30 to 0x001E140A. The two dialog objects hold their
    // own colours, so the second entry leaves the first and the control's background alone.
    EXPECT_EQ(m_fake.m_sortColors, std::vector<COLORREF>{0x00060504});
    EXPECT_EQ(m_fake.m_colorFlags, std::vector<VPCOLORFLAGS>{VPCF_SORTCOLUMN});
    EXPECT_EQ(m_pMain->m_pSortColorDlg->m_clr, 0x00060504u);
    EXPECT_EQ(m_pMain->m_pBkColorDlg->m_clr, 0x001E140Au);
    EXPECT_EQ(ControlBkColor(), 0x001E140Au);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The control refusing the colour is reported from the dialog, which then closes. S_FALSE is
// a success, not a refusal.
TEST_F(ColorDialog, RefusedColourIsReportedAndKept)
{
    // E_FAIL is negative and S_FALSE is 1, so testing with FAILED tells them apart where comparing
    // with S_OK would not.
    struct Row {
        bool fSort;
        HRESULT hrAnswer;
        const wchar_t* pszText;  // null: no box
    } const rows[] = {{false, E_FAIL, L"SetBkColor returned FALSE"},
                      {true, E_FAIL, L"SetSortColor returned FALSE"},
                      {false, S_FALSE, nullptr},
                      {true, S_FALSE, nullptr}};
    AttachFake(FALSE);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "sort " << row.fSort << ", answer " << row.hrAnswer);
        // The recorder is shared by the rows, so earlier boxes would spoil the count.
        m_boxes.Clear();
        m_fake.m_hrAnswer = row.hrAnswer;
        CBkColorDlg bk;
        CSortColorDlg sort;
        // The casts give both branches the same base type, so the reference binds to bk or sort
        // itself and ShowModal runs on that object, not on a copy.
        CColorDlg& dlg = row.fSort ? static_cast<CColorDlg&>(sort) : static_cast<CColorDlg&>(bk);
        const DialogRun run = DriveDialog([&] { return dlg.ShowModal(m_hwndMain, m_pMain->m_pListView); },
                                          [](HWND hwndDlg) { EnterColour(hwndDlg, L"1", L"2", L"3"); });
        // A refusal by the control still ends with IDOK and keeps the colour, unlike a rejected
        // field, which holds the dialog open.
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(dlg.m_clr, 0x00030201u);
        if (!row.pszText) {
            EXPECT_TRUE(m_boxes.Boxes().empty());
            continue;
        }
        ASSERT_EQ(m_boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].text, row.pszText);
        EXPECT_EQ(m_boxes.Boxes()[0].uStyle, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(m_boxes.Boxes()[0].hwndOwner, run.hwndDlg);
    }
    // Two rows per kind of dialog, one refused and one accepted: the colour reaches the interface
    // in both.
    EXPECT_EQ(m_fake.m_bkColors, std::vector<COLORREF>(2, 0x00030201));
    EXPECT_EQ(m_fake.m_sortColors, std::vector<COLORREF>(2, 0x00030201));
}

TEST_F(ColorDialog, ColumnColourWithoutTheInterfaceIsReportedAndRemembered)
{
    // No fake is attached here, so the dialog has no visual-properties interface to hand the
    // colour to. The failure shows in the box, not by a dialog left open.
    const DialogRun first = DriveDialog([&] { return Command(1501); },
                                        [](HWND hwndDlg) { EnterColour(hwndDlg, L"255", L"0", L"128"); });
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, L"SetSortColor returned FALSE");
    EXPECT_EQ(m_boxes.Boxes()[0].hwndOwner, first.hwndDlg);
    EXPECT_NE(first.hwndDlg, m_hwndMain);
    std::wstring shown;
    DriveDialog([&] { return Command(1501); },
                [&](HWND hwndDlg) {
                    shown = GetText(hwndDlg, c_red) + L"," + GetText(hwndDlg, c_green) + L"," + GetText(hwndDlg, c_blue);
                    Click(hwndDlg, IDCANCEL);
                });
    // The refused colour was remembered, and the zero channel comes back as 0 and not as an empty
    // field.
    EXPECT_EQ(shown, L"255,0,128");
}

}  // namespace
