#include "tour/run/program_file.h"

#include <windows.h>

namespace tour {

std::wstring WhyNoProgram(const std::wstring& exe)
{
    const DWORD dwAttributes = GetFileAttributesW(exe.c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return L"no program to tour at " + exe;
    // Every step would fail on it, and the record would name a program of no size.
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return exe + L" is a folder, not a program";
    HANDLE hFile = CreateFileW(exe.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return exe + L" cannot be read (error " + std::to_wstring(GetLastError()) + L")";
    CloseHandle(hFile);
    return std::wstring();
}

}  // namespace tour
