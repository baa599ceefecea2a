// The bitmap, URL and watermark dialogs, run modally from the real templates and filled in as
// a user would; what reaches the list view is watched on its LVM_SETBKIMAGEW.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/imagedlg.h"
#include "common/test_files.h"
#include "harness.h"
#include "support/allocation.h"
#include "support/seam.h"

namespace {

// Drives the three image dialogs with typed input and checks the window that keeps the focus, the
// values left in the dialog object, the message boxes, and the image structure that reaches the
// list view. An Entry goes through Enter into the controls, Click(IDOK) makes the dialog read it
// and hand it over, and the spy or the fake IListView records the result. The recorders gather
// over a whole test, so a loop that counts records per row clears them or takes the earlier count
// first. One test bypasses the dialogs and calls the bitmap loader directly.
constexpr int c_name = 5007;
constexpr int c_tile = 5008;
constexpr int c_tileOffset = 5009;
constexpr int c_x = 5011;
constexpr int c_y = 5013;
constexpr int c_alpha = 5014;

enum class Kind { Bitmap, Url, Watermark };

const char* Name(Kind kind)
{
    return kind == Kind::Bitmap ? "bitmap" : kind == Kind::Url ? "URL" : "watermark";
}

// One object of each image dialog class; the test picks one.
struct ImageDialogs {
    CBitmapDlg bitmap;
    CUrlDlg url;
    CWatermarkDlg watermark;

    // The casts give the branches one type, because the conditional operator finds no common base
    // for two sibling classes by itself. The last operand needs no cast, since a CWatermarkDlg
    // converts to the CDlgBase reference next to it.
    CDlgBase& Of(Kind kind)
    {
        return kind == Kind::Bitmap ? static_cast<CDlgBase&>(bitmap)
                                    : kind == Kind::Url ? static_cast<CDlgBase&>(url) : watermark;
    }
    // Reads m_pszImage from the concrete object and returns the dialog's own pointer, not a copy.
    // It is null until an OK has stored a name, so check it before building a std::wstring from
    // it, and use it only while the ImageDialogs object lives.
    LPWSTR Image(Kind kind)
    {
        return kind == Kind::Bitmap ? bitmap.m_pszImage : kind == Kind::Url ? url.m_pszImage : watermark.m_pszImage;
    }
};

// What the user types; the second check box is "Tile Offset", or "Alpha Blend" for a watermark.
struct Entry {
    std::wstring name;
    bool fFirst = false;
    bool fSecond = false;
    // The default is "0" and not empty because an empty offset makes OK fail. A test that sets
    // just the name therefore gets past the offset check.
    const wchar_t* pszX = L"0";
    const wchar_t* pszY = L"0";
};

// Fills in the controls and leaves the click on OK to the script. For a watermark it returns
// early, so fFirst, pszX and pszY have no effect there; tests may set them for all kinds and must
// then expect zero offsets from a watermark.
void Enter(HWND hwndDlg, Kind kind, const Entry& entry)
{
    SetText(hwndDlg, c_name, entry.name);
    if (kind == Kind::Watermark) {
        SetCheck(hwndDlg, c_alpha, entry.fSecond);
        return;
    }
    SetCheck(hwndDlg, c_tile, entry.fFirst);
    SetCheck(hwndDlg, c_tileOffset, entry.fSecond);
    SetText(hwndDlg, c_x, entry.pszX);
    SetText(hwndDlg, c_y, entry.pszY);
}

// Adds to the real main window a spy on its list view, a folder for test files and one small
// bitmap that loads. Tests either show a dialog object of their own through Show, or send a menu
// command and so use the objects the main window owns.
class ImageDialog : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so this one carries on.
        // ListView() goes through m_pMain, which may still be null then, hence the check before
        // the spy is made.
        if (!HasFatalFailure())
            m_pSpy.reset(new BkImageSpy(ListView()));
        m_bitmapFile = m_files.Write(L"ok.bmp", BitmapFileBytes(8, 6, 24));
    }
    void TearDown() override
    {
        // The spy holds the list view's handle and its previous window procedure, so it has to go
        // while that window still exists, before the base class ends the main window.
        m_pSpy.reset();
        MainWindowTest::TearDown();
    }
    // Runs the dialog modally on an object the test owns, so its fields can be read both from
    // inside the script and after the dialog has closed. The call returns when the dialog has
    // ended.
    DialogRun Show(CDlgBase& dlg, const std::function<void(HWND)>& script)
    {
        return DriveDialog([&] { return dlg.ShowModal(m_hwndMain, m_pMain->m_pListView); }, script);
    }
    // A bitmap or watermark needs a file that loads, while a URL is handed on as text. The host
    // ends in .invalid, a reserved name that does not resolve.
    std::wstring SourceFor(Kind kind) { return kind == Kind::Url ? L"http://example.invalid/a.bmp" : m_bitmapFile; }

    TestFolder m_files;
    std::wstring m_bitmapFile;
    // A pointer, because the spy needs the list view's handle in its constructor and that window
    // does not exist before SetUp.
    std::unique_ptr<BkImageSpy> m_pSpy;
};

TEST_F(ImageDialog, FirstShowingIsEmptyAndOkFocusesTheFirstEntryRead)
{
    struct Row {
        WORD idCommand;
        Kind kind;
        // The control that gets the focus tells which entry was read first. With all fields empty,
        // bitmap and URL stop at the x offset; the watermark reads no offsets and stops at the
        // name.
        int idFocus;
    } const rows[] = {{1403, Kind::Bitmap, c_x}, {1405, Kind::Url, c_x}, {1409, Kind::Watermark, c_name}};
    for (const Row& row : rows) {
        SCOPED_TRACE(Name(row.kind));
        // Goes through WM_COMMAND and not Show, so that the main window's own dialog objects are
        // the ones tested. The checks on m_pBitmapDlg, m_pUrlDlg and m_pWatermarkDlg below depend
        // on that.
        const DialogRun run = DriveDialog([&] { return Command(row.idCommand); },
                                          [&](HWND hwndDlg) {
                                              EXPECT_EQ(GetFocus(), GetDlgItem(hwndDlg, c_name));
                                              for (int id : {c_name, c_x, c_y})
                                                  EXPECT_EQ(GetText(hwndDlg, id), L"") << id;
                                              for (int id : {c_tile, c_tileOffset, c_alpha})
                                                  EXPECT_FALSE(IsChecked(hwndDlg, id)) << id;
                                              Click(hwndDlg, IDOK);
                                              // A rejected OK must leave the dialog open. Had it
                                              // closed, the focus check and the Cancel click would
                                              // have no dialog to work on.
                                              EXPECT_TRUE(IsWindowVisible(hwndDlg));
                                              EXPECT_TRUE(FocusedWithAllSelected(hwndDlg, row.idFocus));
                                              Click(hwndDlg, IDCANCEL);
                                          });
        EXPECT_TRUE(run.fScriptRan);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_TRUE(m_pSpy->m_calls.empty());
    EXPECT_EQ(m_pMain->m_pBitmapDlg->m_pszImage, nullptr);
    EXPECT_EQ(m_pMain->m_pUrlDlg->m_pszImage, nullptr);
    EXPECT_EQ(m_pMain->m_pWatermarkDlg->m_pszImage, nullptr);
}

// Offsets are read before the text, and each value is stored the moment it is read.
TEST_F(ImageDialog, OffsetsMustBeNumbersAndAreStoredAsRead)
{
    for (Kind kind : {Kind::Bitmap, Kind::Url}) {
        SCOPED_TRACE(Name(kind));
        ImageDialogs dialogs;
        // CImageDlg holds the tile and offset fields that the bitmap and URL dialogs share, so one
        // script can check both. The watermark is left out because it takes no offsets.
        CImageDlg& dlg = kind == Kind::Bitmap ? static_cast<CImageDlg&>(dialogs.bitmap) : dialogs.url;
        const DialogRun run = Show(dlg, [&](HWND hwndDlg) {
            Entry entry;
            entry.fFirst = true;
            entry.pszX = L"";
            Enter(hwndDlg, kind, entry);
            Click(hwndDlg, IDOK);
            EXPECT_TRUE(FocusedWithAllSelected(hwndDlg, c_x));
            // The OK stopped at the empty x offset, yet the tile flag is already stored: the check
            // boxes are read before the offsets.
            EXPECT_TRUE(dlg.m_fTile);
            EXPECT_FALSE(dlg.m_fTileOffset);

            SetText(hwndDlg, c_x, L"5");
            SetText(hwndDlg, c_y, L"abc");
            Click(hwndDlg, IDOK);
            EXPECT_TRUE(FocusedWithAllSelected(hwndDlg, c_y));
            // x was valid and is stored as 5 although the same OK then failed at y. The rejected
            // "abc" leaves y at its earlier value, 0.
            EXPECT_EQ(dlg.m_xOffsetPercent, 5);
            EXPECT_EQ(dlg.m_yOffsetPercent, 0);

            SetText(hwndDlg, c_y, L"-7");
            SetCheck(hwndDlg, c_tileOffset, true);
            Click(hwndDlg, IDOK);  // the name is still empty
            EXPECT_TRUE(FocusedWithAllSelected(hwndDlg, c_name));
            EXPECT_EQ(dlg.m_yOffsetPercent, -7);
            EXPECT_TRUE(dlg.m_fTileOffset);
            EXPECT_EQ(dlg.m_pszImage, nullptr);
            Click(hwndDlg, IDCANCEL);
        });
        // Cancel ends the dialog with 0, where an accepted OK gives IDOK.
        EXPECT_EQ(run.result, 0);
        // Cancel does not undo what a rejected OK stored.
        EXPECT_TRUE(dlg.m_fTile);
        EXPECT_TRUE(dlg.m_fTileOffset);
        EXPECT_EQ(dlg.m_xOffsetPercent, 5);
        EXPECT_EQ(dlg.m_yOffsetPercent, -7);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_TRUE(m_pSpy->m_calls.empty());
}

// Offsets are signed: a minus sign is read as one, and a number beyond an int is refused rather
// than wrapped round. Each text goes into both offsets.
TEST_F(ImageDialog, OffsetsAreReadAsSignedNumbers)
{
    // The rows sit on both sides of the lower limit and just past the upper one. The lowest int is
    // written as -2147483647 - 1 because 2147483648 does not fit an int, so a minus sign in front
    // of it would be applied to another type.
    const struct {
        const wchar_t* pszText;
        bool fAccepted;
        int value;
    } rows[] = {
        {L"-1", true, -1},
        {L"-2147483648", true, -2147483647 - 1},
        {L"-2147483649", false, 0},
        {L"2147483648", false, 0},
    };
    for (const auto& row : rows) {
        const std::wstring text = row.pszText;
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        m_pSpy->m_calls.clear();
        ImageDialogs dialogs;
        Entry entry;
        entry.name = m_bitmapFile;
        entry.pszX = row.pszText;
        entry.pszY = row.pszText;
        const DialogRun run = Show(dialogs.bitmap, [&](HWND hwndDlg) {
            Enter(hwndDlg, Kind::Bitmap, entry);
            Click(hwndDlg, IDOK);
            // A refused offset keeps the dialog open, so the script has to cancel it or the run
            // lasts until the timeout. Both offsets hold the same bad text, and the focus lands on
            // x because reading stops at the first failure.
            if (!row.fAccepted) {
                EXPECT_TRUE(FocusedWithAllSelected(hwndDlg, c_x));
                Click(hwndDlg, IDCANCEL);
            }
        });
        EXPECT_EQ(run.result, row.fAccepted ? IDOK : 0);
        if (!row.fAccepted) {
            EXPECT_TRUE(m_pSpy->m_calls.empty());
            // Nothing reached the list view for a refused row, so there is no m_calls[0] to look
            // at.
            continue;
        }
        ASSERT_EQ(m_pSpy->m_calls.size(), 1u);
        EXPECT_EQ(m_pSpy->m_calls[0].image.xOffsetPercent, row.value);
        EXPECT_EQ(m_pSpy->m_calls[0].image.yOffsetPercent, row.value);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// What each dialog hands the control, with Wine's control answering.
struct FlagsCase {
    Kind kind;
    // Same meaning as in Entry: tile and tile offset, or for a watermark just the second one,
    // alpha blend.
    bool fFirst, fSecond;
    ULONG ulFlags;
    bool fControlAccepts;  // Wine takes plain and tiled bitmaps, no URLs and no watermarks
};

// The expected flags add up. A bitmap starts at 0x1 and a URL at 0x2; tile adds 0x10 and tile
// offset 0x100, so a bitmap with both gives 0x1 + 0x10 + 0x100 = 0x111. A watermark starts at
// 0x10000000 and alpha blend adds 0x20000000, giving 0x30000000.
const FlagsCase c_flags[] = {
    {Kind::Bitmap, false, false, 0x1, true},        {Kind::Bitmap, true, false, 0x11, true},
    {Kind::Bitmap, false, true, 0x101, true},       {Kind::Bitmap, true, true, 0x111, true},
    {Kind::Url, false, false, 0x2, false},          {Kind::Url, true, false, 0x12, false},
    {Kind::Url, false, true, 0x102, false},         {Kind::Url, true, true, 0x112, false},
    {Kind::Watermark, false, false, 0x10000000, false}, {Kind::Watermark, false, true, 0x30000000, false},
};

TEST_F(ImageDialog, StructureHandedToTheControl)
{
    for (const FlagsCase& row : c_flags) {
        SCOPED_TRACE(testing::Message() << Name(row.kind) << " 0x" << std::hex << row.ulFlags);
        m_boxes.Clear();
        m_pSpy->m_calls.clear();
        ImageDialogs dialogs;
        Entry entry;
        entry.name = SourceFor(row.kind);
        entry.fFirst = row.fFirst;
        entry.fSecond = row.fSecond;
        entry.pszX = L"-20";
        entry.pszY = L"30";
        const DialogRun run = Show(dialogs.Of(row.kind), [&](HWND hwndDlg) {
            Enter(hwndDlg, row.kind, entry);
            Click(hwndDlg, IDOK);
        });
        // The result is IDOK even in rows where the control refuses the image. The refusal shows
        // up as a message box, not as a dialog that stays open.
        EXPECT_EQ(run.result, IDOK);
        ASSERT_EQ(m_pSpy->m_calls.size(), 1u);
        const BkImageSpy::Call& call = m_pSpy->m_calls[0];
        EXPECT_EQ(call.image.ulFlags, row.ulFlags);
        EXPECT_EQ(call.image.cchImageMax, 0u);
        if (row.kind == Kind::Url) {
            EXPECT_EQ(call.image.hbm, nullptr);
            EXPECT_EQ(call.image.pszImage, dialogs.url.m_pszImage);  // the dialog's own copy, lent
            EXPECT_EQ(call.text, entry.name);
        } else {
            // Uses the spy's note from the moment of arrival, because a refused bitmap is deleted
            // by the time the dialog has closed and its handle can no longer be tested.
            EXPECT_TRUE(call.fHbmWasBitmap);
            EXPECT_EQ(call.image.pszImage, nullptr);
        }
        // Enter types no offsets for a watermark, so the -20 and 30 in the entry must not turn up
        // in the structure.
        const int xExpected = row.kind == Kind::Watermark ? 0 : -20;
        const int yExpected = row.kind == Kind::Watermark ? 0 : 30;
        EXPECT_EQ(call.image.xOffsetPercent, xExpected);
        EXPECT_EQ(call.image.yOffsetPercent, yExpected);
        // GetObjectType returns 0 for a handle that has been deleted, so the comparison is true
        // just while the bitmap is alive.
        if (row.kind != Kind::Url) {
            // A bitmap the control took is the control's; a refused one must not be left behind.
            EXPECT_EQ(GetObjectType(call.image.hbm) == OBJ_BITMAP, row.fControlAccepts);
        }
        if (row.fControlAccepts) {
            EXPECT_TRUE(m_boxes.Boxes().empty());
        } else {
            ASSERT_EQ(m_boxes.Boxes().size(), 1u);
            EXPECT_EQ(m_boxes.Boxes()[0].text, L"SetBkImage returned FALSE");
            EXPECT_EQ(m_boxes.Boxes()[0].uStyle, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
            EXPECT_EQ(m_boxes.Boxes()[0].hwndOwner, run.hwndDlg);
        }
        // The typed name is kept whether or not the control took the image.
        EXPECT_EQ(std::wstring(dialogs.Image(row.kind)), entry.name);
    }
}

// Several widths do not fill a bitmap row, which is padded to 4 bytes: 17 pixels at 24 bpp take 51
// bytes and are padded to 52. Apart from the 4 by 4 case, width and height differ, so swapping
// them would show.
TEST_F(ImageDialog, EveryBitDepthLoadsAtItsOwnSize)
{
    struct Row {
        int cBits, cx, cy;
    } const rows[] = {{1, 9, 3}, {4, 5, 7}, {8, 3, 2}, {24, 17, 5}, {32, 4, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.cBits << " bpp");
        m_pSpy->m_calls.clear();
        const std::wstring path = m_files.Write(L"bpp" + std::to_wstring(row.cBits) + L".bmp",
                                                BitmapFileBytes(row.cx, row.cy, row.cBits));
        CBitmapDlg dlg;
        Entry entry;
        entry.name = path;
        Show(dlg, [&](HWND hwndDlg) {
            Enter(hwndDlg, Kind::Bitmap, entry);
            Click(hwndDlg, IDOK);
        });
        ASSERT_EQ(m_pSpy->m_calls.size(), 1u);
        BITMAP bm = {};
        // The handle can still be queried after the dialog has closed because the control accepted
        // the bitmap, which is then not deleted by the dialog.
        ASSERT_EQ(GetObjectW(m_pSpy->m_calls[0].image.hbm, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
        EXPECT_EQ(bm.bmWidth, row.cx);
        EXPECT_EQ(bm.bmHeight, row.cy);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ImageDialog, UnloadableFileIsReportedAndTheNameRefocused)
{
    std::vector<BYTE> truncated = BitmapFileBytes(8, 8, 24);
    truncated.resize(14);  // the file header alone
    const std::wstring text = L"not a bitmap at all\r\n";
    const std::wstring paths[] = {
        m_files.Write(L"empty.bmp", {}),
        m_files.Write(L"bm.bmp", {'B', 'M'}),
        m_files.Write(L"truncated.bmp", truncated),
        m_files.Write(L"text.bmp", std::vector<BYTE>(text.begin(), text.end())),
        m_files.Write(L"png.bmp", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R'}),
        m_bitmapFile + L".missing",
    };
    // The URL dialog is left out because it passes its text on without loading a file.
    for (Kind kind : {Kind::Bitmap, Kind::Watermark}) {
        for (const std::wstring& path : paths) {
            SCOPED_TRACE(testing::Message() << Name(kind) << " " << std::string(path.begin(), path.end()));
            m_boxes.Clear();
            // New objects for each path, so that the name found after Cancel can have come from
            // this row alone.
            ImageDialogs dialogs;
            Entry entry;
            entry.name = path;
            const DialogRun run = Show(dialogs.Of(kind), [&](HWND hwndDlg) {
                Enter(hwndDlg, kind, entry);
                Click(hwndDlg, IDOK);
                EXPECT_TRUE(IsWindowVisible(hwndDlg));
                EXPECT_TRUE(FocusedWithAllSelected(hwndDlg, c_name));
                Click(hwndDlg, IDCANCEL);
            });
            EXPECT_EQ(run.result, 0);
            ASSERT_EQ(m_boxes.Boxes().size(), 1u);
            EXPECT_EQ(m_boxes.Boxes()[0].text, L"Error loading bitmap from " + path);
            EXPECT_EQ(m_boxes.Boxes()[0].uStyle, static_cast<UINT>(MB_OK | MB_ICONERROR));
            EXPECT_EQ(m_boxes.Boxes()[0].hwndOwner, run.hwndDlg);
            // The failed name stays in the dialog's memory, Cancel notwithstanding.
            ASSERT_NE(dialogs.Image(kind), nullptr);
            EXPECT_EQ(std::wstring(dialogs.Image(kind)), path);
        }
    }
    // The spy is not cleared inside the loops, so this one check covers each kind and path: a
    // failed load must not reach the list view.
    EXPECT_TRUE(m_pSpy->m_calls.empty());
}

// Wherever the control refuses the image the bitmap is still the program's to delete.
TEST_F(ImageDialog, RefusedBitmapIsDeletedAndAcceptedOneKept)
{
    // The order of the rows matters. Once the fake is attached the wrapper keeps it for the rest
    // of the test, so the message rows have to come before the interface rows.
    struct Row {
        const char* pszRoad;
        bool fFake;
        bool fAccept;
    } const rows[] = {{"message, refused", false, false}, {"message, Wine accepts", false, true},
                      {"interface, refused", true, false}, {"interface, accepted", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszRoad);
        m_boxes.Clear();
        m_pSpy->m_calls.clear();
        m_fake.m_setImages.clear();
        if (row.fFake) {
            // Attaches the fake on the first interface row; the second finds it already in place.
            if (!m_pMain->m_pListView->m_pIListView)
                AttachFake(FALSE);
            m_fake.m_hrAnswer = row.fAccept ? S_OK : E_FAIL;
        } else {
            // Refusal is simulated by forcing the spy's answer, which stays at its default of 0.
            // For the accepted row the real control answers.
            m_pSpy->m_fForceAnswer = !row.fAccept;
        }
        CBitmapDlg dlg;
        Entry entry;
        entry.name = m_bitmapFile;
        const DialogRun run = Show(dlg, [&](HWND hwndDlg) {
            Enter(hwndDlg, Kind::Bitmap, entry);
            Click(hwndDlg, IDOK);
        });
        EXPECT_EQ(run.result, IDOK);
        // Brings both recorders into one form. If the spy saw no call, a zeroed structure is used
        // so that m_calls[0] is not touched, and the null check on hbm below then fails the test
        // cleanly.
        const std::vector<LVBKIMAGEW> images =
            row.fFake ? m_fake.m_setImages
                      : std::vector<LVBKIMAGEW>(1, m_pSpy->m_calls.empty() ? LVBKIMAGEW{} : m_pSpy->m_calls[0].image);
        ASSERT_EQ(images.size(), 1u);
        ASSERT_NE(images[0].hbm, nullptr);
        EXPECT_EQ(GetObjectType(images[0].hbm) == OBJ_BITMAP, row.fAccept);
        EXPECT_EQ(m_boxes.Boxes().size(), row.fAccept ? 0u : 1u);
        if (!row.fAccept && !m_boxes.Boxes().empty()) {
            EXPECT_EQ(m_boxes.Boxes()[0].text, L"SetBkImage returned FALSE");
            EXPECT_EQ(m_boxes.Boxes()[0].hwndOwner, run.hwndDlg);
        }
        if (row.fFake && !row.fAccept)
            m_fake.m_setImages.clear();  // nothing for the fake to release
    }
    m_fake.m_hrAnswer = S_OK;  // the fake releases the bitmap it accepted
}

// S_FALSE is a success: no box, and the bitmap handed over is the control's, not deleted.
TEST_F(ImageDialog, SuccessWithFalseIsAcceptance)
{
    AttachFake(FALSE);
    m_fake.m_hrAnswer = S_FALSE;  // the fake deletes what it accepted, as for S_OK
    for (Kind kind : {Kind::Bitmap, Kind::Url, Kind::Watermark}) {
        SCOPED_TRACE(Name(kind));
        m_boxes.Clear();
        // The list is compared by growth and not cleared, because the fake uses it to delete the
        // bitmaps it accepted. Clearing it would leave those bitmaps behind.
        const size_t cBefore = m_fake.m_setImages.size();
        ImageDialogs dialogs;
        Entry entry;
        entry.name = SourceFor(kind);
        const DialogRun run = Show(dialogs.Of(kind), [&](HWND hwndDlg) {
            Enter(hwndDlg, kind, entry);
            Click(hwndDlg, IDOK);
        });
        EXPECT_EQ(run.result, IDOK);
        EXPECT_TRUE(m_boxes.Boxes().empty());
        ASSERT_EQ(m_fake.m_setImages.size(), cBefore + 1);
        const LVBKIMAGEW& image = m_fake.m_setImages.back();
        if (kind == Kind::Url)
            EXPECT_EQ(m_fake.m_setImageTexts.back(), entry.name);
        else
            EXPECT_EQ(GetObjectType(image.hbm), static_cast<DWORD>(OBJ_BITMAP));
    }
    // With the fake attached the images travel through the interface, so the message must not be
    // sent as well.
    EXPECT_TRUE(m_pSpy->m_calls.empty());
}

// The name is a copy, so it can be compared after the caller's string has gone.
struct LoadImageCall {
    HINSTANCE hInstance;
    std::wstring name;
    UINT uType;
    int cx, cy;
    UINT fuLoad;
};
// Global because RecordLoadImage is installed as a plain function pointer and cannot capture
// anything. A test that counts calls has to clear it first.
std::vector<LoadImageCall> g_loadImageCalls;

// Notes the arguments and then does the real load, so the caller gets a true bitmap or a true
// failure. It calls LoadImageW itself, since going through g_pfnLoadImageW would lead back here.
// The name must be a real string, not null or a resource number, because it is copied.
HANDLE WINAPI RecordLoadImage(HINSTANCE hInstance, LPCWSTR pszName, UINT uType, int cx, int cy, UINT fuLoad)
{
    g_loadImageCalls.push_back({hInstance, pszName, uType, cx, cy, fuLoad});
    return LoadImageW(hInstance, pszName, uType, cx, cy, fuLoad);
}

// The file at its own size, from the file alone: a DIB section would crash on truncated pixel data.
TEST(LoadBitmapFile, AsksForAPlainBitmapFromTheFile)
{
    TestFolder files;
    const std::wstring path = files.Write(L"x.bmp", BitmapFileBytes(3, 3, 8));
    g_loadImageCalls.clear();
    ScopedSeam<decltype(g_pfnLoadImageW)> seam(g_pfnLoadImageW, RecordLoadImage);
    HBITMAP hbm = LoadBitmapFile(path.c_str());
    ASSERT_NE(hbm, nullptr);
    DeleteObject(hbm);
    // A missing file gives null. Together with the count of 2 below, it shows that one failed load
    // means one call, with no second attempt.
    EXPECT_EQ(LoadBitmapFile((path + L"-none").c_str()), nullptr);
    ASSERT_EQ(g_loadImageCalls.size(), 2u);
    const LoadImageCall& call = g_loadImageCalls[0];
    EXPECT_EQ(call.hInstance, nullptr);
    EXPECT_EQ(call.name, path);
    EXPECT_EQ(call.uType, static_cast<UINT>(IMAGE_BITMAP));
    // Zero for both sizes, without LR_DEFAULTSIZE, asks LoadImageW for the size stored in the
    // file.
    EXPECT_EQ(call.cx, 0);
    EXPECT_EQ(call.cy, 0);
    EXPECT_EQ(call.fuLoad, static_cast<UINT>(LR_LOADFROMFILE));
}

// The dialog object is reused and the name does not change, so the stored text could be kept; the
// bitmap still has to be loaded anew, since the first one now belongs to the control.
TEST_F(ImageDialog, SameFileTwiceLoadsTwoBitmaps)
{
    CBitmapDlg dlg;
    Entry entry;
    entry.name = m_bitmapFile;
    for (int i = 0; i < 2; ++i) {
        Show(dlg, [&](HWND hwndDlg) {
            Enter(hwndDlg, Kind::Bitmap, entry);
            Click(hwndDlg, IDOK);
        });
    }
    ASSERT_EQ(m_pSpy->m_calls.size(), 2u);
    EXPECT_NE(m_pSpy->m_calls[0].image.hbm, m_pSpy->m_calls[1].image.hbm);
    EXPECT_TRUE(m_pSpy->m_calls[0].fHbmWasBitmap);
    EXPECT_TRUE(m_pSpy->m_calls[1].fHbmWasBitmap);
    // Just the second bitmap is checked for being alive. What happens to the first after its
    // replacement is up to the control.
    EXPECT_EQ(GetObjectType(m_pSpy->m_calls[1].image.hbm), static_cast<DWORD>(OBJ_BITMAP));
}

// The text copy: cut to 259 characters, kept when unchanged, replaced when the case differs.
TEST_F(ImageDialog, TextCopyIsCutKeptAndReplaced)
{
    CUrlDlg dlg;
    const std::wstring longText = L"http://" + std::wstring(293, L'a');
    ASSERT_EQ(longText.size(), 300u);
    // The steps build on each other through the one dialog object. 300 characters are cut to 259
    // with one allocation; typing exactly those 259 matches the stored text, so the pointer stays
    // and nothing is allocated; 7 + 252 = 259 characters that differ just in case count as new
    // text and cost one allocation.
    struct Step {
        std::wstring typed;
        std::wstring kept;
        size_t cAllocations;
        bool fSamePointer;
    } const steps[] = {
        {longText, longText.substr(0, 259), 1, false},
        {longText.substr(0, 259), longText.substr(0, 259), 0, true},
        {L"HTTP://" + std::wstring(252, L'a'), L"HTTP://" + std::wstring(252, L'a'), 1, false},
    };
    LPWSTR pszPrevious = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.typed.begin(), step.typed.begin() + 8));
        m_pSpy->m_calls.clear();
        // Taken just before the dialog is shown, so that allocations from earlier steps are left
        // out of the difference.
        const size_t cBefore = Allocation::Count();
        Show(dlg, [&](HWND hwndDlg) {
            SetText(hwndDlg, c_name, step.typed);
            SetText(hwndDlg, c_x, L"0");
            SetText(hwndDlg, c_y, L"0");
            Click(hwndDlg, IDOK);
        });
        EXPECT_EQ(Allocation::Count() - cBefore, step.cAllocations);
        ASSERT_NE(dlg.m_pszImage, nullptr);
        EXPECT_EQ(std::wstring(dlg.m_pszImage), step.kept);
        // The pointer is compared just where it must be the same. A new copy may land at the
        // address of the freed one, so a different address cannot be demanded in the other steps.
        if (step.fSamePointer) {
            EXPECT_EQ(dlg.m_pszImage, pszPrevious);
        }
        ASSERT_EQ(m_pSpy->m_calls.size(), 1u);
        EXPECT_EQ(m_pSpy->m_calls[0].text, step.kept);
        pszPrevious = dlg.m_pszImage;
    }
}

// The first showing gives the dialog a stored text, so the second can show what becomes of it when
// the new copy cannot be allocated. The two names must differ, because unchanged text is kept
// without an allocation.
TEST_F(ImageDialog, NoMemoryForTheTextReleasesTheOldOne)
{
    CUrlDlg dlg;
    Show(dlg, [](HWND hwndDlg) {
        SetText(hwndDlg, c_name, L"first");
        SetText(hwndDlg, c_x, L"1");
        SetText(hwndDlg, c_y, L"2");
        Click(hwndDlg, IDOK);
    });
    ASSERT_NE(dlg.m_pszImage, nullptr);
    m_boxes.Clear();
    m_pSpy->m_calls.clear();
    const DialogRun run = Show(dlg, [&](HWND hwndDlg) {
        // Types just the name: the offsets 1 and 2 stored by the first showing are filled in again
        // on opening.
        SetText(hwndDlg, c_name, L"second");
        {
            // The inner block limits the failing allocations to the click, so that the checks and
            // the Cancel that follow run normally.
            Allocation::FailAfter failAll(0);
            Click(hwndDlg, IDOK);
        }
        EXPECT_TRUE(IsWindowVisible(hwndDlg));
        // The old text must not survive as the current one: the pointer is null, so neither
        // "first" nor a stale address can be used later.
        EXPECT_EQ(dlg.m_pszImage, nullptr);
        Click(hwndDlg, IDCANCEL);
    });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(dlg.m_pszImage, nullptr);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, L"Insufficient memory");
    EXPECT_EQ(m_boxes.Boxes()[0].uStyle, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(m_boxes.Boxes()[0].hwndOwner, run.hwndDlg);
    EXPECT_TRUE(m_pSpy->m_calls.empty());
}

// Both showings go through WM_COMMAND and so reach the same dialog object in the main window,
// which is where the values are remembered between them.
TEST_F(ImageDialog, AcceptedValuesAreShownOnReopening)
{
    struct Row {
        WORD idCommand;
        Kind kind;
    } const rows[] = {{1403, Kind::Bitmap}, {1405, Kind::Url}, {1409, Kind::Watermark}};
    for (const Row& row : rows) {
        SCOPED_TRACE(Name(row.kind));
        Entry entry;
        entry.name = SourceFor(row.kind);
        entry.fFirst = true;
        entry.fSecond = true;
        entry.pszX = L"-20";
        entry.pszY = L"30";
        DriveDialog([&] { return Command(row.idCommand); },
                    [&](HWND hwndDlg) {
                        Enter(hwndDlg, row.kind, entry);
                        Click(hwndDlg, IDOK);
                    });
        DriveDialog([&] { return Command(row.idCommand); },
                    [&](HWND hwndDlg) {
                        EXPECT_EQ(GetText(hwndDlg, c_name), entry.name);
                        // Just the name and alpha blend are checked for a watermark, as Enter sets
                        // nothing else there.
                        if (row.kind == Kind::Watermark) {
                            EXPECT_TRUE(IsChecked(hwndDlg, c_alpha));
                        } else {
                            EXPECT_TRUE(IsChecked(hwndDlg, c_tile));
                            EXPECT_TRUE(IsChecked(hwndDlg, c_tileOffset));
                            // The offsets are stored as numbers, so this also covers the way back
                            // to text, including the minus sign.
                            EXPECT_EQ(GetText(hwndDlg, c_x), L"-20");
                            EXPECT_EQ(GetText(hwndDlg, c_y), L"30");
                        }
                        Click(hwndDlg, IDCANCEL);
                    });
    }
}

}  // namespace
