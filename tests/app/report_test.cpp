/*
 * Checks what the report functions hand to a message box: text, caption, style and owner. A
 * BoxRecorder made before the calls collects the boxes, and the tests compare the collected
 * entries afterwards in call order. The length tests add Allocation, which counts or refuses
 * memory requests, to tell texts that fit the fixed buffer from longer ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/report.h"
#include "support/allocation.h"
#include "support/box_recorder.h"

namespace {

std::wstring Repeat(wchar_t ch, size_t cch)
{
    return std::wstring(cch, ch);
}

TEST(Report, BoxCarriesTitleOwnerAndStyle)
{
    BoxRecorder boxes;
    HWND hwndOwner = GetDesktopWindow();
    ReportInfo(hwndOwner, L"info %d", 1);
    ReportWarning(nullptr, L"warning");
    ReportError(nullptr, L"error");
    ReportOutOfMemory(hwndOwner);

    ASSERT_EQ(boxes.Boxes().size(), 4u);
    const UINT rgStyles[] = {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONWARNING, MB_OK | MB_ICONERROR,
                             MB_OK | MB_ICONERROR};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes.Boxes()[i].caption, L"Tarnwell");
        EXPECT_EQ(boxes.Boxes()[i].uStyle, rgStyles[i]);
    }
    EXPECT_EQ(boxes.Boxes()[0].text, L"info 1");
    EXPECT_EQ(boxes.Boxes()[0].hwndOwner, hwndOwner);
    EXPECT_EQ(boxes.Boxes()[1].hwndOwner, nullptr);
    EXPECT_EQ(boxes.Boxes()[3].text, L"Insufficient memory");
    EXPECT_EQ(boxes.Boxes()[3].hwndOwner, hwndOwner);
}

TEST(Report, PercentSTakesAWideString)
{
    BoxRecorder boxes;
    ReportInfo(nullptr, L"[%s] %d %08X", L"wide", -5, 0xABCu);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"[wide] -5 00000ABC");
}

TEST(Report, LengthsAroundTheFixedBufferAreShownWhole)
{
    for (size_t cch : {1u, 254u, 255u, 256u, 1000u, 70000u}) {
        BoxRecorder boxes;
        const size_t cAllocationsBefore = Allocation::Count();
        // The closing mark makes a lost last character visible in the text itself, where a run of
        // equal letters would differ just in length.
        const std::wstring text = Repeat(L'x', cch - 1) + L"!";
        ReportInfo(nullptr, L"%s", text.c_str());
        ASSERT_EQ(boxes.Boxes().size(), 1u) << cch;
        EXPECT_EQ(boxes.Boxes()[0].text, text) << cch;
        // Up to 254 characters the fixed buffer serves; longer texts get one of their own.
        EXPECT_EQ(Allocation::Count() - cAllocationsBefore, cch <= 254 ? 0u : 1u) << cch;
    }
}

TEST(Report, LongTextWithoutMemoryIsCutTo255)
{
    BoxRecorder boxes;
    Allocation::FailAfter failAll(0);
    ReportInfo(nullptr, L"%s", Repeat(L'y', 1000).c_str());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The first 255 of the 1000 characters are shown, and the single refused request means that no
    // second attempt was made.
    EXPECT_EQ(boxes.Boxes()[0].text, Repeat(L'y', 255));
    EXPECT_EQ(failAll.Failed(), 1u);
}

TEST(Report, EmptyExpansionShowsNoBox)
{
    BoxRecorder boxes;
    // An empty format and a format that expands to nothing are treated alike: the result decides,
    // not the format.
    ReportInfo(nullptr, L"");
    ReportError(nullptr, L"%s", L"");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(ReportColour, TextsByValue)
{
    struct Case {
        COLORREF clr;
        const wchar_t* pszText;
    };
    // A COLORREF keeps red in its low byte, so 0x00C08080 reads 128,128,192. The two special
    // values are matched whole: 0xFF000000 is the default colour, while 0xFE00FF00 just loses its
    // high byte and reads 0,255,0.
    const Case rgCases[] = {
        {0x00C08080, L"Background colour is 128,128,192"},
        {0x000000FF, L"Background colour is 255,0,0"},
        {0xFFFFFFFF, L"No Background colour"},
        {0xFF000000, L"Default Background colour"},
        {0x01030201, L"Background colour is 1,2,3"},
        {0xFE00FF00, L"Background colour is 0,255,0"},
    };
    for (const Case& c : rgCases) {
        BoxRecorder boxes;
        HWND hwndOwner = GetDesktopWindow();
        ReportColour(hwndOwner, L"Background", c.clr);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.pszText) << std::hex << c.clr;
        EXPECT_EQ(boxes.Boxes()[0].uStyle, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(boxes.Boxes()[0].hwndOwner, hwndOwner);
    }
}

}  // namespace
