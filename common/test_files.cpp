/*
 * Gives tests a temporary folder of their own and bitmap files to put in it. TestFolder creates
 * the folder and removes it with its contents when destroyed; Write stores bytes there through
 * WriteFileBytes. BitmapFileBytes builds a whole uncompressed bitmap file in memory, which can be
 * passed to Write.
 */
#include "common/test_files.h"

#include <cstring>

TestFolder::TestFolder()
{
    WCHAR szTemp[MAX_PATH] = {};
    if (!GetTempPathW(MAX_PATH, szTemp))
        return;
    static unsigned s_nSerial = 0;
    // The process id separates test programs running together, and the serial separates folders
    // within one process.
    const std::wstring path = std::wstring(szTemp) + L"tarnwell-test-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(++s_nSerial);
    // A folder already there under this name is taken over. On any other failure m_path stays
    // empty, and the destructor then removes nothing.
    if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        m_path = path;
}

namespace {

void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            // Following these two entries would lead back into this folder or out to its parent.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(hFind, &data));
        // Closed before the removal below, since an open search can keep the folder in use. The
        // children go first because RemoveDirectoryW takes only an empty folder.
        FindClose(hFind);
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace

TestFolder::~TestFolder()
{
    if (!m_path.empty())
        RemoveTree(m_path);
}

std::wstring TestFolder::Write(const std::wstring& name, const std::vector<BYTE>& bytes) const
{
    const std::wstring path = File(name);
    // An empty path tells the caller that the write failed.
    return WriteFileBytes(path, bytes) ? path : std::wstring();
}

bool WriteFileBytes(const std::wstring& path, const std::vector<BYTE>& bytes)
{
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD cbWritten = 0;
    // No bytes still gives a file, of length zero, and CREATE_ALWAYS has emptied an older one. A
    // short write counts as failure.
    const bool fOk = bytes.empty() ||
                     (WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &cbWritten, nullptr) &&
                      cbWritten == bytes.size());
    CloseHandle(hFile);
    return fOk;
}

std::vector<BYTE> BitmapFileBytes(int cx, int cy, int cBitsPerPixel, const std::function<COLORREF(int, int)>& pixel)
{
    const int cColors = cBitsPerPixel <= 8 ? 1 << cBitsPerPixel : 0;
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits give (72 + 31) / 32 = 3, times
    // 4 = 12 bytes, 9 of them pixels.
    const int cbRow = ((cx * cBitsPerPixel + 31) / 32) * 4;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    const DWORD cbHeaders = sizeof(file) + sizeof(info) + cColors * sizeof(RGBQUAD);
    file.bfType = 0x4D42;
    file.bfOffBits = cbHeaders;
    file.bfSize = cbHeaders + cbRow * cy;
    info.biSize = sizeof(info);
    info.biWidth = cx;
    info.biHeight = cy;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(cBitsPerPixel);
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(cbRow * cy);

    // Zero-filled, so row padding, and the fourth byte of a 32-bit pixel, need no writing.
    std::vector<BYTE> bytes(file.bfSize, 0);
    memcpy(bytes.data(), &file, sizeof(file));
    memcpy(bytes.data() + sizeof(file), &info, sizeof(info));
    RGBQUAD* pPalette = reinterpret_cast<RGBQUAD*>(bytes.data() + sizeof(file) + sizeof(info));
    for (int i = 0; i < cColors; ++i) {
        // An even grey ramp from 0 to 255: 16 colours step by 17, and 2 colours are black and
        // white.
        const BYTE b = static_cast<BYTE>(cColors > 1 ? i * 255 / (cColors - 1) : 0);
        pPalette[i] = {b, b, b, 0};
    }
    // With a palette, or without a pixel function, the image is a repeatable pattern that depends
    // only on the byte's position in the file; pixel is not called.
    if (cColors || !pixel) {
        for (size_t i = cbHeaders; i < bytes.size(); ++i)
            bytes[i] = static_cast<BYTE>(i * 37);
        return bytes;
    }
    const int cbPixel = cBitsPerPixel / 8;
    for (int y = 0; y < cy; ++y) {
        // A positive biHeight means the bottom row comes first, so y = 0 goes last. For a 1 by 2
        // image at 24 bits, the headers take 54 bytes and a row 4, which puts y = 0 at byte 58.
        BYTE* pRow = bytes.data() + cbHeaders + static_cast<size_t>(cy - 1 - y) * cbRow;
        for (int x = 0; x < cx; ++x) {
            const COLORREF clr = pixel(x, y);
            BYTE* p = pRow + x * cbPixel;
            // The file stores blue first, while a COLORREF has red in its low byte.
            p[0] = GetBValue(clr);
            p[1] = GetGValue(clr);
            p[2] = GetRValue(clr);
        }
    }
    return bytes;
}

std::vector<BYTE> SolidBitmapFileBytes(int cx, int cy, int cBitsPerPixel, COLORREF clr)
{
    return BitmapFileBytes(cx, cy, cBitsPerPixel, [clr](int, int) { return clr; });
}
