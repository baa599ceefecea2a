/*
 * Gives a test a scratch directory on disk and makes one-colour bitmap files to use as input. The
 * constructor picks a name and creates the directory; the destructor deletes the entries one level
 * deep and then the directory itself. WriteSolidBitmapFile stands apart from the class: it builds
 * headers and pixel rows in memory and writes them to the path it is given.
 */
#include "support/temp_dir.h"

#include <windows.h>

#include <cstdio>
#include <vector>

TempDir::TempDir()
{
    WCHAR szTemp[MAX_PATH];
    GetTempPathW(MAX_PATH, szTemp);
    WCHAR szName[64];
    static unsigned s_nSerial = 0;
    // The process id keeps test programs that run side by side apart; the serial does the same for
    // objects within one process.
    swprintf(szName, 64, L"tarnwell-test-%lu-%u", GetCurrentProcessId(), ++s_nSerial);
    m_path = std::wstring(szTemp) + szName;
    CreateDirectoryW(m_path.c_str(), nullptr);
}

TempDir::~TempDir()
{
    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW((m_path + L"\\*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = m_path + L"\\" + name;
            // RemoveDirectoryW removes only empty directories, which is also why the entries go
            // before m_path.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(path.c_str());
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(hFind, &data));
        FindClose(hFind);
    }
    RemoveDirectoryW(m_path.c_str());
}

std::wstring WriteSolidBitmapFile(const std::wstring& path, int cx, int cy, int cBitsPerPixel, unsigned rgb)
{
    // Bitmap rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31)
    // / 32 = 3, so the row takes 12 bytes.
    const int cbRow = ((cx * cBitsPerPixel + 31) / 32) * 4;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = cx;
    info.biHeight = cy;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(cBitsPerPixel);
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(cbRow * cy);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;

    std::vector<unsigned char> pixels(info.biSizeImage);
    const int cbPixel = cBitsPerPixel / 8;
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            // rgb carries red in its lowest byte, as a COLORREF does, while the file stores blue
            // first. In a 32-bit pixel the fourth byte stays 0.
            unsigned char* p = &pixels[y * cbRow + x * cbPixel];
            p[0] = static_cast<unsigned char>(rgb >> 16);  // blue
            p[1] = static_cast<unsigned char>(rgb >> 8);   // green
            p[2] = static_cast<unsigned char>(rgb);        // red
        }
    }

    FILE* pFile = _wfopen(path.c_str(), L"wb");
    if (!pFile)
        return path;
    fwrite(&file, sizeof(file), 1, pFile);
    fwrite(&info, sizeof(info), 1, pFile);
    fwrite(pixels.data(), 1, pixels.size(), pFile);
    fclose(pFile);
    return path;
}
