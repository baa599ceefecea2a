// A written page read back whole, for the tests to look into.
#pragma once
#include <cstdio>
#include <string>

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
