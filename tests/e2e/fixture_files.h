// Files the end-to-end cases hand to the program, written at run time into a folder of the
// driver's own under the temp directory, and removed with it.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

class FixtureFolder {
public:
    FixtureFolder();
    ~FixtureFolder();
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    // The folder's Windows path, without a trailing backslash.
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
};

bool WriteBytes(const std::wstring& path, const std::string& bytes);

// An uncompressed bottom-up 24-bit bitmap file of one colour.
std::string SolidBitmapBytes(int cx, int cy, COLORREF clr);

// Offsets of the fields a case may spoil, in the bytes SolidBitmapBytes gives.
constexpr size_t c_ibBfType = 0;
constexpr size_t c_ibBiSize = sizeof(BITMAPFILEHEADER);
constexpr size_t c_ibBiWidth = c_ibBiSize + 4;
constexpr size_t c_ibBiHeight = c_ibBiSize + 8;
constexpr size_t c_ibBiBitCount = c_ibBiSize + 14;
constexpr size_t c_cbHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);

void PutWord(std::string* pBytes, size_t ib, WORD w);
void PutDword(std::string* pBytes, size_t ib, DWORD dw);

}  // namespace e2e
