// The built program, started with real command lines and used from outside. Every case runs
// under each preparation: manifest on and off, messages on and off. Wine's list view hands
// out no IListView, so its answers are those of the message road in every configuration.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <tuple>

#include "common/text.h"
#include "driver/texts.h"
#include "e2e/scenario.h"
#include "common/test_files.h"
#include "e2e/suite.h"
#include "res/resource.h"

namespace e2e {

namespace {

std::wstring g_programPath;

constexpr DWORD c_dwFailed = 0xFFFFFFFF;  // exit code -1
// The colour of the suite's bitmap file, as GetPixel reports it.
constexpr COLORREF c_clrBitmap = RGB(0x20, 0x90, 0xE0);

// A start-up failure: one box with no owner, then the end with -1.
std::vector<Step> FailsAtStart(const std::wstring& text, Icon icon)
{
    return {ExpectBox(text, icon, Owner::None), ExpectExit(c_dwFailed)};
}

const std::vector<Scenario>& Scenarios()
{
    static const std::vector<Scenario> scenarios = {
        // Start-up.
        {"Help", {L"/?"}, FailsAtStart(ExpectedHelpText(), Icon::None)},
        {"HelpEndsTheParsing", {L"-HELP", L"/bogus"}, FailsAtStart(ExpectedHelpText(), Icon::None)},
        {"InvalidOptionStopsBeforeHelp", {L"/bogus", L"/?"},
         FailsAtStart(L"Invalid command-line option: /bogus", Icon::Error)},
        {"InvalidParameter", {L"foo"}, FailsAtStart(L"Invalid command-line parameter: foo", Icon::Error)},
        // The quoting keeps the space inside one argument.
        {"QuotedParameter", {L"foo bar"}, FailsAtStart(L"Invalid command-line parameter: foo bar", Icon::Error)},
        {"EmptyParameter", {L""}, FailsAtStart(L"Invalid command-line parameter: ", Icon::Error)},
        {"ParameterWithQuotes", {L"say \"hi\""},
         FailsAtStart(L"Invalid command-line parameter: say \"hi\"", Icon::Error)},
        {"NormalClose", {}, Then({})},
        {"PositionAndSize", {L"/pos:10,20", L"/size:0x12c,200"}, Then({ExpectListViewRect(10, 20, 300, 200)})},

        // Queries and clearing commands, as Wine's control answers them.
        {"BackgroundColourQueries", {},
         Then({Command(IDM_BKCOLOR_GET), Info(BackgroundColourText(255, 255, 255)),
               QuietCommand(IDM_BKCOLOR_CLEAR), Command(IDM_BKCOLOR_GET), Info(c_szNoBackgroundColour)})},
        {"ImageCommandsRejectedByWine", {},
         Then({Command(IDM_BITMAP_NULL), Info(c_szSetBkImageFalse), Command(IDM_URL_NULL), Info(c_szSetBkImageFalse),
               Command(IDM_IMAGE_CLEAR), Info(c_szSetBkImageFalse), Command(IDM_IMAGE_GET), Info(c_szGetBkImageFalse),
               Command(IDM_WATERMARK_CLEAR), Info(c_szSetBkImageFalse), Command(IDM_WATERMARK_GET),
               Info(c_szGetBkImageFalse)})},
        // The selected-column colour goes by IListView alone, which Wine does not offer.
        {"ColumnQueries", {},
         Then({Command(IDM_COLUMN_GETSELECTED), Info(c_szNoColumnSelected), Command(IDM_SORTCOLOR_CLEAR),
               Info(c_szSetSortColorFalse), Command(IDM_SORTCOLOR_GET),
               Info(c_szDefaultColumnColour)})},
        {"ColumnClicksSelectAndDeselect", {},
         Then({QuietCommand(IDM_VIEW_DETAILS), ClickColumn(1), Command(IDM_COLUMN_GETSELECTED),
               Info(SelectedColumnText(1)), ClickColumn(2), Command(IDM_COLUMN_GETSELECTED),
               Info(SelectedColumnText(2)), ClickColumn(2), Command(IDM_COLUMN_GETSELECTED),
               Info(c_szNoColumnSelected)})},

        // Commands that report nothing, seen by their effect on the control.
        {"ViewStyleAndWindowCommands", {},
         Then({ExpectView(LV_VIEW_ICON), QuietCommand(IDM_VIEW_DETAILS), ExpectView(LV_VIEW_DETAILS),
               QuietCommand(IDM_VIEW_LIST), ExpectView(LV_VIEW_LIST), QuietCommand(IDM_VIEW_SMALLICONS),
               ExpectView(LV_VIEW_SMALLICON),
               // Wine has no tile view: the view stays.
               QuietCommand(IDM_VIEW_TILE), ExpectView(LV_VIEW_SMALLICON), QuietCommand(IDM_VIEW_ICONS),
               ExpectView(LV_VIEW_ICON), QuietCommand(IDM_STYLE_REPORT), ExpectStyle(LVS_TYPEMASK, LVS_REPORT),
               QuietCommand(IDM_STYLE_LIST), ExpectStyle(LVS_TYPEMASK, LVS_LIST), QuietCommand(IDM_STYLE_SMALLICONS),
               ExpectStyle(LVS_TYPEMASK, LVS_SMALLICON), QuietCommand(IDM_STYLE_ICONS),
               ExpectStyle(LVS_TYPEMASK, LVS_ICON), QuietCommand(IDM_TRANSPARENT_SET),
               ExpectExStyle(LVS_EX_TRANSPARENTBKGND, LVS_EX_TRANSPARENTBKGND), Command(IDM_BKCOLOR_GET),
               Info(c_szNoBackgroundColour), QuietCommand(IDM_TRANSPARENT_CLEAR),
               ExpectExStyle(LVS_EX_TRANSPARENTBKGND, 0), QuietCommand(IDM_WINDOW_DISABLE), ExpectEnabled(false),
               QuietCommand(IDM_WINDOW_ENABLE), ExpectEnabled(true), QuietCommand(IDM_WINDOW_REDRAW)})},

        // Dialogs.
        {"BackgroundColourDialog", {},
         Then({OpenDialog(IDM_BKCOLOR_SET, c_szColourCaption), ExpectFocus(IDC_RED), ExpectText(IDC_RED, L""),
               ExpectText(IDC_GREEN, L""), ExpectText(IDC_BLUE, L""), Press(IDOK), ExpectFocus(IDC_RED),
               SetText(IDC_RED, L"10"), SetText(IDC_GREEN, L"300"), SetText(IDC_BLUE, L"5"), Press(IDOK),
               ExpectFocus(IDC_GREEN), SetText(IDC_GREEN, L"20"), SetText(IDC_BLUE, L"256"), Press(IDOK),
               ExpectFocus(IDC_BLUE), SetText(IDC_BLUE, L"30"), Press(IDOK), DialogClosed(),
               Command(IDM_BKCOLOR_GET), Info(BackgroundColourText(10, 20, 30)),
               // The control paints the new colour once it is redrawn.
               QuietCommand(IDM_WINDOW_REDRAW), ExpectPixel(2, 2, RGB(10, 20, 30)),
               // Reopened, it shows the colour accepted last; Cancel changes nothing.
               OpenDialog(IDM_BKCOLOR_SET, c_szColourCaption), ExpectText(IDC_RED, L"10"),
               ExpectText(IDC_GREEN, L"20"), ExpectText(IDC_BLUE, L"30"), SetText(IDC_RED, L"0"),
               SetText(IDC_GREEN, L"255"), SetText(IDC_BLUE, L"0"), Press(IDCANCEL), DialogClosed(),
               Command(IDM_BKCOLOR_GET), Info(BackgroundColourText(10, 20, 30)),
               // Escape and the close button cancel too; Enter is OK.
               OpenDialog(IDM_BKCOLOR_SET, c_szColourCaption), SetText(IDC_RED, L"1"), PressKey(VK_ESCAPE),
               DialogClosed(), OpenDialog(IDM_BKCOLOR_SET, c_szColourCaption), ExpectText(IDC_RED, L"10"),
               SetText(IDC_RED, L"2"), CloseDialogByCaption(), DialogClosed(), Command(IDM_BKCOLOR_GET),
               Info(BackgroundColourText(10, 20, 30)), OpenDialog(IDM_BKCOLOR_SET, c_szColourCaption),
               ExpectText(IDC_RED, L"10"), SetText(IDC_RED, L"0"), SetText(IDC_GREEN, L"255"), SetText(IDC_BLUE, L"0"),
               PressKey(VK_RETURN), DialogClosed(), Command(IDM_BKCOLOR_GET), Info(BackgroundColourText(0, 255, 0))})},
        {"SelectedColumnColourDialog", {},
         Then({OpenDialog(IDM_BKCOLOR_SET, c_szColourCaption), SetText(IDC_RED, L"1"), SetText(IDC_GREEN, L"2"),
               SetText(IDC_BLUE, L"3"), Press(IDOK), DialogClosed(),
               // Its own memory: empty on first showing, though the other dialog holds a colour.
               OpenDialog(IDM_SORTCOLOR_SET, c_szColourCaption), ExpectFocus(IDC_RED), ExpectText(IDC_RED, L""),
               SetText(IDC_RED, L"40"), SetText(IDC_GREEN, L"50"), SetText(IDC_BLUE, L"60"), PressThenBox(IDOK),
               Info(c_szSetSortColorFalse, Owner::Dialog), DialogClosed(), Command(IDM_SORTCOLOR_GET),
               Info(c_szDefaultColumnColour),
               // The rejected colour is still remembered.
               OpenDialog(IDM_SORTCOLOR_SET, c_szColourCaption), ExpectText(IDC_RED, L"40"),
               ExpectText(IDC_GREEN, L"50"), ExpectText(IDC_BLUE, L"60"), Press(IDCANCEL), DialogClosed()})},
        {"BitmapDialog", {},
         Then({OpenDialog(IDM_BITMAP_SET, c_szBitmapCaption), ExpectFocus(IDC_IMAGE), ExpectCheck(IDC_TILE, false),
               ExpectCheck(IDC_TILEOFFSET, false),
               // The offsets are read before the file name.
               Press(IDOK), ExpectFocus(IDC_XOFFSET), SetText(IDC_XOFFSET, L"10"), Press(IDOK),
               ExpectFocus(IDC_YOFFSET), SetText(IDC_YOFFSET, L"-20"), Press(IDOK), ExpectFocus(IDC_IMAGE),
               SetText(IDC_IMAGE, L"{missing}"), PressThenBox(IDOK),
               ExpectBox(L"Error loading bitmap from {missing}", Icon::Error, Owner::Dialog), ExpectFocus(IDC_IMAGE),
               SetText(IDC_IMAGE, L"{bmp}"), SetCheck(IDC_TILE, true), Press(IDOK), DialogClosed(),
               // Wine draws the bitmap untiled at the client origin.
               ExpectPixel(2, 2, c_clrBitmap), Command(IDM_IMAGE_GET), Info(c_szGetBkImageFalse),
               OpenDialog(IDM_BITMAP_SET, c_szBitmapCaption), ExpectText(IDC_IMAGE, L"{bmp}"),
               ExpectCheck(IDC_TILE, true), ExpectCheck(IDC_TILEOFFSET, false), ExpectText(IDC_XOFFSET, L"10"),
               ExpectText(IDC_YOFFSET, L"-20"), Press(IDCANCEL), DialogClosed()})},
        {"UrlDialog", {},
         Then({OpenDialog(IDM_URL_SET, c_szUrlCaption), ExpectFocus(IDC_IMAGE), Press(IDOK), ExpectFocus(IDC_XOFFSET),
               SetText(IDC_XOFFSET, L"0"), SetText(IDC_YOFFSET, L"x"), Press(IDOK), ExpectFocus(IDC_YOFFSET),
               SetText(IDC_YOFFSET, L"5"), Press(IDOK), ExpectFocus(IDC_IMAGE),
               SetText(IDC_IMAGE, L"http://example.invalid/back.bmp"), SetCheck(IDC_TILEOFFSET, true),
               PressThenBox(IDOK), Info(c_szSetBkImageFalse, Owner::Dialog), DialogClosed(),
               OpenDialog(IDM_URL_SET, c_szUrlCaption), ExpectText(IDC_IMAGE, L"http://example.invalid/back.bmp"),
               ExpectCheck(IDC_TILE, false), ExpectCheck(IDC_TILEOFFSET, true), ExpectText(IDC_XOFFSET, L"0"),
               ExpectText(IDC_YOFFSET, L"5"),
               // The edit's text is taken up to 259 characters.
               SetText(IDC_IMAGE, std::wstring(300, L'u')), PressThenBox(IDOK), Info(c_szSetBkImageFalse, Owner::Dialog),
               DialogClosed(), OpenDialog(IDM_URL_SET, c_szUrlCaption), ExpectText(IDC_IMAGE, std::wstring(259, L'u')),
               Press(IDCANCEL), DialogClosed()})},
        {"WatermarkDialog", {},
         Then({OpenDialog(IDM_WATERMARK_SET, c_szWatermarkCaption), ExpectFocus(IDC_IMAGE),
               ExpectCheck(IDC_ALPHABLEND, false), Press(IDOK), ExpectFocus(IDC_IMAGE),
               SetText(IDC_IMAGE, L"{missing}"), PressThenBox(IDOK),
               ExpectBox(L"Error loading bitmap from {missing}", Icon::Error, Owner::Dialog), ExpectFocus(IDC_IMAGE),
               SetText(IDC_IMAGE, L"{bmp}"), SetCheck(IDC_ALPHABLEND, true), PressThenBox(IDOK),
               Info(c_szSetBkImageFalse, Owner::Dialog), DialogClosed(), Command(IDM_WATERMARK_GET),
               Info(c_szGetBkImageFalse), OpenDialog(IDM_WATERMARK_SET, c_szWatermarkCaption),
               ExpectText(IDC_IMAGE, L"{bmp}"), ExpectCheck(IDC_ALPHABLEND, true), Press(IDCANCEL),
               DialogClosed()})},
    };
    return scenarios;
}

// A small 24-bit bitmap of one colour, written where the program can read it.
bool WriteBitmapFile(const std::wstring& path, COLORREF clr)
{
    return WriteFileBytes(path, SolidBitmapFileBytes(32, 32, 24, clr));
}

class TarnwellEndToEnd : public testing::TestWithParam<std::tuple<Configuration, Scenario>> {
protected:
    static void SetUpTestSuite()
    {
        WCHAR szTemp[MAX_PATH];
        GetTempPathW(MAX_PATH, szTemp);
        const std::wstring prefix = std::wstring(szTemp) + L"tarnwell-e2e-" + std::to_wstring(GetCurrentProcessId());
        s_files.bitmap = prefix + L"-back.bmp";
        s_files.missing = prefix + L"-missing.bmp";
        s_fBitmapWritten = WriteBitmapFile(s_files.bitmap, c_clrBitmap);
    }

    static void TearDownTestSuite() { DeleteFileW(s_files.bitmap.c_str()); }

    static TestFiles s_files;
    static bool s_fBitmapWritten;
};

TestFiles TarnwellEndToEnd::s_files;
bool TarnwellEndToEnd::s_fBitmapWritten = false;

TEST_P(TarnwellEndToEnd, Case)
{
    ASSERT_TRUE(s_fBitmapWritten) << "could not write " << Narrow(s_files.bitmap);
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(s_files.missing.c_str()));
    RunScenario(g_programPath, std::get<0>(GetParam()), std::get<1>(GetParam()), s_files);
}

std::string CaseName(const testing::TestParamInfo<TarnwellEndToEnd::ParamType>& param)
{
    return std::get<0>(param.param).Name() + "_" + std::get<1>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(All, TarnwellEndToEnd,
                         testing::Combine(testing::ValuesIn(c_allConfigurations), testing::ValuesIn(Scenarios())),
                         CaseName);

// The activation context's source must be in this prefix's Windows directory; the cases
// without it run in a prefix of their own (MissingManifest).
TEST(Prefix, HasTheShellManifest)
{
    WCHAR szDir[MAX_PATH];
    ASSERT_NE(0u, GetSystemWindowsDirectoryW(szDir, MAX_PATH));
    const std::wstring path = std::wstring(szDir) + L"\\windowsshell.manifest";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str())) << Narrow(path);
}

}  // namespace

void SetProgramPath(const std::wstring& path) { g_programPath = path; }
const std::wstring& ProgramPath() { return g_programPath; }

}  // namespace e2e
