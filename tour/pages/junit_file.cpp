#include "tour/pages/junit_file.h"

#include <windows.h>

#include "tour/pages/html.h"
#include "tour/pages/junit_xml.h"

namespace {

// The file's volume and index, so that two paths to one file are known as one.
bool FileIdOf(HANDLE hFile, BY_HANDLE_FILE_INFORMATION* pInfo)
{
    return GetFileInformationByHandle(hFile, pInfo) != 0;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const std::wstring& path)
{
    HANDLE hFile = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION b = {};
    const bool fSame = FileIdOf(hFile, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                       a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(hFile);
    return fSame;
}

void RemoveIfTours(const std::wstring& path, const std::vector<std::wstring>& inputs)
{
    // Removed through the handle it was read by, so that the file checked is the file removed.
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return;
    // Only the head is read: enough to know the writer, however large the file.
    std::vector<unsigned char> head(1024);
    DWORD cbRead = 0;
    BY_HANDLE_FILE_INFORMATION info = {};
    bool fOurs = FileIdOf(hFile, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                 ReadFile(hFile, head.data(), static_cast<DWORD>(head.size()), &cbRead, nullptr);
    head.resize(cbRead);
    fOurs = fOurs && IsTourJUnit(head);
    for (const std::wstring& input : inputs)
        fOurs = fOurs && !SameFile(info, input);
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (fOurs)
        SetFileInformationByHandle(hFile, FileDispositionInfo, &disposition, sizeof(disposition));
    CloseHandle(hFile);
}

}  // namespace

bool WriteJUnitFile(const std::wstring& path, const std::string& xml, std::wstring* pError)
{
    return WritePageFile(path, xml, pError);
}

void RemoveTourJUnitFile(const std::wstring& path, const std::vector<std::wstring>& inputs)
{
    RemoveIfTours(path, inputs);
    RemoveIfTours(path + L".partial", inputs);
}
