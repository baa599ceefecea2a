/*
 * Parses the command line into Options and holds the help text. ParseCommandLine walks the
 * arguments; each must begin with - or / and be taken by MatchAnyOption, which tries the boolean
 * table and then the pos and size pairs. The first argument that fails goes to RejectElement,
 * which shows either the help or an error, and the parse ends with FALSE, so a help request also
 * stops start-up. Options accepted before it keep their new values.
 */
#include "app/options.h"

#include <shellapi.h>
#include <cwchar>
#include <cwctype>

#include "app/program.h"
#include "app/report.h"

CommandLineOptions Options;

CommandLineApi g_commandLineApi = {GetCommandLineW, CommandLineToArgvW};

namespace {

// Only the ASCII letters fold; the user's locale must not change what an option means.
WCHAR FoldAscii(WCHAR ch)
{
    return (ch >= L'A' && ch <= L'Z') ? static_cast<WCHAR>(ch - L'A' + L'a') : ch;
}

// TRUE when pszText starts with pszName, ignoring ASCII case; *ppszRest gets what follows.
BOOL StartsWithName(LPCWSTR pszText, LPCWSTR pszName, LPCWSTR* ppszRest)
{
    while (*pszName) {
        if (*pszText == L'\0' || FoldAscii(*pszText) != FoldAscii(*pszName))
            return FALSE;
        ++pszText;
        ++pszName;
    }
    *ppszRest = pszText;
    return TRUE;
}

BOOL EqualsIgnoringCase(LPCWSTR psz1, LPCWSTR psz2)
{
    LPCWSTR pszRest;
    return StartsWithName(psz1, psz2, &pszRest) && *pszRest == L'\0';
}

const LPCWSTR c_rgpszOnWords[] = {L"on", L"true", L"yes", L"1"};
const LPCWSTR c_rgpszOffWords[] = {L"off", L"false", L"no", L"0"};

struct BoolOption {
    LPCWSTR pszName;
    BOOL CommandLineOptions::*pField;
};

const BoolOption c_rgBoolOptions[] = {
    {L"cominit", &CommandLineOptions::cominit},
    {L"icclv", &CommandLineOptions::icclv},
    {L"manifest", &CommandLineOptions::manifest},
    {L"messages", &CommandLineOptions::messages},
    {L"actctx", &CommandLineOptions::actctx},
    {L"iccstd", &CommandLineOptions::iccstd},
};

BOOL MatchAnyOption(LPCWSTR pszOption)
{
    for (const BoolOption& option : c_rgBoolOptions) {
        if (MatchBoolOption(pszOption, option.pszName, &(Options.*option.pField)))
            return TRUE;
    }

    INT32 pair[2];
    if (MatchPairOption(pszOption, L"pos", pair)) {
        Options.pos.x = pair[0];
        Options.pos.y = pair[1];
        return TRUE;
    }
    if (MatchPairOption(pszOption, L"size", pair)) {
        Options.size.cx = pair[0];
        Options.size.cy = pair[1];
        return TRUE;
    }
    return FALSE;
}

// Reports the element that was not accepted; a help request shows the help instead.
void RejectElement(LPCWSTR pszElement)
{
    if (pszElement[0] != L'-' && pszElement[0] != L'/') {
        ReportError(nullptr, L"Invalid command-line parameter: %s", pszElement);
        return;
    }
    // fHelp stays FALSE for "?:off", which matches but asks for no help, so it is reported as an
    // invalid option.
    BOOL fHelp = FALSE;
    if (!MatchBoolOption(pszElement + 1, L"?", &fHelp))
        MatchBoolOption(pszElement + 1, L"help", &fHelp);
    if (fHelp)
        ShowHelp();
    else
        ReportError(nullptr, L"Invalid command-line option: %s", pszElement);
}

}  // namespace

// The name must be followed by the end of the text or a colon. "messages" and "messages:YES" give
// TRUE, "messages:off" gives FALSE, while "messagesoff" and "messages:" are refused and leave
// *pfValue alone.
BOOL MatchBoolOption(LPCWSTR pszText, LPCWSTR pszName, BOOL* pfValue)
{
    LPCWSTR pszRest;
    if (!StartsWithName(pszText, pszName, &pszRest))
        return FALSE;
    if (*pszRest == L'\0') {
        *pfValue = TRUE;
        return TRUE;
    }
    if (*pszRest != L':')
        return FALSE;
    ++pszRest;
    for (LPCWSTR pszWord : c_rgpszOnWords) {
        if (EqualsIgnoringCase(pszRest, pszWord)) {
            *pfValue = TRUE;
            return TRUE;
        }
    }
    for (LPCWSTR pszWord : c_rgpszOffWords) {
        if (EqualsIgnoringCase(pszRest, pszWord)) {
            *pfValue = FALSE;
            return TRUE;
        }
    }
    return FALSE;
}

// On entry *pcValues is the capacity of pValues, on success the count stored. "pos:10,-5" with
// room for two stores 10 and -5 and sets 2; "pos:" succeeds with 0. On failure *pcValues is
// unchanged, though pValues may already hold some numbers.
BOOL ParseNumberList(LPCWSTR pszText, LPCWSTR pszName, INT32* pValues, UINT* pcValues)
{
    LPCWSTR p;
    if (!StartsWithName(pszText, pszName, &p) || *p != L':')
        return FALSE;
    ++p;

    const UINT cCapacity = *pcValues;
    UINT i = 0;
    while (*p != L'\0') {
        WCHAR* pszEnd;
        // Base 0 reads 0x20 as 32 and 010 as 8. A minus sign negates in unsigned arithmetic: -5
        // becomes 0xFFFFFFFB, which the cast to INT32 turns back into -5.
        const unsigned long ulValue = wcstoul(p, &pszEnd, 0);
        // A real 0 moves pszEnd past its digits; 0 without movement means there was no number.
        if (ulValue == 0 && pszEnd == p)
            return FALSE;
        if (i < cCapacity)
            pValues[i++] = static_cast<INT32>(ulValue);
        if (*pszEnd != L',')
            break;
        // A comma after the last free slot announces a number too many, as in 1,2,3 for a pair.
        if (i == cCapacity)
            return FALSE;
        p = pszEnd + 1;
    }
    *pcValues = i;
    return TRUE;
}

// Parses into a local array, so pair changes only when exactly two numbers were found; "size:5"
// gives one and is refused.
BOOL MatchPairOption(LPCWSTR pszText, LPCWSTR pszName, INT32 (&pair)[2])
{
    INT32 values[2];
    UINT cValues = 2;
    if (!ParseNumberList(pszText, pszName, values, &cValues) || cValues != 2)
        return FALSE;
    pair[0] = values[0];
    pair[1] = values[1];
    return TRUE;
}

BOOL ParseCommandLine()
{
    int cArgs = 0;
    LPWSTR* rgpszArgs = g_commandLineApi.pfnCommandLineToArgvW(g_commandLineApi.pfnGetCommandLineW(), &cArgs);
    if (!rgpszArgs)
        return FALSE;
    if (cArgs <= 0) {
        LocalFree(rgpszArgs);
        return FALSE;
    }

    BOOL fResult = TRUE;
    // Element 0 is the program's name.
    for (int i = 1; i < cArgs; ++i) {
        LPCWSTR pszElement = rgpszArgs[i];
        if ((pszElement[0] == L'-' || pszElement[0] == L'/') && MatchAnyOption(pszElement + 1))
            continue;
        fResult = FALSE;
        RejectElement(pszElement);
        break;
    }

    // One block holds the array and its strings, so pszElement is valid only until here.
    LocalFree(rgpszArgs);
    return fResult;
}

void ShowHelp()
{
    g_pfnMessageBoxW(nullptr,
        L"Boolean options - action by default or if <b> is on, true, yes or 1:\n"
        L"\n"
        L" On by default:\n"
        L"\n"
        L"  /cominit:<b>  \t do COM initialisation\n"
        L"  /icclv:<b>    \t call InitCommonControlsEx for List-View control\n"
        L"  /manifest:<b> \t use application manifest for new COMCTL32\n"
        L"  /messages:<b> \t use window messages even if IListView supported\n"
        L"\n"
        L" Off by default:\n"
        L"\n"
        L"  /iccstd:<b>   \t call InitCommonControlsEx for standard controls\n"
        L"\n"
        L"Numerical options - <x> and <y> are decimal integers:\n"
        L"\n"
        L"  /pos:<x>,<y>  \t position of List-View in main window\n"
        L"  /size:<x>,<y> \t size of List-View control",
        g_szTitle, MB_OK);
}
