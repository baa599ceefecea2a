// The built program against a list view that answers as a full control does: the list-view
// double, loaded into the started program, hands out IListView and takes every background
// image, URL and watermark. Every case runs on both roads, with and without the manifest; the
// double's log then says which road each operation took and that every reference was released.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "common/test_files.h"
#include "double/client.h"
#include "driver/texts.h"
#include "e2e/scenario.h"
#include "e2e/suite.h"
#include "res/resource.h"

namespace e2e {

namespace {

constexpr wchar_t c_szUrl[] = L"http://example.invalid/back.bmp";
constexpr wchar_t c_szNoImage[] = L"ulFlags = 0x00000000\nhbm = 0x00000000\npszImage -> \nxOffsetPercent = 0\n"
                                  L"yOffsetPercent = 0";
constexpr wchar_t c_szSetBkColorFalse[] = L"SetBkColor returned FALSE";

// A case: the double's answer table and what the user does and sees.
struct DoubleCase {
    const char* pszAnswers;
    Scenario scenario;
};

std::vector<Step> SetUrl(const std::wstring& url)
{
    return {OpenDialog(IDM_URL_SET, c_szUrlCaption), SetText(IDC_IMAGE, url), SetCheck(IDC_TILE, true),
            SetText(IDC_XOFFSET, L"0"), SetText(IDC_YOFFSET, L"5"), Press(IDOK), DialogClosed()};
}

std::vector<Step> Joined(std::vector<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (const std::vector<Step>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::wstring UrlReport(const std::wstring& url)
{
    return L"ulFlags = 0x00000012\nhbm = 0x00000000\npszImage -> " + url + L"\nxOffsetPercent = 0\nyOffsetPercent = 5";
}

const std::vector<DoubleCase>& DoubleCases()
{
    static const std::vector<DoubleCase> cases = {
        // Every set succeeds quietly, and every query reports what was set.
        {"",
         {"ClearingCommandsSucceed", {},
          Then({Command(IDM_BKCOLOR_GET), Info(BackgroundColourText(255, 255, 255)), QuietCommand(IDM_BKCOLOR_CLEAR),
                Command(IDM_BKCOLOR_GET), Info(c_szNoBackgroundColour), QuietCommand(IDM_BITMAP_NULL),
                Command(IDM_IMAGE_GET),
                Info(L"ulFlags = 0x00000001\nhbm = 0x00000000\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = 0"),
                QuietCommand(IDM_URL_NULL), QuietCommand(IDM_IMAGE_CLEAR), Command(IDM_IMAGE_GET), Info(c_szNoImage),
                QuietCommand(IDM_WATERMARK_CLEAR), Command(IDM_WATERMARK_GET),
                Info(L"ulFlags = 0x10000000\nhbm = 0x00000000"), QuietCommand(IDM_SORTCOLOR_CLEAR),
                Command(IDM_SORTCOLOR_GET), Info(c_szDefaultColumnColour), Command(IDM_COLUMN_GETSELECTED),
                Info(c_szNoColumnSelected), QuietCommand(IDM_TRANSPARENT_SET),
                ExpectExStyle(LVS_EX_TRANSPARENTBKGND, LVS_EX_TRANSPARENTBKGND), QuietCommand(IDM_TRANSPARENT_CLEAR),
                ExpectExStyle(LVS_EX_TRANSPARENTBKGND, 0), QuietCommand(IDM_VIEW_DETAILS),
                ExpectView(LV_VIEW_DETAILS)})}},
        {"",
         {"DialogsSetAndQueriesReport", {},
          Then(Joined({{OpenDialog(IDM_BITMAP_SET, c_szBitmapCaption), SetText(IDC_IMAGE, L"{bmp}"),
                        SetCheck(IDC_TILE, true), SetCheck(IDC_TILEOFFSET, true), SetText(IDC_XOFFSET, L"10"),
                        SetText(IDC_YOFFSET, L"-20"), Press(IDOK), DialogClosed(), Command(IDM_IMAGE_GET),
                        Info(L"ulFlags = 0x00000111\nhbm = 0x{handle}\npszImage -> \nxOffsetPercent = 10\n"
                             L"yOffsetPercent = -20")},
                       SetUrl(c_szUrl),
                       {Command(IDM_IMAGE_GET), Info(UrlReport(c_szUrl)),
                        OpenDialog(IDM_WATERMARK_SET, c_szWatermarkCaption), SetText(IDC_IMAGE, L"{bmp}"),
                        SetCheck(IDC_ALPHABLEND, true), Press(IDOK), DialogClosed(), Command(IDM_WATERMARK_GET),
                        Info(L"ulFlags = 0x30000000\nhbm = 0x{handle}"),
                        // The background image is kept apart from the watermark.
                        Command(IDM_IMAGE_GET), Info(UrlReport(c_szUrl)),
                        OpenDialog(IDM_SORTCOLOR_SET, c_szColourCaption), SetText(IDC_RED, L"40"),
                        SetText(IDC_GREEN, L"50"), SetText(IDC_BLUE, L"60"), Press(IDOK), DialogClosed(),
                        Command(IDM_SORTCOLOR_GET), Info(L"Selected Column colour is 40,50,60"),
                        OpenDialog(IDM_BKCOLOR_SET, c_szColourCaption), SetText(IDC_RED, L"10"),
                        SetText(IDC_GREEN, L"20"), SetText(IDC_BLUE, L"30"), Press(IDOK), DialogClosed(),
                        Command(IDM_BKCOLOR_GET), Info(BackgroundColourText(10, 20, 30)),
                        QuietCommand(IDM_VIEW_DETAILS), ClickColumn(1), Command(IDM_COLUMN_GETSELECTED),
                        Info(SelectedColumnText(1))}}))}},
        // Refusals of either kind are reported by the operation's name; S_FALSE is a success.
        {"SetBkImage=fail;SetBkColor=notimpl;SetSortColor=fail",
         {"RefusedSetsAreReported", {},
          Then({Command(IDM_BITMAP_NULL), Info(c_szSetBkImageFalse), Command(IDM_WATERMARK_CLEAR),
                Info(c_szSetBkImageFalse), Command(IDM_BKCOLOR_CLEAR), Info(c_szSetBkColorFalse),
                Command(IDM_SORTCOLOR_CLEAR), Info(c_szSetSortColorFalse),
                OpenDialog(IDM_URL_SET, c_szUrlCaption), SetText(IDC_IMAGE, c_szUrl), SetText(IDC_XOFFSET, L"0"),
                SetText(IDC_YOFFSET, L"0"), PressThenBox(IDOK), Info(c_szSetBkImageFalse, Owner::Dialog),
                DialogClosed()})}},
        {"GetBkImage=notimpl;SetBkImage=sfalse;SetSortColor=sfalse;GetSortColor=fail",
         {"RefusedQueriesAreReported", {},
          Then({QuietCommand(IDM_IMAGE_CLEAR), Command(IDM_IMAGE_GET), Info(c_szGetBkImageFalse),
                Command(IDM_WATERMARK_GET), Info(c_szGetBkImageFalse),
                OpenDialog(IDM_SORTCOLOR_SET, c_szColourCaption), SetText(IDC_RED, L"1"), SetText(IDC_GREEN, L"2"),
                SetText(IDC_BLUE, L"3"), Press(IDOK), DialogClosed(), Command(IDM_SORTCOLOR_GET),
                Info(c_szDefaultColumnColour)})}},
        // A control that fills the whole buffer and leaves no terminator: the report shows the
        // 260 characters it was offered and nothing that lies beyond them.
        {"GetBkImage=unterminated",
         {"UnterminatedUrlIsReadNoFurtherThanTheBuffer", {},
          Then(Joined({SetUrl(c_szUrl),
                       {Command(IDM_IMAGE_GET),
                        Info(UrlReport(c_szUrl + std::wstring(MAX_PATH - std::wstring(c_szUrl).size(), L'~')))}}))}},
        // A handle that is no bitmap is reported as it is.
        {"GetBkImage=notbitmap",
         {"HandleThatIsNoBitmapIsReported", {},
          Then({QuietCommand(IDM_IMAGE_CLEAR), Command(IDM_IMAGE_GET),
                Info(L"ulFlags = 0x00000000\nhbm = 0x{handle}\npszImage -> \nxOffsetPercent = 0\nyOffsetPercent = 0"),
                Command(IDM_WATERMARK_GET), Info(L"ulFlags = 0x10000000\nhbm = 0x{handle}")})}},
    };
    return cases;
}

void PrintTo(const DoubleCase& doubleCase, std::ostream* pOut)
{
    *pOut << doubleCase.scenario.name << " [" << doubleCase.pszAnswers << "]";
}

const Configuration c_configurations[] = {
    {true, true, true},
    {true, false, true},
    {false, true, true},
    {false, false, true},
};

// The log file of this process's next program.
std::wstring LogPath()
{
    WCHAR szTemp[MAX_PATH];
    GetTempPathW(MAX_PATH, szTemp);
    return std::wstring(szTemp) + L"tarnwell-double-" + std::to_wstring(GetCurrentProcessId()) + L".log";
}

bool StartsWith(const std::string& text, const char* pszStart)
{
    return text.compare(0, std::char_traits<char>::length(pszStart), pszStart) == 0;
}

// The road the log shows: the interface road sends the control none of the dual-road messages;
// the message road calls no slot beyond QueryInterface and Release (the selected column's colour
// goes through IListView on both). No call had arguments a control would refuse, and no
// reference is left.
void ExpectLogOfRoad(const std::vector<std::string>& log, bool fMessages)
{
    ASSERT_FALSE(log.empty()) << "the double wrote no log: the program did not end normally";
    EXPECT_EQ("references 0", log.back());
    int cSlots = 0;
    int cMessages = 0;
    for (const std::string& line : log) {
        EXPECT_FALSE(StartsWith(line, "bad")) << line;
        if (StartsWith(line, "message "))
            ++cMessages;
        if (StartsWith(line, "slot ") && line != "slot 0" && line != "slot 2")
            ++cSlots;
    }
    if (fMessages) {
        EXPECT_EQ(0, cSlots) << "a slot was called on the message road";
        EXPECT_LT(0, cMessages);
    } else {
        EXPECT_EQ(0, cMessages) << "a message was sent on the interface road";
        EXPECT_LT(0, cSlots);
    }
}

Program::BeforeResume LoadDouble()
{
    const std::wstring dll = listview_double::DllPath();
    return [dll](const PROCESS_INFORMATION& pi, std::string* pError) {
        return listview_double::LoadIntoProcess(pi.hProcess, dll, pError);
    };
}

class ListViewDouble : public testing::TestWithParam<std::tuple<Configuration, DoubleCase>> {
protected:
    static void SetUpTestSuite()
    {
        WCHAR szTemp[MAX_PATH];
        GetTempPathW(MAX_PATH, szTemp);
        const std::wstring prefix = std::wstring(szTemp) + L"tarnwell-double-" + std::to_wstring(GetCurrentProcessId());
        s_files.bitmap = prefix + L"-back.bmp";
        s_files.missing = prefix + L"-missing.bmp";
        s_fBitmapWritten = WriteFileBytes(s_files.bitmap, SolidBitmapFileBytes(32, 32, 24, RGB(0x20, 0x90, 0xE0)));
    }

    static void TearDownTestSuite() { DeleteFileW(s_files.bitmap.c_str()); }

    static TestFiles s_files;
    static bool s_fBitmapWritten;
};

TestFiles ListViewDouble::s_files;
bool ListViewDouble::s_fBitmapWritten = false;

TEST_P(ListViewDouble, Case)
{
    ASSERT_TRUE(s_fBitmapWritten);
    ASSERT_FALSE(listview_double::DllPath().empty()) << "TARNWELL_LISTVIEW_DOUBLE names no DLL";
    const Configuration& config = std::get<0>(GetParam());
    const DoubleCase& doubleCase = std::get<1>(GetParam());
    const std::wstring log = LogPath();
    listview_double::SetRun(doubleCase.pszAnswers, log);
    RunScenario(ProgramPath(), config, doubleCase.scenario, s_files, LoadDouble());
    if (HasFatalFailure())
        return;
    ExpectLogOfRoad(listview_double::ReadLog(log), config.fMessages);
    DeleteFileW(log.c_str());
}

std::string DoubleCaseName(const testing::TestParamInfo<ListViewDouble::ParamType>& param)
{
    return std::get<0>(param.param).Name() + "_" + std::get<1>(param.param).scenario.name;
}

INSTANTIATE_TEST_SUITE_P(All, ListViewDouble,
                         testing::Combine(testing::ValuesIn(c_configurations), testing::ValuesIn(DoubleCases())), DoubleCaseName);

// A control that answers yes to the query and then fails every call: on the message road only
// the selected column's colour goes through it and fails; on the interface road the sample
// content cannot be added and the main window is not made.
TEST(ListViewDoubleInterface, HollowInterface)
{
    ASSERT_FALSE(listview_double::DllPath().empty()) << "TARNWELL_LISTVIEW_DOUBLE names no DLL";
    const std::wstring log = LogPath();
    for (bool fMessages : {true, false}) {
        SCOPED_TRACE(fMessages ? "messages" : "interface");
        listview_double::SetRun("QueryInterface=hollow", log);
        const std::vector<Step> steps =
            fMessages ? Then({QuietCommand(IDM_IMAGE_CLEAR), Command(IDM_SORTCOLOR_CLEAR), Info(c_szSetSortColorFalse),
                              Command(IDM_SORTCOLOR_GET), Info(c_szDefaultColumnColour)})
                      : std::vector<Step>{ExpectBox(L"Error creating main window", Icon::Error, Owner::None),
                                          ExpectExit(0xFFFFFFFF)};
        RunScenario(ProgramPath(), {true, fMessages, true}, {"HollowInterface", {}, steps}, TestFiles(), LoadDouble());
        if (HasFatalFailure())
            return;
        const std::vector<std::string> lines = listview_double::ReadLog(log);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("references 0", lines.back());
    }
    DeleteFileW(log.c_str());
}

// A control without the interface: the warning, then the message road, where the double's
// answers still come back.
TEST(ListViewDoubleInterface, NoInterfaceFallsBackToMessages)
{
    ASSERT_FALSE(listview_double::DllPath().empty()) << "TARNWELL_LISTVIEW_DOUBLE names no DLL";
    const std::wstring log = LogPath();
    listview_double::SetRun("QueryInterface=none", log);
    RunScenario(ProgramPath(), {true, false, false},
                {"NoInterface", {}, Then(Joined({SetUrl(c_szUrl), {Command(IDM_IMAGE_GET), Info(UrlReport(c_szUrl)),
                                                                    Command(IDM_SORTCOLOR_CLEAR),
                                                                    Info(c_szSetSortColorFalse)}}))},
                TestFiles(), LoadDouble());
    if (HasFatalFailure())
        return;
    ExpectLogOfRoad(listview_double::ReadLog(log), true);
    DeleteFileW(log.c_str());
}

}  // namespace

}  // namespace e2e
