// What the tour's tests look into: a written page read back whole, and whether a file is there.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>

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
