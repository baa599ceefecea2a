/*
 * Runs fixed command lines through ParseCommandLine and compares the returned flag, the recorded
 * message box and the global Options with what each table row states. Options is reset and the
 * fake command line and box recorder are in place before the parser runs, since the parser takes
 * no arguments and leaves its results in shared state. Expected options start from the defaults
 * and receive the row's change, and both sides are compared through Describe. The later tests
 * check a failing argument split, then call the number list and option matchers directly to pin
 * down what they write to their out-parameters.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "support/box_recorder.h"
#include "support/seam.h"

#include "command_line_support.h"

namespace {

// Parameter is for an element without a leading / or -, Option for a prefixed element that is not
// accepted. Help also goes with a FALSE result, though its box carries no error icon.
enum class Box { None, Parameter, Option, Help };

struct ParseCase {
    const wchar_t* pszArgs;
    BOOL fResult;
    Box box;
    const wchar_t* pszElement;  // quoted in the box
    // Applied in failing rows too, because elements ahead of the one that stops the parse keep
    // their effect: "/messages:off /bogus" fails with messages already FALSE.
    std::function<void(CommandLineOptions&)> change;  // from the defaults
};

// Meant for Parameter and Option; any other value would get the option wording. The element is
// appended exactly as typed, with its prefix and case.
std::wstring ExpectedErrorText(Box box, const std::wstring& element)
{
    return (box == Box::Parameter ? L"Invalid command-line parameter: " : L"Invalid command-line option: ") + element;
}

void ExpectBox(const std::vector<RecordedBox>& boxes, Box box, const std::wstring& element, const std::wstring& where)
{
    if (box == Box::None) {
        EXPECT_TRUE(boxes.empty()) << where;
        return;
    }
    // The count must be settled before boxes[0] is read. A failed ASSERT returns from this helper
    // alone, so the caller still goes on to compare the options.
    ASSERT_EQ(boxes.size(), 1u) << where;
    const RecordedBox& shown = boxes[0];
    EXPECT_EQ(shown.hwndOwner, nullptr) << where;
    EXPECT_EQ(shown.caption, L"Tarnwell") << where;
    if (box == Box::Help) {
        EXPECT_EQ(shown.uStyle, static_cast<UINT>(MB_OK)) << where;
        EXPECT_EQ(shown.text, ExpectedHelpText()) << where;
    } else {
        EXPECT_EQ(shown.uStyle, static_cast<UINT>(MB_OK | MB_ICONERROR)) << where;
        EXPECT_EQ(shown.text, ExpectedErrorText(box, element)) << where;
    }
}

TEST(ParseCommandLine, Table)
{
    // Also serves rows whose last element brings a field back to its default, such as
    // "/icclv:false /icclv".
    const auto none = [](CommandLineOptions&) {};
    // Numbers follow the C prefixes: "/pos:0x10,010" gives 16 and 8. In "/pos:4294967295,08" the
    // first value wraps to -1 as an INT32, and the second stops at the 8, which is no octal digit,
    // leaving 0. Text after the second number is ignored unless it starts with a comma, so
    // "10,20;30" passes and "10,20," does not.
    const ParseCase rgCases[] = {
        {L"", TRUE, Box::None, nullptr, none},
        {L"-COMINIT:OFF", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.cominit = FALSE; }},
        {L"/icclv:false /icclv", TRUE, Box::None, nullptr, none},
        {L"/ICCLV:No", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.icclv = FALSE; }},
        {L"/cominit:", FALSE, Box::Option, L"/cominit:", none},
        {L"/cominit:2", FALSE, Box::Option, L"/cominit:2", none},
        {L"/cominitx", FALSE, Box::Option, L"/cominitx", none},
        {L"/cominit:onx", FALSE, Box::Option, L"/cominit:onx", none},
        {L"/cominit::on", FALSE, Box::Option, L"/cominit::on", none},
        {L"\"/cominit: on\"", FALSE, Box::Option, L"/cominit: on", none},
        {L"/comini", FALSE, Box::Option, L"/comini", none},
        {L"--cominit", FALSE, Box::Option, L"--cominit", none},
        {L"/actctx:on", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.actctx = TRUE; }},
        {L"-iccstd:TRUE /manifest:0 /messages:yes /cominit:fAlSe", TRUE, Box::None, nullptr,
         [](CommandLineOptions& o) {
             // The line also has /messages:yes, which needs no entry here because that field is
             // already TRUE by default.
             o.iccstd = TRUE;
             o.manifest = FALSE;
             o.cominit = FALSE;
         }},
        {L"/iccstd:1 /iccstd:off", TRUE, Box::None, nullptr, none},
        {L"/pos:10,20", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.pos = {10, 20}; }},
        {L"/pos:0x10,010", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.pos = {16, 8}; }},
        {L"/POS:0X1f,-0x10", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.pos = {31, -16}; }},
        {L"/pos:-5,7", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.pos = {-5, 7}; }},
        {L"\"/pos: \t10, +20\"", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.pos = {10, 20}; }},
        {L"/pos:4294967295,08", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.pos = {-1, 0}; }},
        {L"/pos:10,20xyz", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.pos = {10, 20}; }},
        {L"/pos:10,20;30", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.pos = {10, 20}; }},
        {L"/pos:10", FALSE, Box::Option, L"/pos:10", none},
        {L"/pos:10;20", FALSE, Box::Option, L"/pos:10;20", none},
        {L"/pos:10,20,30", FALSE, Box::Option, L"/pos:10,20,30", none},
        {L"/pos:10,20,", FALSE, Box::Option, L"/pos:10,20,", none},
        {L"/pos:10,", FALSE, Box::Option, L"/pos:10,", none},
        {L"/pos:10,,20", FALSE, Box::Option, L"/pos:10,,20", none},
        {L"/pos:,5", FALSE, Box::Option, L"/pos:,5", none},
        {L"/pos:", FALSE, Box::Option, L"/pos:", none},
        {L"/pos", FALSE, Box::Option, L"/pos", none},
        {L"/posx:1,2", FALSE, Box::Option, L"/posx:1,2", none},
        {L"/size:300,0", TRUE, Box::None, nullptr, [](CommandLineOptions& o) { o.size = {300, 0}; }},
        {L"/size:1,2 /pos:3,4 /size:5,6", TRUE, Box::None, nullptr,
         [](CommandLineOptions& o) {
             // A repeated option overwrites the earlier one, so size ends as 5,6 and not 1,2,
             // while the pos between them stays.
             o.pos = {3, 4};
             o.size = {5, 6};
         }},
        {L"/?", FALSE, Box::Help, nullptr, none},
        {L"-HELP", FALSE, Box::Help, nullptr, none},
        {L"/?:yes", FALSE, Box::Help, nullptr, none},
        {L"/help:TRUE", FALSE, Box::Help, nullptr, none},
        {L"/help:no", FALSE, Box::Option, L"/help:no", none},
        {L"/?:0", FALSE, Box::Option, L"/?:0", none},
        {L"/?x", FALSE, Box::Option, L"/?x", none},
        {L"/helpme", FALSE, Box::Option, L"/helpme", none},
        {L"/? /bogus", FALSE, Box::Help, nullptr, none},
        {L"/bogus /?", FALSE, Box::Option, L"/bogus", none},
        {L"/messages:off /? /cominit:off", FALSE, Box::Help, nullptr,
         [](CommandLineOptions& o) { o.messages = FALSE; }},
        {L"foo", FALSE, Box::Parameter, L"foo", none},
        {L"cominit", FALSE, Box::Parameter, L"cominit", none},
        {L"\\cominit", FALSE, Box::Parameter, L"\\cominit", none},
        {L"/", FALSE, Box::Option, L"/", none},
        {L"-", FALSE, Box::Option, L"-", none},
        {L"\"\"", FALSE, Box::Parameter, L"", none},
        {L"/icclv:off \"\" /cominit:off", FALSE, Box::Parameter, L"", [](CommandLineOptions& o) { o.icclv = FALSE; }},
        {L"/messages:off /messages:on", TRUE, Box::None, nullptr, none},
        {L"/messages:off /bogus", FALSE, Box::Option, L"/bogus", [](CommandLineOptions& o) { o.messages = FALSE; }},
        {L"/messages:off /messages:bogus", FALSE, Box::Option, L"/messages:bogus",
         [](CommandLineOptions& o) { o.messages = FALSE; }},
        {L"/pos:1,2 /pos:3", FALSE, Box::Option, L"/pos:3", [](CommandLineOptions& o) { o.pos = {1, 2}; }},
        {L"/pos:1,2 foo /size:3,4", FALSE, Box::Parameter, L"foo", [](CommandLineOptions& o) { o.pos = {1, 2}; }},
        // Only A to Z fold: a dotted capital I, a dotless i and a long s are other letters.
        {L"/\u0130cclv", FALSE, Box::Option, L"/\u0130cclv", none},
        {L"/\u0131cclv", FALSE, Box::Option, L"/\u0131cclv", none},
        {L"/me\u017F\u017Fages:off", FALSE, Box::Option, L"/me\u017F\u017Fages:off", none},
        {L"/cominit:\u00D3N", FALSE, Box::Option, L"/cominit:\u00D3N", none},
        {L"\u00C9", FALSE, Box::Parameter, L"\u00C9", none},
    };

    for (const ParseCase& c : rgCases) {
        const std::wstring where = L"arguments: [" + std::wstring(c.pszArgs) + L"]";
        // Without this reset, values set by the previous row would show up in this one.
        Options = CommandLineOptions();
        FakeCommandLine commandLine(c.pszArgs);
        BoxRecorder boxes;
        const BOOL fResult = ParseCommandLine();

        EXPECT_EQ(fResult, c.fResult) << where;
        // A null element becomes an empty string, since a std::wstring cannot be built from a null
        // pointer. Rows that reject an empty argument give L"" themselves.
        ExpectBox(boxes.Boxes(), c.box, c.pszElement ? c.pszElement : L"", where);
        CommandLineOptions expected;
        c.change(expected);
        EXPECT_EQ(Describe(Options), Describe(expected)) << where;
    }
    Options = CommandLineOptions();
}

// Leaves the count unwritten, so a caller has to look at the null result before using it.
LPWSTR* WINAPI FailToSplit(LPCWSTR, int*)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

LPWSTR* WINAPI SplitIntoNothing(LPCWSTR, int* pcArgs)
{
    *pcArgs = 0;
    // Comes from LocalAlloc because callers of CommandLineToArgvW release its result with
    // LocalFree. The block holds one null pointer, so reading the first entry stays within bounds.
    return static_cast<LPWSTR*>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, sizeof(LPWSTR)));
}

TEST(ParseCommandLine, NothingToParseFailsWithoutABox)
{
    for (auto pfnSplit : {FailToSplit, SplitIntoNothing}) {
        Options = CommandLineOptions();
        // This option would turn cominit off if it were applied, so unchanged defaults below show
        // that nothing was parsed.
        FakeCommandLine commandLine(L"/cominit:off");
        // Declared after the fake command line, so it is destroyed first and the replacements are
        // undone in reverse order.
        ScopedSeam<decltype(g_commandLineApi.pfnCommandLineToArgvW)> split(g_commandLineApi.pfnCommandLineToArgvW,
                                                                           pfnSplit);
        BoxRecorder boxes;
        EXPECT_FALSE(ParseCommandLine());
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Describe(Options), Describe(CommandLineOptions()));
    }
}

// The count is the capacity on entry and the number read on return.
TEST(ParseNumberList, CapacityAndCount)
{
    struct Case {
        const wchar_t* pszText;
        UINT cCapacity;
        BOOL fResult;
        std::vector<INT32> values;
    };
    // A trailing comma is accepted while there is room, as in "n:7,", but after a full list it
    // asks for one number too many: "n:1,2,3," fails with capacity 3. With capacity 0, "n:1"
    // succeeds with a count of 0, while the comma in "n:1,2" makes it fail.
    const Case rgCases[] = {
        {L"n:", 3, TRUE, {}},
        {L"n:7", 3, TRUE, {7}},
        {L"n:7,", 3, TRUE, {7}},
        {L"n:1,2,3", 3, TRUE, {1, 2, 3}},
        {L"n:1,2,3 4", 3, TRUE, {1, 2, 3}},
        {L"n:1,2,3,", 3, FALSE, {}},
        {L"n:1,2,3,4", 3, FALSE, {}},
        {L"N:0,-1", 2, TRUE, {0, -1}},
        {L"n:1", 0, TRUE, {}},
        {L"n:1,2", 0, FALSE, {}},
        {L"n:x", 3, FALSE, {}},
        {L"n", 3, FALSE, {}},
        {L"m:1", 3, FALSE, {}},
    };
    for (const Case& c : rgCases) {
        // Four slots are one more than the largest capacity used, so a write just past the end
        // lands on a 99 and is noticed.
        INT32 rgValues[4] = {99, 99, 99, 99};
        UINT cValues = c.cCapacity;
        EXPECT_EQ(ParseNumberList(c.pszText, L"n", rgValues, &cValues), c.fResult) << c.pszText;
        // After a failure neither the count nor the array contents are checked.
        if (!c.fResult)
            continue;
        // Has to stop the test on a mismatch, because the loop below indexes c.values up to
        // cValues.
        ASSERT_EQ(cValues, c.values.size()) << c.pszText;
        for (UINT i = 0; i < cValues; ++i)
            EXPECT_EQ(rgValues[i], c.values[i]) << c.pszText << " " << i;
        for (UINT i = cValues; i < 4; ++i)
            EXPECT_EQ(rgValues[i], 99) << c.pszText << " written beyond the count at " << i;
    }
}

// Out-parameters are written only on success.
TEST(MatchOptions, LeaveTheirOutputAloneOnFailure)
{
    for (const wchar_t* pszText : {L"name:", L"name:maybe", L"namex", L"nam", L""}) {
        // 42 is neither TRUE nor FALSE, so a stray write of either one shows.
        BOOL fValue = 42;
        EXPECT_FALSE(MatchBoolOption(pszText, L"name", &fValue)) << pszText;
        EXPECT_EQ(fValue, 42) << pszText;
    }
    // Several of these are valid number lists of the wrong length: "name:1," yields one number,
    // and a pair needs exactly two. Writing that 1 straight into the pair before the count is
    // known would replace the 42.
    for (const wchar_t* pszText : {L"name:1", L"name:1,2,3", L"name:1,", L"name", L"name:", L"name:,1"}) {
        INT32 pair[2] = {42, 43};
        EXPECT_FALSE(MatchPairOption(pszText, L"name", pair)) << pszText;
        EXPECT_EQ(pair[0], 42) << pszText;
        EXPECT_EQ(pair[1], 43) << pszText;
    }
    // The accepting case, with the name in another case, a negative number and the largest INT32
    // in hexadecimal.
    INT32 pair[2] = {42, 43};
    EXPECT_TRUE(MatchPairOption(L"NAME:-1,0x7FFFFFFF", L"name", pair));
    EXPECT_EQ(pair[0], -1);
    EXPECT_EQ(pair[1], 0x7FFFFFFF);
}

}  // namespace
