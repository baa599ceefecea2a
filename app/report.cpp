/*
 * Formats messages and shows them in a box under the program's title. The Report functions pick an
 * icon and pass their arguments to ReportMessageV, which formats into a stack buffer, measures the
 * full length and turns to the heap only for long texts. The box call goes through
 * g_pfnMessageBoxW.
 */
#include "app/report.h"

#include <cstdio>
#include <new>

#include "app/program.h"

int (WINAPI *g_pfnMessageBoxW)(HWND, LPCWSTR, LPCWSTR, UINT) = MessageBoxW;

namespace {

constexpr int c_cchFixed = 256;

// The Microsoft formatters keep %s as a wide string; the C99 swprintf of mingw's C++ mode
// would read it as a narrow one.
int FormattedLength(LPCWSTR pszFormat, va_list args)
{
    // Formatting uses up a va_list, and ReportMessageV passes the same one up to three times, so
    // each helper works on a copy.
    va_list copy;
    va_copy(copy, args);
    int cch = _vscwprintf(pszFormat, copy);
    va_end(copy);
    return cch;
}

void FormatInto(WCHAR* pszBuffer, size_t cchBuffer, LPCWSTR pszFormat, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    _vsnwprintf(pszBuffer, cchBuffer, pszFormat, copy);
    va_end(copy);
    // _vsnwprintf writes no terminator when the text fills or exceeds the buffer.
    pszBuffer[cchBuffer - 1] = L'\0';
}

}  // namespace

void ReportMessageV(HWND hwndOwner, UINT uStyle, LPCWSTR pszFormat, va_list args)
{
    WCHAR szFixed[c_cchFixed];
    FormatInto(szFixed, c_cchFixed, pszFormat, args);
    const int cch = FormattedLength(pszFormat, args);
    // Negative is a formatting failure and 0 an empty text; neither shows a box.
    if (cch <= 0)
        return;

    LPCWSTR pszText = szFixed;
    WCHAR* pszLarge = nullptr;
    // A text of 254 characters stays in the fixed buffer; from 255 on the heap is tried.
    if (cch + 1 >= c_cchFixed) {
        // Long texts (a long path or URL) are shown whole; without memory, cut to the fixed buffer.
        pszLarge = new (std::nothrow) WCHAR[cch + 1];
        if (pszLarge) {
            FormatInto(pszLarge, cch + 1, pszFormat, args);
            pszText = pszLarge;
        }
    }

    g_pfnMessageBoxW(hwndOwner, pszText, g_szTitle, uStyle);
    delete[] pszLarge;
}

void ReportInfo(HWND hwndOwner, LPCWSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    ReportMessageV(hwndOwner, MB_OK | MB_ICONINFORMATION, pszFormat, args);
    va_end(args);
}

void ReportWarning(HWND hwndOwner, LPCWSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    ReportMessageV(hwndOwner, MB_OK | MB_ICONWARNING, pszFormat, args);
    va_end(args);
}

void ReportError(HWND hwndOwner, LPCWSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    ReportMessageV(hwndOwner, MB_OK | MB_ICONERROR, pszFormat, args);
    va_end(args);
}

void ReportOutOfMemory(HWND hwndOwner)
{
    ReportError(hwndOwner, L"Insufficient memory");
}

void ReportColour(HWND hwndOwner, LPCWSTR pszName, COLORREF clr)
{
    // The two special values must be tested first: split into channels, CLR_NONE would read as
    // 255,255,255 and CLR_DEFAULT as 0,0,0.
    if (clr == CLR_NONE)
        ReportInfo(hwndOwner, L"No %s colour", pszName);
    else if (clr == CLR_DEFAULT)
        ReportInfo(hwndOwner, L"Default %s colour", pszName);
    else
        ReportInfo(hwndOwner, L"%s colour is %d,%d,%d", pszName,
                   static_cast<int>(GetRValue(clr)), static_cast<int>(GetGValue(clr)),
                   static_cast<int>(GetBValue(clr)));
}
