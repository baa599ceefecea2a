// The menu and the dialog templates, read back from the executable that links res/tarnwell.rc:
// what the resource compiler wrote, not what the script says.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/program.h"

namespace {

// MAKELANGID puts the sublanguage above bit 10: 0x09 | (0x01 << 10) = 0x0409, the value the
// enumerations below must give back.
constexpr WORD c_langUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// ---- Menu ----

struct MenuRow {
    // 0 on the menu bar, one more for each pop-up around the item. With the order of the rows it
    // fixes the tree, so a flat list is enough to compare.
    int depth;
    std::wstring text;
    UINT id;  // 0 for a pop-up
    bool operator==(const MenuRow& other) const
    {
        return depth == other.depth && text == other.text && id == other.id;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it to show rows when a comparison
// fails. The text is narrowed character by character, which suits the ASCII texts of the table.
void PrintTo(const MenuRow& row, std::ostream* pos)
{
    *pos << row.depth << " \"" << std::string(row.text.begin(), row.text.end()) << "\" " << row.id;
}

// Rows stand in the order of the walk, each pop-up directly before its own items. A row's parent
// is the nearest row above it with a depth one smaller: 1403 at depth 3 lies under Bitmap (2),
// Image (1) and Background (0).
const std::vector<MenuRow> c_menu = {
    {0, L"Window", 0},
    {1, L"Redraw", 1000}, {1, L"Enable", 1001}, {1, L"Disable", 1002},
    {0, L"View", 0},
    {1, L"Icons", 1100}, {1, L"Details", 1101}, {1, L"Small Icons", 1102}, {1, L"List", 1103}, {1, L"Tile", 1104},
    {0, L"Styles", 0},
    {1, L"Icons", 1200}, {1, L"Report", 1201}, {1, L"Small Icons", 1202}, {1, L"List", 1203},
    {0, L"Extended Styles", 0},
    {1, L"Transparent Background", 0},
    {2, L"Set", 1300}, {2, L"Clear", 1301},
    {0, L"Background", 0},
    {1, L"Color", 0},
    {2, L"Set...", 1400}, {2, L"Clear", 1401}, {2, L"Get", 1402},
    {1, L"Image", 0},
    {2, L"Bitmap", 0},
    {3, L"Set...", 1403}, {3, L"Null", 1404},
    {2, L"URL", 0},
    {3, L"Set...", 1405}, {3, L"Null", 1406},
    {2, L"Clear", 1407}, {2, L"Get", 1408},
    {1, L"Watermark", 0},
    {2, L"Set...", 1409}, {2, L"Clear", 1410}, {2, L"Get", 1411},
    {0, L"Column", 0},
    {1, L"Get Selected", 1500},
    {1, L"Colour", 0},
    {2, L"Set...", 1501}, {2, L"Clear", 1502}, {2, L"Get", 1503},
};

// Flattens the menu; every item must be a plain enabled, unchecked string item.
void WalkMenu(HMENU hmenu, int depth, std::vector<MenuRow>* pRows)
{
    // GetMenuItemCount gives -1 on failure; the loop then adds no rows and the comparison with the
    // table reports it.
    const int cItems = GetMenuItemCount(hmenu);
    for (int i = 0; i < cItems; ++i) {
        WCHAR szText[128] = {};
        // Set up afresh for each item, because GetMenuItemInfoW writes the text's length into cch,
        // which must hold the buffer's size on entry.
        MENUITEMINFOW mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_ID | MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STATE;
        mii.dwTypeData = szText;
        mii.cch = 128;
        // ASSERT_TRUE returns from the function it stands in and needs a void one, so the rows
        // travel through a pointer. A failure in a nested call ends only that pop-up's walk.
        ASSERT_TRUE(GetMenuItemInfoW(hmenu, i, TRUE, &mii)) << depth << "/" << i;
        EXPECT_EQ(mii.fType, static_cast<UINT>(MFT_STRING)) << szText;  // no separators, no owner-draw
        EXPECT_EQ(mii.fState, 0u) << szText;  // neither checked, greyed nor default
        EXPECT_EQ(std::wstring(szText).find(L'&'), std::wstring::npos) << "mnemonic in " << szText;
        // A pop-up's own wID is left out of the comparison: it is recorded as 0, as in the table.
        pRows->push_back({depth, szText, mii.hSubMenu ? 0 : mii.wID});
        if (mii.hSubMenu) {
            EXPECT_GT(GetMenuItemCount(mii.hSubMenu), 0) << "empty pop-up " << szText;
            // Descending right after the pop-up's row is pushed gives the parent-first order of
            // c_menu.
            WalkMenu(mii.hSubMenu, depth + 1, pRows);
        } else {
            // 0 marks a pop-up in MenuRow, so a command with that id could not be told from one.
            EXPECT_NE(mii.wID, 0u) << szText;
        }
    }
}

TEST(MenuResource, TreeTextsAndIds)
{
    HMENU hmenu = LoadMenuW(g_hInstance, MAKEINTRESOURCEW(1));
    ASSERT_NE(hmenu, nullptr);
    std::vector<MenuRow> rows;
    WalkMenu(hmenu, 0, &rows);
    // Frees the pop-ups along with the bar. The rows hold copies of the texts, so they can be
    // compared afterwards.
    DestroyMenu(hmenu);
    EXPECT_EQ(rows, c_menu);
}

// lParam carries the address of the caller's vector. The enumeration calls back before it returns,
// so a local vector will do; returning TRUE asks for the next language.
BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD wLanguage, LONG_PTR lParam)
{
    reinterpret_cast<std::vector<WORD>*>(lParam)->push_back(wLanguage);
    return TRUE;
}

BOOL CALLBACK CountName(HMODULE, LPCWSTR, LPWSTR, LONG_PTR lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

// Every language a resource is present in.
std::vector<WORD> Languages(LPCWSTR pszType, LPCWSTR pszName)
{
    // Stays empty when the resource does not exist, so a comparison with one expected language
    // catches a missing resource as well as an extra translation.
    std::vector<WORD> languages;
    EnumResourceLanguagesW(g_hInstance, pszType, pszName, AddLanguage, reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

TEST(MenuResource, UsEnglishOnlyAndNoAccelerators)
{
    EXPECT_NE(FindResourceExW(g_hInstance, RT_MENU, MAKEINTRESOURCEW(1), c_langUs), nullptr);
    EXPECT_EQ(Languages(RT_MENU, MAKEINTRESOURCEW(1)), std::vector<WORD>{c_langUs});
    // The same four template ids as in c_dialogs; a template added there needs its id here too.
    for (WORD idDialog : {2400, 2403, 2405, 2409})
        EXPECT_EQ(Languages(RT_DIALOG, MAKEINTRESOURCEW(idDialog)), std::vector<WORD>{c_langUs}) << idDialog;

    int cAccelerators = 0;
    // With no accelerator tables the callback is not run and the count stays 0. The function's own
    // result is not looked at, since it also reports failure when the type is absent.
    EnumResourceNamesW(g_hInstance, RT_ACCELERATOR, CountName, reinterpret_cast<LONG_PTR>(&cAccelerators));
    EXPECT_EQ(cAccelerators, 0);
}

// ---- Dialog templates ----

constexpr WORD c_button = 0x0080;
// A template names a predefined window class by ordinal instead of by string. ReadNameOrOrdinal
// turns this one into "#129", and the test builds the same text from wClass.
constexpr WORD c_edit = 0x0081;
constexpr WORD c_static = 0x0082;

// Styles are compared as whole DWORDs, so these values must include the bits the resource compiler
// adds to those in the script. The number and offset edits, for example, differ only in 0x2000.
constexpr DWORD c_label = 0x50020000;
constexpr DWORD c_numberEdit = 0x50812000;
constexpr DWORD c_textEdit = 0x50810080;
constexpr DWORD c_offsetEdit = 0x50810000;
constexpr DWORD c_checkBox = 0x50010003;
constexpr DWORD c_pushButton = 0x50010000;

// One control as the template stores it. The rows follow the template's order, which is also the
// dialog's tab order, so swapping two rows fails the test.
struct ControlRow {
    DWORD id;
    WORD wClass;
    const wchar_t* pszText;
    // Dialog units, not pixels, and signed 16-bit as in the template.
    short x, y, cx, cy;
    DWORD dwStyle;
};

// Holds only what differs between the templates; position, style and font are the same for all of
// them and are checked as constants in the test.
struct DialogRow {
    WORD idTemplate;
    const wchar_t* pszCaption;
    short cx, cy;
    std::vector<ControlRow> controls;
};

// Ids are shared between templates and must be read per template: 5006 is "Filename:" in 2403 and
// "URL:" in 2405. The lengths of the control lists, 8, 10, 10 and 5, are also the expected item
// counts of the headers.
const DialogRow c_dialogs[] = {
    {2400, L"Set Background Colour", 150, 105,
     {{5000, c_static, L"Red:", 10, 10, 20, 10, c_label},
      {5001, c_edit, L"", 30, 10, 20, 10, c_numberEdit},
      {5002, c_static, L"Green:", 10, 30, 20, 10, c_label},
      {5003, c_edit, L"", 30, 30, 20, 10, c_numberEdit},
      {5004, c_static, L"Blue:", 10, 50, 20, 10, c_label},
      {5005, c_edit, L"", 30, 50, 20, 10, c_numberEdit},
      {IDOK, c_button, L"OK", 50, 80, 40, 15, c_pushButton},
      {IDCANCEL, c_button, L"Cancel", 100, 80, 40, 15, c_pushButton}}},
    {2403, L"Set Background Image From Bitmap Handle", 200, 145,
     {{5006, c_static, L"Filename:", 10, 10, 40, 10, c_label},
      {5007, c_edit, L"", 50, 10, 140, 10, c_textEdit},
      {5008, c_button, L"Tile", 10, 30, 50, 10, c_checkBox},
      {5009, c_button, L"Tile Offset", 10, 50, 50, 10, c_checkBox},
      {5010, c_static, L"x:", 10, 70, 40, 10, c_label},
      {5011, c_edit, L"", 50, 70, 50, 10, c_offsetEdit},
      {5012, c_static, L"y:", 10, 90, 40, 10, c_label},
      {5013, c_edit, L"", 50, 90, 50, 10, c_offsetEdit},
      {IDOK, c_button, L"OK", 100, 120, 40, 15, c_pushButton},
      {IDCANCEL, c_button, L"Cancel", 150, 120, 40, 15, c_pushButton}}},
    {2405, L"Set Background Image From URL", 200, 145,
     {{5006, c_static, L"URL:", 10, 10, 20, 10, c_label},
      {5007, c_edit, L"", 30, 10, 160, 10, c_textEdit},
      {5008, c_button, L"Tile", 10, 30, 50, 10, c_checkBox},
      {5009, c_button, L"Tile Offset", 10, 50, 50, 10, c_checkBox},
      {5010, c_static, L"x:", 10, 70, 20, 10, c_label},
      {5011, c_edit, L"", 30, 70, 50, 10, c_offsetEdit},
      {5012, c_static, L"y:", 10, 90, 20, 10, c_label},
      {5013, c_edit, L"", 30, 90, 50, 10, c_offsetEdit},
      {IDOK, c_button, L"OK", 100, 120, 40, 15, c_pushButton},
      {IDCANCEL, c_button, L"Cancel", 150, 120, 40, 15, c_pushButton}}},
    {2409, L"Set Watermark", 200, 75,
     {{5006, c_static, L"Filename:", 10, 10, 40, 10, c_label},
      {5007, c_edit, L"", 50, 10, 140, 10, c_textEdit},
      {5014, c_button, L"Alpha Blend", 10, 30, 50, 10, c_checkBox},
      {IDOK, c_button, L"OK", 100, 50, 40, 15, c_pushButton},
      {IDCANCEL, c_button, L"Cancel", 150, 50, 40, 15, c_pushButton}}},
};

// Reads the template's bytes in order, as the dialog manager does.
class TemplateReader {
public:
    // Keeps the pointer without copying, so the bytes must outlive the reader.
    TemplateReader(const BYTE* pb, size_t cb) : m_pb(pb), m_cb(cb) {}

    // Copies with memcpy, so a field needs no alignment in memory. A read that does not fit
    // returns zero, sets the overrun flag and leaves the position where it was: with 2 bytes left,
    // a DWORD fails and consumes nothing.
    template <typename T>
    T Read()
    {
        T value{};
        if (m_ib + sizeof(T) > m_cb) {
            m_fOverrun = true;
            return value;
        }
        memcpy(&value, m_pb + m_ib, sizeof(T));
        m_ib += sizeof(T);
        return value;
    }
    std::wstring ReadString()
    {
        std::wstring text;
        // The terminator is consumed but not added. A read past the end also yields 0, so a string
        // without a terminator cannot loop for ever.
        for (WCHAR ch = Read<WCHAR>(); ch && !m_fOverrun; ch = Read<WCHAR>())
            text += ch;
        return text;
    }
    // A name or ordinal: 0 alone is none, 0xFFFF is followed by an ordinal, else a string.
    // Ordinals come back as "#n".
    std::wstring ReadNameOrOrdinal()
    {
        const WORD wFirst = Read<WORD>();
        if (wFirst == 0)
            return L"";
        if (wFirst == 0xFFFF)
            return L"#" + std::to_wstring(Read<WORD>());
        // The word read to tell the cases apart was already the first character, so it goes back
        // in front: "Tile" is 'T' followed by ReadString's "ile".
        std::wstring text(1, static_cast<WCHAR>(wFirst));
        return text + ReadString();
    }
    // Rounds up to a multiple of 4 counted from the template's start: 29 becomes 32, and 32 stays
    // 32.
    void AlignToDword() { m_ib = (m_ib + 3) & ~static_cast<size_t>(3); }
    bool Overrun() const { return m_fOverrun; }
    // Greater than is allowed for because aligning can step over the end: with 30 bytes, position
    // 30 becomes 32.
    bool AtEnd() const { return m_ib >= m_cb; }

private:
    const BYTE* m_pb;
    size_t m_cb;
    size_t m_ib = 0;
    // Never reset, so one check after all the reads covers every one of them.
    bool m_fOverrun = false;
};

class DialogTemplate : public ::testing::TestWithParam<DialogRow> {};

// The reads must follow the layout exactly, as each one moves the position for the next. Missing
// resources end the test with ASSERT; wrong fields use EXPECT, so one run shows them all.
TEST_P(DialogTemplate, HeaderAndControlsAsWritten)
{
    const DialogRow& row = GetParam();
    HRSRC hrsrc = FindResourceW(g_hInstance, MAKEINTRESOURCEW(row.idTemplate), RT_DIALOG);
    ASSERT_NE(hrsrc, nullptr);
    HGLOBAL hglobal = LoadResource(g_hInstance, hrsrc);
    ASSERT_NE(hglobal, nullptr);
    const BYTE* pb = static_cast<const BYTE*>(LockResource(hglobal));
    ASSERT_NE(pb, nullptr);
    TemplateReader reader(pb, SizeofResource(g_hInstance, hrsrc));

    EXPECT_EQ(reader.Read<WORD>(), 1);  // dlgVer
    EXPECT_EQ(reader.Read<WORD>(), 0xFFFF);  // signature: the extended form
    EXPECT_EQ(reader.Read<DWORD>(), 0u);  // helpID
    EXPECT_EQ(reader.Read<DWORD>(), 0u);  // exStyle
    EXPECT_EQ(reader.Read<DWORD>(), 0x80C80040u);  // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT
    // Kept in a variable because it also bounds the loop over the controls.
    const WORD cItems = reader.Read<WORD>();
    EXPECT_EQ(cItems, row.controls.size());
    EXPECT_EQ(reader.Read<short>(), 100);
    EXPECT_EQ(reader.Read<short>(), 100);
    EXPECT_EQ(reader.Read<short>(), row.cx);
    EXPECT_EQ(reader.Read<short>(), row.cy);
    EXPECT_EQ(reader.ReadNameOrOrdinal(), L"");  // no menu
    EXPECT_EQ(reader.ReadNameOrOrdinal(), L"");  // the default dialog class
    EXPECT_EQ(reader.ReadString(), row.pszCaption);
    // The font fields are present only because the style checked above includes DS_SETFONT;
    // without that bit the controls would start here.
    EXPECT_EQ(reader.Read<WORD>(), 8);  // point size
    EXPECT_EQ(reader.Read<WORD>(), 0);  // weight
    EXPECT_EQ(reader.Read<BYTE>(), 0);  // italic
    EXPECT_EQ(reader.Read<BYTE>(), DEFAULT_CHARSET);
    EXPECT_EQ(reader.ReadString(), L"MS Shell Dlg");

    // Bounded by both counts, so a wrong item count is reported above without reading past the
    // expected rows.
    for (size_t i = 0; i < cItems && i < row.controls.size(); ++i) {
        const ControlRow& control = row.controls[i];
        SCOPED_TRACE(testing::Message() << "control " << control.id);
        // Each control begins on a DWORD boundary, while the strings and the closing WORD of the
        // one before can leave the position 2 bytes short of it.
        reader.AlignToDword();
        EXPECT_EQ(reader.Read<DWORD>(), 0u);  // helpID
        EXPECT_EQ(reader.Read<DWORD>(), 0u);  // exStyle
        EXPECT_EQ(reader.Read<DWORD>(), control.dwStyle);
        EXPECT_EQ(reader.Read<short>(), control.x);
        EXPECT_EQ(reader.Read<short>(), control.y);
        EXPECT_EQ(reader.Read<short>(), control.cx);
        EXPECT_EQ(reader.Read<short>(), control.cy);
        EXPECT_EQ(reader.Read<DWORD>(), control.id);
        EXPECT_EQ(reader.ReadNameOrOrdinal(), L"#" + std::to_wstring(control.wClass));
        EXPECT_EQ(reader.ReadNameOrOrdinal(), control.pszText);
        // A count other than 0 would mean that many more bytes before the next control.
        EXPECT_EQ(reader.Read<WORD>(), 0);  // no creation data
    }
    EXPECT_FALSE(reader.Overrun());
    // Skips padding after the last control, so that only real extra data fails the check.
    reader.AlignToDword();
    EXPECT_TRUE(reader.AtEnd()) << "bytes after the last control";
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogTemplate, ::testing::ValuesIn(c_dialogs),
                         [](const ::testing::TestParamInfo<DialogRow>& param) {
                             // The suffix must be unique and alphanumeric; the template id gives
                             // names such as Template2400.
                             return "Template" + std::to_string(param.param.idTemplate);
                         });

}  // namespace
