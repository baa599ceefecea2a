/*
 * Converts between wide strings and UTF-8 in two calls, the first to size the result and the
 * second to fill it, and shortens UTF-8 text at a character boundary.
 */
#include "common/text.h"

#include <windows.h>

std::wstring Widen(const std::string& text)
{
    // The conversion call fails on a length of zero, so empty text is answered here.
    if (text.empty())
        return std::wstring();
    const int cch = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(cch), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], cch);
    return result;
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int cb = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
    std::string result(static_cast<size_t>(cb), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], cb, nullptr,
                        nullptr);
    return result;
}

std::string Utf8Start(const std::string& text, size_t cbMax)
{
    if (text.size() <= cbMax)
        return text;
    size_t cb = cbMax;
    // Continuation bytes look like 10xxxxxx: with a three-byte character at bytes 4 to 6, a cbMax
    // of 5 steps back to 4.
    while (cb > 0 && (static_cast<unsigned char>(text[cb]) & 0xC0) == 0x80)
        --cb;
    return text.substr(0, cb);
}
