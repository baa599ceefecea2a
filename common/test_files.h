// Files the tests hand to the program: a folder of the test's own and bitmap files made at run
// time. Shared by the unit tests, the end-to-end driver and the feature tour.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A folder under the temp directory, removed with everything in it (subfolders too).
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    // The folder's Windows path, without a trailing backslash.
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }
    // Writes the bytes into the named file; returns its path (empty when it could not be written).
    std::wstring Write(const std::wstring& name, const std::vector<BYTE>& bytes) const;

private:
    std::wstring m_path;
};

bool WriteFileBytes(const std::wstring& path, const std::vector<BYTE>& bytes);

// An uncompressed bottom-up bitmap file. Up to 8 bits per pixel: a grey palette and a fixed
// pattern of pixel values. At 24 and 32 bits: each pixel the colour that pixel(x, y) gives,
// with y counted from the top; a fixed pattern without it.
std::vector<BYTE> BitmapFileBytes(int cx, int cy, int cBitsPerPixel,
                                  const std::function<COLORREF(int x, int y)>& pixel = nullptr);
std::vector<BYTE> SolidBitmapFileBytes(int cx, int cy, int cBitsPerPixel, COLORREF clr);

// Offsets of the header fields a test may spoil.
constexpr size_t c_ibBfType = 0;
constexpr size_t c_ibBiSize = sizeof(BITMAPFILEHEADER);
constexpr size_t c_ibBiWidth = c_ibBiSize + 4;
constexpr size_t c_ibBiHeight = c_ibBiSize + 8;
constexpr size_t c_ibBiBitCount = c_ibBiSize + 14;
constexpr size_t c_cbBitmapHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
