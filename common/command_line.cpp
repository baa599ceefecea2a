/*
 * Builds command lines and takes them apart again. BuildCommandLine passes the program and every
 * argument through QuoteArgument and joins them with single spaces, and SplitCommandLine lets the
 * platform undo that. ExpectedHelpText is independent of both.
 */
#include "common/command_line.h"

std::wstring QuoteArgument(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    // Backslashes count only before a quote: those are doubled, and the quote escaped.
    std::wstring result = L"\"";
    size_t cBackslashes = 0;
    for (wchar_t ch : arg) {
        if (ch == L'\\') {
            ++cBackslashes;
            continue;
        }
        // In a\"b one backslash is pending at the quote, so 1 * 2 + 1 = 3 are written, giving
        // a\\\"b: two stand for the backslash and the third escapes the quote.
        if (ch == L'"')
            result.append(cBackslashes * 2 + 1, L'\\');
        else
            result.append(cBackslashes, L'\\');
        cBackslashes = 0;
        result += ch;
    }
    // Backslashes at the end stand before the closing quote and are doubled, or the last would
    // escape it.
    result.append(cBackslashes * 2, L'\\');
    result += L'"';
    return result;
}

std::wstring BuildCommandLine(const std::wstring& exe, const std::vector<std::wstring>& args)
{
    std::wstring line = QuoteArgument(exe);
    for (const std::wstring& arg : args)
        line += L" " + QuoteArgument(arg);
    return line;
}

std::vector<std::wstring> SplitCommandLine(LPCWSTR pszCommandLine)
{
    std::vector<std::wstring> args;
    int cArgs = 0;
    LPWSTR* ppszArgs = CommandLineToArgvW(pszCommandLine, &cArgs);
    if (!ppszArgs)
        return args;
    for (int i = 0; i < cArgs; ++i)
        args.push_back(ppszArgs[i]);
    // The array and its strings are one block, freed once after the copying.
    LocalFree(ppszArgs);
    return args;
}

std::wstring ExpectedHelpText()
{
    static const wchar_t* const c_rgpszLines[] = {
        L"Boolean options - action by default or if <b> is on, true, yes or 1:",
        L"",
        L" On by default:",
        L"",
        L"  /cominit:<b>  \t do COM initialisation",
        L"  /icclv:<b>    \t call InitCommonControlsEx for List-View control",
        L"  /manifest:<b> \t use application manifest for new COMCTL32",
        L"  /messages:<b> \t use window messages even if IListView supported",
        L"",
        L" Off by default:",
        L"",
        L"  /iccstd:<b>   \t call InitCommonControlsEx for standard controls",
        L"",
        L"Numerical options - <x> and <y> are decimal integers:",
        L"",
        L"  /pos:<x>,<y>  \t position of List-View in main window",
        L"  /size:<x>,<y> \t size of List-View control",
    };
    std::wstring text;
    for (size_t i = 0; i < ARRAYSIZE(c_rgpszLines); ++i) {
        // Newlines go between lines only, so the text does not end with one.
        if (i > 0)
            text += L"\n";
        text += c_rgpszLines[i];
    }
    return text;
}
