// Random command lines built from the grammar's pieces. Each element is made together with
// what it must do (accepted with an effect, rejected with a box, or help), so the expectation
// comes from how the element was built, not from parsing it again.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/options.h"
#include "support/box_recorder.h"

#include "command_line_support.h"

namespace {

enum class Verdict { Accept, RejectParameter, RejectOption, Help };

struct Element {
    std::wstring text;
    Verdict verdict = Verdict::Accept;
    BOOL CommandLineOptions::*pBool = nullptr;  // what an accepted element sets
    BOOL fValue = FALSE;
    int iPair = -1;  // 0 pos, 1 size
    INT32 first = 0;
    INT32 second = 0;
};

const wchar_t* const c_rgpszBoolNames[] = {L"cominit", L"icclv", L"manifest", L"messages", L"actctx", L"iccstd"};
BOOL CommandLineOptions::*const c_rgpBoolFields[] = {
    &CommandLineOptions::cominit, &CommandLineOptions::icclv,  &CommandLineOptions::manifest,
    &CommandLineOptions::messages, &CommandLineOptions::actctx, &CommandLineOptions::iccstd,
};
const wchar_t* const c_rgpszPairNames[] = {L"pos", L"size"};
const wchar_t* const c_rgpszOnWords[] = {L"on", L"true", L"yes", L"1"};
const wchar_t* const c_rgpszOffWords[] = {L"off", L"false", L"no", L"0"};

// Folding that the test trusts: ASCII only.
std::wstring Lower(const std::wstring& text)
{
    std::wstring lower = text;
    for (wchar_t& ch : lower) {
        if (ch >= L'A' && ch <= L'Z')
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
    }
    return lower;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsValueWord(const std::wstring& word)
{
    const std::wstring lower = Lower(word);
    for (const wchar_t* psz : c_rgpszOnWords)
        if (lower == psz)
            return true;
    for (const wchar_t* psz : c_rgpszOffWords)
        if (lower == psz)
            return true;
    return false;
}

std::wstring Digits(uint64_t value, unsigned base, const wchar_t* pszDigits)
{
    std::wstring digits;
    do {
        digits.insert(digits.begin(), pszDigits[value % base]);
        value /= base;
    } while (value);
    return digits;
}

class Generator {
public:
    explicit Generator(uint32_t seed) : m_random(seed) {}

    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) { return items[Below(N)]; }

    std::wstring Prefix() { return Chance(50) ? L"/" : L"-"; }

    std::wstring RandomCase(const std::wstring& text)
    {
        std::wstring result = text;
        for (wchar_t& ch : result) {
            if (ch >= L'a' && ch <= L'z' && Chance(40))
                ch = static_cast<wchar_t>(ch - L'a' + L'A');
        }
        return result;
    }

    // Letters, digits, punctuation and a few non-ASCII letters that must not fold.
    std::wstring Garbage(size_t cchMax)
    {
        static const wchar_t c_szAlphabet[] = L"onftrueyslaxz10:;,.=+- \u00C9\u00E9\u0130\u0131\u017F\u212A\"\\";
        std::wstring text;
        const size_t cch = Below(cchMax + 1);
        for (size_t i = 0; i < cch; ++i)
            text += c_szAlphabet[Below(ARRAYSIZE(c_szAlphabet) - 1)];
        return text;
    }

    // A number as wcstoul reads it with base 0, and its 32-bit value.
    std::wstring Number(INT32* pValue)
    {
        std::wstring text;
        for (size_t i = Below(4); i > 0 && Chance(30); --i)
            text += Chance(50) ? L" " : L"\t";
        const size_t iSign = Below(4);  // mostly none
        if (iSign == 1)
            text += L"+";
        else if (iSign == 2)
            text += L"-";

        uint64_t magnitude;
        switch (Below(4)) {
        case 0: magnitude = Below(10); break;
        case 1: magnitude = Below(100000); break;
        default: magnitude = m_random(); break;
        }
        // Above the range wcstoul gives ULONG_MAX; only unsigned here, where that is certain.
        const bool fOverflow = iSign != 2 && Chance(3);

        if (fOverflow) {
            text += std::to_wstring(4294967296ull + Below(1000000000)) + std::wstring(Below(3), L'9');
            *pValue = -1;
            return text;
        }
        switch (Below(3)) {
        case 0:
            text += std::to_wstring(magnitude);
            break;
        case 1: {
            text += Chance(50) ? L"0x" : L"0X";
            text += std::wstring(Below(3), L'0');
            text += Digits(magnitude, 16, Chance(50) ? L"0123456789abcdef" : L"0123456789ABCDEF");
            break;
        }
        default: {
            text += L"0";
            text += std::wstring(Below(3), L'0');
            text += Digits(magnitude, 8, L"01234567");
            break;
        }
        }
        const uint32_t value = static_cast<uint32_t>(iSign == 2 ? 0 - magnitude : magnitude);
        *pValue = static_cast<INT32>(value);
        return text;
    }

    // Text after the second number that no base reads as a digit and that is no comma.
    std::wstring Trailer()
    {
        static const wchar_t* const c_rgpszTrailers[] = {L"", L"", L";9", L"zz", L" q", L"\u00C9", L")", L"_1", L".5"};
        return Pick(c_rgpszTrailers);
    }

    // Text after a colon or comma that wcstoul cannot read.
    std::wstring Unreadable()
    {
        static const wchar_t* const c_rgpszTexts[] = {L"zz", L";", L"\u00C9", L"q1", L"+", L"-", L" ", L"+-1", L"- 1"};
        return Pick(c_rgpszTexts);
    }

    Element Make();
    Element Long();

private:
    std::mt19937 m_random;
};

Element Generator::Make()
{
    Element e;
    switch (Below(14)) {
    case 0:
    case 1: {  // a boolean option, bare or with a value word
        const size_t i = Below(ARRAYSIZE(c_rgpszBoolNames));
        e.text = Prefix() + RandomCase(c_rgpszBoolNames[i]);
        e.pBool = c_rgpBoolFields[i];
        e.fValue = TRUE;
        if (Chance(70)) {
            e.fValue = Chance(50);
            e.text += L":" + RandomCase(e.fValue ? Pick(c_rgpszOnWords) : Pick(c_rgpszOffWords));
        }
        return e;
    }
    case 2: {  // a boolean option with a bad value word (empty included)
        std::wstring value;
        do
            value = Garbage(6);
        while (IsValueWord(value));
        e.text = Prefix() + RandomCase(Pick(c_rgpszBoolNames)) + L":" + value;
        e.verdict = Verdict::RejectOption;
        return e;
    }
    case 3: {  // a boolean name with more after it than a colon
        std::wstring tail;
        do
            tail = Garbage(5);
        while (tail.empty() || tail[0] == L':');
        e.text = Prefix() + RandomCase(Pick(c_rgpszBoolNames)) + tail;
        e.verdict = Verdict::RejectOption;
        return e;
    }
    case 4: {  // a name with one letter swapped for a non-ASCII one that folds to it elsewhere
        std::wstring name = Pick(c_rgpszBoolNames);
        static const wchar_t c_rgchLookalikes[] = {L'\u0130', L'\u0131', L'\u017F', L'\u00C9', L'\uFF41'};
        name[Below(name.size())] = Pick(c_rgchLookalikes);
        e.text = Prefix() + RandomCase(name) + (Chance(50) ? L"" : L":on");
        e.verdict = Verdict::RejectOption;
        return e;
    }
    case 5:
    case 6: {  // a well-formed pair
        e.iPair = static_cast<int>(Below(2));
        e.text = Prefix() + RandomCase(c_rgpszPairNames[e.iPair]) + L":" + Number(&e.first) + L"," +
                 Number(&e.second) + Trailer();
        return e;
    }
    case 7: {  // a malformed pair
        INT32 unused;
        std::wstring list;
        switch (Below(9)) {
        case 0: break;
        case 1: list = L":"; break;
        case 2: list = L":" + Number(&unused); break;
        case 3: list = L":" + Number(&unused) + L";" + Number(&unused); break;
        case 4: list = L":" + Number(&unused) + L"," + Number(&unused) + L"," + (Chance(50) ? Number(&unused) : L""); break;
        case 5: list = L":" + Number(&unused) + L",," + Number(&unused); break;
        case 6: list = L":," + Number(&unused); break;
        case 7: list = L":" + Unreadable() + (Chance(50) ? L"," + Number(&unused) : L""); break;
        default: list = L":" + Number(&unused) + L"," + Unreadable(); break;
        }
        e.text = Prefix() + RandomCase(Pick(c_rgpszPairNames)) + (Chance(10) ? L"x" : L"") + list;
        e.verdict = Verdict::RejectOption;
        return e;
    }
    case 8: {  // a name that is no option
        std::wstring name;
        for (;;) {
            name = Garbage(10);
            const std::wstring lower = Lower(name);
            bool fClash = StartsWith(lower, L"?") || StartsWith(lower, L"help");
            for (const wchar_t* psz : c_rgpszBoolNames)
                fClash = fClash || StartsWith(lower, psz);
            for (const wchar_t* psz : c_rgpszPairNames)
                fClash = fClash || StartsWith(lower, psz);
            if (!fClash)
                break;
        }
        e.text = Prefix() + name;
        e.verdict = Verdict::RejectOption;
        return e;
    }
    case 9: {  // help, which an off word or a bad word turns into an error
        e.text = Prefix() + (Chance(50) ? std::wstring(L"?") : RandomCase(L"help"));
        e.verdict = Verdict::Help;
        switch (Below(4)) {
        case 0: e.text += L":" + RandomCase(Pick(c_rgpszOnWords)); break;
        case 1:
            e.text += L":" + RandomCase(Pick(c_rgpszOffWords));
            e.verdict = Verdict::RejectOption;
            break;
        case 2:
            e.text += Chance(50) ? L"x" : L":maybe";
            e.verdict = Verdict::RejectOption;
            break;
        default: break;
        }
        return e;
    }
    case 10: {  // no prefix
        do
            e.text = Chance(20) ? std::wstring() : Garbage(8);
        while (!e.text.empty() && (e.text[0] == L'-' || e.text[0] == L'/'));
        if (Chance(30))
            e.text += RandomCase(Pick(c_rgpszBoolNames));
        e.verdict = Verdict::RejectParameter;
        return e;
    }
    case 11:
        return Long();
    default: {  // a valid boolean option once more, so that lines run longer before they stop
        const size_t i = Below(ARRAYSIZE(c_rgpszBoolNames));
        e.fValue = Chance(50);
        e.text = Prefix() + c_rgpszBoolNames[i] + L":" + (e.fValue ? L"1" : L"0");
        e.pBool = c_rgpBoolFields[i];
        return e;
    }
    }
}

// Elements far longer than the box formatter's fixed buffer.
Element Generator::Long()
{
    Element e;
    const size_t cch = 5000 + Below(3000);
    switch (Below(6)) {
    case 0:
        e.text = Prefix() + Pick(c_rgpszBoolNames) + L":" + std::wstring(cch, L'o');
        e.verdict = Verdict::RejectOption;
        break;
    case 1:
        e.text = Prefix() + std::wstring(cch, L'q');
        e.verdict = Verdict::RejectOption;
        break;
    case 2:
        e.text = std::wstring(cch, L'\u00C9');
        e.verdict = Verdict::RejectParameter;
        break;
    case 3:  // white space before a number is skipped, however much there is
        e.text = Prefix() + L"pos:" + std::wstring(cch, L' ') + L"1,2";
        e.iPair = 0;
        e.first = 1;
        e.second = 2;
        break;
    case 4:  // and so are leading zeros of an octal number
        e.text = Prefix() + L"size:" + std::wstring(cch, L'0') + L"17,5";
        e.iPair = 1;
        e.first = 15;
        e.second = 5;
        break;
    default:
        e.text = Prefix() + L"size:1,2" + std::wstring(cch, L'z');
        e.iPair = 1;
        e.first = 1;
        e.second = 2;
        break;
    }
    return e;
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t ch : text.substr(0, 200))
        narrow += (ch >= 0x20 && ch < 0x7F) ? static_cast<char>(ch) : '?';
    return text.size() > 200 ? narrow + "..." : narrow;
}

TEST(ParseCommandLineRandom, AgreesWithTheGrammar)
{
    Generator random(20261222);
    const int c_cLines = 10000;
    int cAccepted = 0, cHelp = 0, cRejected = 0;
    for (int iLine = 0; iLine < c_cLines; ++iLine) {
        std::vector<Element> elements(1 + random.Below(6));
        for (Element& e : elements)
            e = random.Make();

        std::wstring args;
        for (const Element& e : elements)
            args += (args.empty() ? L"" : L" ") + QuoteArgument(e.text);

        // What should happen: elements apply in order up to the first one not accepted.
        CommandLineOptions expected;
        const Element* pStop = nullptr;
        for (const Element& e : elements) {
            if (e.verdict != Verdict::Accept) {
                pStop = &e;
                break;
            }
            if (e.pBool)
                expected.*e.pBool = e.fValue;
            else if (e.iPair == 0)
                expected.pos = {e.first, e.second};
            else
                expected.size = {e.first, e.second};
        }

        Options = CommandLineOptions();
        FakeCommandLine commandLine(args);
        const std::string where = "line " + std::to_string(iLine) + ": " + Narrow(args);

        // The quoting above is the test's own: check that the split gives the elements back.
        const std::vector<std::wstring> split = SplitCommandLine(g_commandLineApi.pfnGetCommandLineW());
        ASSERT_EQ(split.size(), elements.size() + 1) << where;
        for (size_t i = 0; i < elements.size(); ++i)
            ASSERT_EQ(split[i + 1], elements[i].text) << where;

        BoxRecorder boxes;
        const BOOL fResult = ParseCommandLine();

        EXPECT_EQ(fResult, pStop == nullptr) << where;
        EXPECT_EQ(Describe(Options), Describe(expected)) << where;
        if (!pStop) {
            EXPECT_TRUE(boxes.Boxes().empty()) << where;
            ++cAccepted;
            continue;
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u) << where;
        const RecordedBox& box = boxes.Boxes()[0];
        EXPECT_EQ(box.hwndOwner, nullptr) << where;
        EXPECT_EQ(box.caption, L"Tarnwell") << where;
        if (pStop->verdict == Verdict::Help) {
            EXPECT_EQ(box.uStyle, static_cast<UINT>(MB_OK)) << where;
            EXPECT_EQ(box.text, ExpectedHelpText()) << where;
            ++cHelp;
        } else {
            EXPECT_EQ(box.uStyle, static_cast<UINT>(MB_OK | MB_ICONERROR)) << where;
            const std::wstring expectedText =
                (pStop->verdict == Verdict::RejectParameter ? L"Invalid command-line parameter: "
                                                            : L"Invalid command-line option: ") +
                pStop->text;
            EXPECT_EQ(box.text, expectedText) << where;
            ++cRejected;
        }
        if (HasFailure())
            break;
    }
    Options = CommandLineOptions();
    if (HasFailure())
        return;
    // A generator that drifted into one outcome would test little.
    EXPECT_GT(cAccepted, c_cLines / 10);
    EXPECT_GT(cHelp, c_cLines / 50);
    EXPECT_GT(cRejected, c_cLines / 3);
}

}  // namespace
