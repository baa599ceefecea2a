// What the tour's tests look into and hand over: a written page read back whole (and as its
// texts read, numbers unwrapped), whether a file is there, and a text as the bytes of a file.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

inline bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string ReadText(const std::wstring& path)
{
    std::string text;
    if (FILE* pFile = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        size_t cb;
        while ((cb = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
            text.append(buffer, cb);
        std::fclose(pFile);
    }
    return text;
}

// How often what stands in text.
inline size_t Count(const std::string& text, const std::string& what)
{
    size_t c = 0;
    for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1))
        ++c;
    return c;
}

inline std::vector<BYTE> Bytes(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

// The page without the spans that keep its numbers on one line, as its texts read.
inline std::string WithoutNumberRuns(std::string html)
{
    const std::string open = "<span class=\"num\">";
    for (size_t i = html.find(open); i != std::string::npos; i = html.find(open, i)) {
        html.erase(i, open.size());
        html.erase(html.find("</span>", i), 7);
    }
    return html;
}
