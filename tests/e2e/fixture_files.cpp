/*
 * Creates a uniquely named temp folder whose lifetime is that of its object, and builds bitmap
 * files in memory for writing to disk. A bitmap starts as a string of bytes, may have header
 * fields overwritten in place, and is then saved whole, so any patching has to come before the
 * write. Failures show as an empty folder path or a false return, not as exceptions.
 */
#include "e2e/fixture_files.h"

#include <cstring>

namespace e2e {

namespace {

// Removes a folder with everything below it; the cases make subfolders for long paths.
void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(hFind, &data));
        // The search handle must be closed first, since an open one can keep the folder from being
        // removed.
        FindClose(hFind);
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace

FixtureFolder::FixtureFolder()
{
    WCHAR szTemp[MAX_PATH];
    const DWORD cch = GetTempPathW(MAX_PATH, szTemp);
    // A result of MAX_PATH or more is the size needed, with no usable path in the buffer.
    if (cch == 0 || cch >= MAX_PATH)
        return;
    std::wstring path = szTemp;
    if (!path.empty() && path.back() == L'\\')
        path.pop_back();
    path += L"\\tarnwell-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    // The path is kept only once the folder is created, so the destructor cannot delete one that
    // already existed.
    if (CreateDirectoryW(path.c_str(), nullptr))
        m_path = path;
}

FixtureFolder::~FixtureFolder()
{
    if (!m_path.empty())
        RemoveTree(m_path);
}

bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD cb = 0;
    // Empty input succeeds with a zero-length file; a short write counts as failure.
    const bool fWritten =
        bytes.empty() || (WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &cb, nullptr) &&
                          cb == bytes.size());
    CloseHandle(hFile);
    return fWritten;
}

void PutWord(std::string* pBytes, size_t ib, WORD w)
{
    // No bounds check: ib + 2 must not exceed the string's size.
    std::memcpy(&(*pBytes)[ib], &w, sizeof(w));
}

void PutDword(std::string* pBytes, size_t ib, DWORD dw)
{
    std::memcpy(&(*pBytes)[ib], &dw, sizeof(dw));
}

std::string SolidBitmapBytes(int cx, int cy, COLORREF clr)
{
    // Rows are padded to four bytes: 5 pixels take 15, rounded up to 16.
    const DWORD cbRow = (static_cast<DWORD>(cx) * 3 + 3) & ~3u;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = cx;
    header.biHeight = cy;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = cbRow * static_cast<DWORD>(cy);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = c_cbHeaders;
    file.bfSize = file.bfOffBits + header.biSizeImage;

    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&header), sizeof(header));
    std::string row(cbRow, '\0');
    for (int x = 0; x < cx; ++x) {
        // Pixels are stored blue, green, red.
        row[x * 3] = static_cast<char>(GetBValue(clr));
        row[x * 3 + 1] = static_cast<char>(GetGValue(clr));
        row[x * 3 + 2] = static_cast<char>(GetRValue(clr));
    }
    for (int y = 0; y < cy; ++y)
        bytes += row;
    return bytes;
}

}  // namespace e2e
