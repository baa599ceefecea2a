/*
 * Adapts the shared byte-vector file helpers to std::string, so that cases can overwrite header
 * fields by offset.
 */
#include "driver/fixture_files.h"

#include <cstring>
#include <vector>

namespace e2e {

bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    return WriteFileBytes(path, std::vector<BYTE>(bytes.begin(), bytes.end()));
}

std::string SolidBitmapBytes(int cx, int cy, COLORREF clr)
{
    const std::vector<BYTE> bytes = SolidBitmapFileBytes(cx, cy, 24, clr);
    return std::string(bytes.begin(), bytes.end());
}

// Writes in the machine's byte order; ib + 2 must not pass the string's end.
void PutWord(std::string* pBytes, size_t ib, WORD w)
{
    std::memcpy(&(*pBytes)[ib], &w, sizeof(w));
}

void PutDword(std::string* pBytes, size_t ib, DWORD dw)
{
    std::memcpy(&(*pBytes)[ib], &dw, sizeof(dw));
}

}  // namespace e2e
