// Bad entries in the program's dialogs, typed into the built program from outside: broken and
// odd bitmap files, odd URLs, offsets and colour components that GetDlgItemInt may or may not
// take. Every case ends in its one outcome (an error box owned by the dialog with the focus
// back on the entry, the entry refused without a box, or the entry taken), and the program
// answers afterwards and closes with exit code 0.
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/text.h"
#include "driver/texts.h"
#include "driver/fixture_files.h"
#include "e2e/scenario.h"
#include "e2e/suite.h"
#include "res/resource.h"

namespace e2e {

namespace {

const std::wstring c_whiteReport = BackgroundColourText(255, 255, 255);
// The most the name and URL edits are read with: MAX_PATH less the terminator.
constexpr size_t c_cchEntryMax = MAX_PATH - 1;
constexpr COLORREF c_clrFixture = RGB(0x30, 0xA0, 0x50);

const Configuration c_config = {true, true};

// The program still answers a query, then closes normally.
void AppendEnd(std::vector<Step>* pSteps, const std::wstring& colourReport = c_whiteReport)
{
    pSteps->push_back(Command(IDM_BKCOLOR_GET));
    pSteps->push_back(Info(colourReport));
    pSteps->push_back(CloseMain());
    pSteps->push_back(ExpectExit(0));
}

void Play(const char* name, const std::vector<Step>& steps)
{
    RunScenario(ProgramPath(), c_config, {name, {}, steps}, TestFiles());
}

// A name of exactly cch characters ending in ".bmp": letters, with a space now and then so that
// a box naming it can wrap its text and stay on the screen.
std::wstring NameOfLength(size_t cch)
{
    std::wstring name;
    for (size_t i = 0; name.size() + 4 < cch; ++i)
        name += i % 16 == 15 ? L' ' : static_cast<wchar_t>(L'a' + i % 26);
    return name + L".bmp";
}

// ---------------------------------------------------------------------------------------------
// Bitmap files, in the bitmap and in the watermark dialog.

enum class FileOutcome {
    Error,     // "Error loading bitmap from <path>", the focus back on the name, the dialog open
    Accepted,  // LoadImageW gave a bitmap: the dialog closes
};

struct FileFixture {
    std::wstring entry;   // what is typed into the name edit
    std::wstring loaded;  // the name the program reads from the edit (the entry cut to 259)
    bool fShown = false;  // a sound bitmap of c_clrFixture, seen on screen once accepted
};

struct FileCase {
    const char* name;
    FileOutcome outcome;
    // Writes the case's file(s) into the folder and says what to type.
    bool (*prepare)(const FixtureFolder& folder, FileFixture* pFixture);
};

bool Named(const FixtureFolder& folder, const std::wstring& name, const std::string* pBytes, FileFixture* pFixture)
{
    pFixture->entry = pFixture->loaded = folder.File(name);
    return !pBytes || WriteBytes(pFixture->entry, *pBytes);
}

std::string Spoiled(void (*spoil)(std::string*))
{
    std::string bytes = SolidBitmapBytes(16, 16, c_clrFixture);
    spoil(&bytes);
    return bytes;
}

// The full path of a sound bitmap file that is exactly c_cchEntryMax characters long.
bool WriteLongestFile(const FixtureFolder& folder, std::wstring* pPath)
{
    const size_t cchFolder = folder.Path().size() + 1;
    if (cchFolder + 5 > c_cchEntryMax)
        return false;
    *pPath = folder.File(NameOfLength(c_cchEntryMax - cchFolder));
    return pPath->size() == c_cchEntryMax && WriteBytes(*pPath, SolidBitmapBytes(16, 16, c_clrFixture));
}

const FileCase c_fileCases[] = {
    {"Missing", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) { return Named(folder, L"missing.bmp", nullptr, p); }},
    {"Empty", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) {
         const std::string bytes;
         return Named(folder, L"empty.bmp", &bytes, p);
     }},
    {"SignatureOnly", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) {
         const std::string bytes = "BM";
         return Named(folder, L"bm.bmp", &bytes, p);
     }},
    {"TextFile", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) {
         const std::string bytes = "This is not a picture.\r\n";
         return Named(folder, L"text.bmp", &bytes, p);
     }},
    {"HeadersOnly", FileOutcome::Accepted,
     [](const FixtureFolder& folder, FileFixture* p) {
         const std::string bytes = SolidBitmapBytes(16, 16, c_clrFixture).substr(0, c_cbHeaders);
         return Named(folder, L"headers.bmp", &bytes, p);
     }},
    {"PixelsCutShort", FileOutcome::Accepted,
     [](const FixtureFolder& folder, FileFixture* p) {
         const std::string whole = SolidBitmapBytes(16, 16, c_clrFixture);
         const std::string bytes = whole.substr(0, c_cbHeaders + (whole.size() - c_cbHeaders) / 2);
         return Named(folder, L"half.bmp", &bytes, p);
     }},
    {"BadFileType", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) {
         const std::string bytes = Spoiled([](std::string* pb) { PutWord(pb, c_ibBfType, 0x5858); });
         return Named(folder, L"type.bmp", &bytes, p);
     }},
    {"BitCount7", FileOutcome::Accepted,
     [](const FixtureFolder& folder, FileFixture* p) {
         const std::string bytes = Spoiled([](std::string* pb) { PutWord(pb, c_ibBiBitCount, 7); });
         return Named(folder, L"bits7.bmp", &bytes, p);
     }},
    {"GarbageHeaderSize", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) {
         const std::string bytes = Spoiled([](std::string* pb) { PutDword(pb, c_ibBiSize, 0x7A3C15E1); });
         return Named(folder, L"bisize.bmp", &bytes, p);
     }},
    {"AbsurdSizeTinyData", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) {
         const std::string bytes = Spoiled([](std::string* pb) {
             PutDword(pb, c_ibBiWidth, 60000);
             PutDword(pb, c_ibBiHeight, 60000);
         });
         return Named(folder, L"huge.bmp", &bytes, p);
     }},
    {"Directory", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) {
         return Named(folder, L"folder.bmp", nullptr, p) && CreateDirectoryW(p->entry.c_str(), nullptr);
     }},
    {"RelativeMissing", FileOutcome::Error,
     [](const FixtureFolder&, FileFixture* p) {
         p->entry = p->loaded = L"tarnwell-no-such-file.bmp";
         return true;
     }},
    {"FormatCharactersInName", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) { return Named(folder, L"%s%n%x %d.bmp", nullptr, p); }},
    {"SpacesAndNonAscii", FileOutcome::Accepted,
     [](const FixtureFolder& folder, FileFixture* p) {
         const std::string bytes = SolidBitmapBytes(16, 16, c_clrFixture);
         p->fShown = true;
         return Named(folder, L"Bild \u00E4 \u00F6 \u00FC \u00DF \u732B.bmp", &bytes, p);
     }},
    {"NonAsciiMissing", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) {
         return Named(folder, L"Fehlt \u00E4 \u732B \u0416 \U0001F408.bmp", nullptr, p);
     }},
    {"Path259", FileOutcome::Accepted,
     [](const FixtureFolder& folder, FileFixture* p) {
         p->fShown = true;
         if (!WriteLongestFile(folder, &p->entry))
             return false;
         p->loaded = p->entry;
         return true;
     }},
    // The edit is read into MAX_PATH characters: a longer entry is cut to the file above.
    {"Entry300CutToAFile", FileOutcome::Accepted,
     [](const FixtureFolder& folder, FileFixture* p) {
         p->fShown = true;
         if (!WriteLongestFile(folder, &p->loaded))
             return false;
         p->entry = p->loaded + std::wstring(300 - c_cchEntryMax, L'z');
         return true;
     }},
    {"Entry300CutToNothing", FileOutcome::Error,
     [](const FixtureFolder& folder, FileFixture* p) {
         p->entry = folder.File(NameOfLength(300 - folder.Path().size() - 1));
         p->loaded = p->entry.substr(0, c_cchEntryMax);
         return p->entry.size() == 300;
     }},
};

enum class ImageDialog { Bitmap, Watermark };

void PrintTo(const FileCase& fileCase, std::ostream* pOut) { *pOut << fileCase.name; }
void PrintTo(ImageDialog dialog, std::ostream* pOut)
{
    *pOut << (dialog == ImageDialog::Bitmap ? "bitmap" : "watermark");
}

class BadInputFile : public testing::TestWithParam<std::tuple<ImageDialog, FileCase>> {};

TEST_P(BadInputFile, EndsInItsOutcome)
{
    const ImageDialog dialog = std::get<0>(GetParam());
    const FileCase& fileCase = std::get<1>(GetParam());
    FixtureFolder folder;
    ASSERT_TRUE(folder.IsValid());
    FileFixture fixture;
    ASSERT_TRUE(fileCase.prepare(folder, &fixture)) << "could not write the fixture in " << Narrow(folder.Path());
    SCOPED_TRACE("entry: " + Narrow(fixture.entry));

    std::vector<Step> steps = {MainWindowShows()};
    if (dialog == ImageDialog::Bitmap) {
        steps.push_back(OpenDialog(IDM_BITMAP_SET, c_szBitmapCaption));
        steps.push_back(SetText(IDC_XOFFSET, L"0"));
        steps.push_back(SetText(IDC_YOFFSET, L"0"));
    } else {
        steps.push_back(OpenDialog(IDM_WATERMARK_SET, c_szWatermarkCaption));
    }
    steps.push_back(SetText(IDC_IMAGE, fixture.entry));
    if (fileCase.outcome == FileOutcome::Error) {
        steps.push_back(PressThenBox(IDOK));
        steps.push_back(ExpectBox(L"Error loading bitmap from " + fixture.loaded, Icon::Error, Owner::Dialog));
        steps.push_back(ExpectFocus(IDC_IMAGE));
        steps.push_back(ExpectText(IDC_IMAGE, fixture.entry));
        steps.push_back(Press(IDCANCEL));
        steps.push_back(DialogClosed());
    } else if (dialog == ImageDialog::Bitmap) {
        steps.push_back(Press(IDOK));
        steps.push_back(DialogClosed());
        // Wine draws the bitmap untiled at the list view's origin.
        if (fixture.fShown)
            steps.push_back(ExpectPixel(2, 2, c_clrFixture));
    } else {
        // Wine's list view takes no watermark.
        steps.push_back(PressThenBox(IDOK));
        steps.push_back(Info(c_szSetBkImageFalse, Owner::Dialog));
        steps.push_back(DialogClosed());
    }
    AppendEnd(&steps);
    Play(fileCase.name, steps);
}

std::string FileCaseName(const testing::TestParamInfo<BadInputFile::ParamType>& param)
{
    return std::string(std::get<0>(param.param) == ImageDialog::Bitmap ? "Bitmap_" : "Watermark_") +
           std::get<1>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputFile,
                         testing::Combine(testing::Values(ImageDialog::Bitmap, ImageDialog::Watermark),
                                          testing::ValuesIn(c_fileCases)),
                         FileCaseName);

// ---------------------------------------------------------------------------------------------
// URLs: handed to the control unexamined, so everything but an empty one reaches SetBkImage,
// which Wine's control answers with FALSE.

struct UrlCase {
    const char* name;
    std::wstring url;
    std::wstring kept;  // what the dialog shows on its next showing; empty: refused
};

std::wstring LongUrl(size_t cch)
{
    std::wstring url = L"http://example.invalid/";
    for (size_t i = 0; url.size() < cch; ++i)
        url += static_cast<wchar_t>(L'0' + i % 10);
    return url;
}

const UrlCase c_urlCases[] = {
    {"Empty", L"", L""},
    {"Long2000", LongUrl(2000), LongUrl(2000).substr(0, c_cchEntryMax)},
    {"Exactly259", LongUrl(c_cchEntryMax), LongUrl(c_cchEntryMax)},
    {"FormatCharacters", L"%s%n%x%S%%", L"%s%n%x%S%%"},
    {"Javascript", L"javascript:", L"javascript:"},
    {"LoneQuote", L"\"", L"\""},
    {"Unicode", L"http://\u4F8B\u3048.\u30C6\u30B9\u30C8/\u732B \U0001F408.bmp",
     L"http://\u4F8B\u3048.\u30C6\u30B9\u30C8/\u732B \U0001F408.bmp"},
    {"OnlySpaces", L"   ", L"   "},
};

void PrintTo(const UrlCase& c, std::ostream* pOut) { *pOut << c.name; }

class BadInputUrl : public testing::TestWithParam<UrlCase> {};

TEST_P(BadInputUrl, EndsInItsOutcome)
{
    const UrlCase& urlCase = GetParam();
    std::vector<Step> steps = {MainWindowShows(), OpenDialog(IDM_URL_SET, c_szUrlCaption), SetText(IDC_XOFFSET, L"0"),
                               SetText(IDC_YOFFSET, L"0"), SetText(IDC_IMAGE, urlCase.url)};
    if (urlCase.kept.empty()) {
        // Refused without a box: a box would keep the press from finishing.
        steps.insert(steps.end(), {Press(IDOK), ExpectFocus(IDC_IMAGE), Press(IDCANCEL), DialogClosed()});
    } else {
        steps.insert(steps.end(), {PressThenBox(IDOK), Info(c_szSetBkImageFalse, Owner::Dialog), DialogClosed(),
                                   OpenDialog(IDM_URL_SET, c_szUrlCaption), ExpectText(IDC_IMAGE, urlCase.kept),
                                   Press(IDCANCEL), DialogClosed()});
    }
    AppendEnd(&steps);
    Play(urlCase.name, steps);
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputUrl, testing::ValuesIn(c_urlCases),
                         [](const testing::TestParamInfo<UrlCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Offsets: signed GetDlgItemInt decides. Wine's takes the number at the start of the text
// (leading blanks and a sign allowed, any rest ignored, other scripts' digits read as digits)
// and refuses only text without digits and numbers out of the 32-bit range.

struct OffsetCase {
    const char* name;
    int idEdit;
    std::wstring text;
    bool fAccepted;
    int nValue;  // as the next showing displays it
};

const OffsetCase c_offsetCases[] = {
    {"Overflow", IDC_XOFFSET, L"99999999999", false, 0},
    {"NegativeOverflow", IDC_YOFFSET, L"-99999999999", false, 0},
    {"Minus", IDC_XOFFSET, L"-20", true, -20},
    {"Plus", IDC_YOFFSET, L"+5", true, 5},
    {"DoubleMinus", IDC_XOFFSET, L"--1", false, 0},
    {"LoneMinus", IDC_XOFFSET, L"-", false, 0},
    {"LeadingSpace", IDC_XOFFSET, L" 7", true, 7},
    {"TrailingSpace", IDC_YOFFSET, L"7 ", true, 7},
    {"TrailingLetters", IDC_XOFFSET, L"12px", true, 12},
    {"Hexadecimal", IDC_XOFFSET, L"0x10", true, 0},
    {"Empty", IDC_YOFFSET, L"", false, 0},
    {"OnlySpaces", IDC_XOFFSET, L"   ", false, 0},
    {"LargestBelowLimit", IDC_XOFFSET, L"2147483646", true, 2147483646},
    {"LongMax", IDC_XOFFSET, L"2147483647", true, 2147483647},
    {"LongMin", IDC_YOFFSET, L"-2147483648", true, -2147483647 - 1},
    {"JustOverLongMax", IDC_XOFFSET, L"2147483648", false, 0},
    {"FullwidthDigit", IDC_XOFFSET, L"\uFF17", true, 7},
};

void PrintTo(const OffsetCase& c, std::ostream* pOut) { *pOut << c.name; }

class BadInputOffset : public testing::TestWithParam<OffsetCase> {};

TEST_P(BadInputOffset, EndsAsGetDlgItemIntDecides)
{
    const OffsetCase& offsetCase = GetParam();
    FixtureFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::wstring bitmap = folder.File(L"back.bmp");
    ASSERT_TRUE(WriteBytes(bitmap, SolidBitmapBytes(16, 16, c_clrFixture)));
    const int idOther = offsetCase.idEdit == IDC_XOFFSET ? IDC_YOFFSET : IDC_XOFFSET;

    std::vector<Step> steps = {MainWindowShows(), OpenDialog(IDM_BITMAP_SET, c_szBitmapCaption),
                               SetText(IDC_IMAGE, bitmap)};
    if (offsetCase.fAccepted) {
        steps.insert(steps.end(), {SetText(idOther, L"1"), SetText(offsetCase.idEdit, offsetCase.text), Press(IDOK),
                                   DialogClosed(), OpenDialog(IDM_BITMAP_SET, c_szBitmapCaption),
                                   ExpectText(offsetCase.idEdit, std::to_wstring(offsetCase.nValue)),
                                   ExpectText(idOther, L"1"), Press(IDCANCEL), DialogClosed()});
    } else {
        // A first showing that is taken, so that the next ones display what was stored.
        steps.insert(steps.end(), {SetText(IDC_XOFFSET, L"1"), SetText(IDC_YOFFSET, L"1"), Press(IDOK),
                                   DialogClosed(), OpenDialog(IDM_BITMAP_SET, c_szBitmapCaption),
                                   SetText(offsetCase.idEdit, offsetCase.text), Press(IDOK),
                                   ExpectFocus(offsetCase.idEdit), ExpectText(offsetCase.idEdit, offsetCase.text),
                                   Press(IDCANCEL), DialogClosed(),
                                   // The refused offset was stored as 0; Cancel does not undo it.
                                   OpenDialog(IDM_BITMAP_SET, c_szBitmapCaption), ExpectText(offsetCase.idEdit, L"0"),
                                   ExpectText(idOther, L"1"), Press(IDCANCEL), DialogClosed()});
    }
    AppendEnd(&steps);
    Play(offsetCase.name, steps);
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputOffset, testing::ValuesIn(c_offsetCases),
                         [](const testing::TestParamInfo<OffsetCase>& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// Colour components: unsigned GetDlgItemInt, then at most 255. WM_SETTEXT puts any text into
// the ES_NUMBER edits; Wine's GetDlgItemInt reads a sign there too (negating in 32 bits), and
// refuses 4294967295 with everything beyond it.

struct ColourCase {
    const char* name;
    std::wstring text;
    bool fAccepted;
    int nRed;
};

const ColourCase c_colourCases[] = {
    {"LeadingZeros", L"007", true, 7},
    {"LeadingZeroOn255", L"0255", true, 255},
    {"LeadingSpace", L" 7", true, 7},
    {"TrailingSpace", L"7 ", true, 7},
    {"Plus", L"+5", true, 5},
    {"Just256", L"256", false, 0},
    {"Overflow32", L"4294967296", false, 0},
    {"UlongMax", L"4294967295", false, 0},
    {"MinusOne", L"-1", false, 0},
    {"MinusZero", L"-0", true, 0},
    // strtoul negates in 32 bits: this is 255 to Wine.
    {"MinusWrapsTo255", L"-4294967041", true, 255},
    {"Empty", L"", false, 0},
    {"Letters", L"ff", false, 0},
    {"FullwidthDigit", L"\uFF17", true, 7},
};

void PrintTo(const ColourCase& c, std::ostream* pOut) { *pOut << c.name; }

class BadInputColour : public testing::TestWithParam<ColourCase> {};

TEST_P(BadInputColour, EndsAsGetDlgItemIntDecides)
{
    const ColourCase& colourCase = GetParam();
    std::vector<Step> steps = {MainWindowShows(), OpenDialog(IDM_BKCOLOR_SET, c_szColourCaption),
                               SetText(IDC_RED, colourCase.text), ExpectText(IDC_RED, colourCase.text),
                               SetText(IDC_GREEN, L"2"), SetText(IDC_BLUE, L"3"), Press(IDOK)};
    if (colourCase.fAccepted) {
        steps.push_back(DialogClosed());
        AppendEnd(&steps, BackgroundColourText(colourCase.nRed, 2, 3));
    } else {
        steps.insert(steps.end(), {ExpectFocus(IDC_RED), Press(IDCANCEL), DialogClosed()});
        AppendEnd(&steps);
    }
    Play(colourCase.name, steps);
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputColour, testing::ValuesIn(c_colourCases),
                         [](const testing::TestParamInfo<ColourCase>& param) { return std::string(param.param.name); });

// Typed rather than set: the ES_NUMBER edits refuse a minus key, the offset edits take it.
bool TypeInto(HWND hwndDialog, int id, const std::wstring& keys)
{
    HWND hwndEdit = GetDlgItem(hwndDialog, id);
    if (!hwndEdit)
        return false;
    for (wchar_t ch : keys) {
        if (!PostMessageW(hwndEdit, WM_CHAR, ch, 1))
            return false;
    }
    return true;
}

// Posted keys are handled after any sent message: wait until the last one has arrived.
std::wstring TextOnceTyped(HWND hwndDialog, int id, wchar_t chLast)
{
    std::wstring text;
    for (int i = 0; i < 150; ++i) {
        text = GetControlText(hwndDialog, id);
        if (!text.empty() && text.back() == chLast)
            break;
        Sleep(20);
    }
    return text;
}

TEST(BadInputTyped, MinusKeyRefusedByTheColourEditsOnly)
{
    Program program;
    std::string error;
    ASSERT_TRUE(program.Start(ProgramPath(), c_config.Args(), &error)) << error;
    HWND hwndMain = program.WaitForMainWindow();
    ASSERT_TRUE(hwndMain);

    ASSERT_TRUE(program.PostCommand(IDM_BKCOLOR_SET));
    HWND hwndDialog = program.WaitForDialog(c_szColourCaption);
    ASSERT_TRUE(hwndDialog);
    ASSERT_TRUE(TypeInto(hwndDialog, IDC_RED, L"-1"));
    EXPECT_EQ("1", Narrow(TextOnceTyped(hwndDialog, IDC_RED, L'1')));
    ASSERT_TRUE(SetControlText(hwndDialog, IDC_GREEN, L"2"));
    ASSERT_TRUE(SetControlText(hwndDialog, IDC_BLUE, L"3"));
    DWORD_PTR result = 0;
    ASSERT_TRUE(SendMessageTimeoutW(GetDlgItem(hwndDialog, IDOK), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result));
    ASSERT_TRUE(program.WaitForWindowGone(hwndDialog)) << "the typed entry should have been taken";

    ASSERT_TRUE(program.PostCommand(IDM_BITMAP_SET));
    hwndDialog = program.WaitForDialog(c_szBitmapCaption);
    ASSERT_TRUE(hwndDialog);
    ASSERT_TRUE(TypeInto(hwndDialog, IDC_XOFFSET, L"-1"));
    EXPECT_EQ("-1", Narrow(TextOnceTyped(hwndDialog, IDC_XOFFSET, L'1')));
    ASSERT_TRUE(SendMessageTimeoutW(GetDlgItem(hwndDialog, IDCANCEL), BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result));
    ASSERT_TRUE(program.WaitForWindowGone(hwndDialog));

    ASSERT_TRUE(program.PostCommand(IDM_BKCOLOR_GET));
    HWND hwndBox = program.WaitForMessageBox();
    ASSERT_TRUE(hwndBox);
    EXPECT_EQ("Background colour is 1,2,3", Narrow(ReadMessageBox(hwndBox).text));
    ASSERT_TRUE(ClickButton(hwndBox, IDOK));
    ASSERT_TRUE(program.WaitForWindowGone(hwndBox));
    ASSERT_TRUE(program.CloseMainWindow());
    DWORD dwExitCode = 1;
    ASSERT_TRUE(program.WaitForExit(c_msExitTimeout, &dwExitCode));
    EXPECT_EQ(0u, dwExitCode);
}

}  // namespace

}  // namespace e2e
