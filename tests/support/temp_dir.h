// A directory of the test's own under the temp directory, removed with its files at the end.
#pragma once
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
};

// Writes an uncompressed bottom-up bitmap file of the given size and bit count (24 or 32),
// filled with one colour; returns its path.
std::wstring WriteSolidBitmapFile(const std::wstring& path, int cx, int cy, int cBitsPerPixel, unsigned rgb);
