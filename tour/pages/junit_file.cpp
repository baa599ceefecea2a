#include "tour/pages/junit_file.h"

#include <windows.h>

#include "tour/pages/html.h"
#include "tour/pages/junit_xml.h"
#include "tour/record/file_identity.h"

namespace {

// Whether path, however it spells it, is the file of key.
bool IsFile(const FileKey& key, const std::wstring& path)
{
    KnownFile file;
    return Know(path, &file) && file.fKey && file.key == key;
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
    FileKey key;
    bool fOurs = GetFileInformationByHandle(hFile, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                 FileKeyOf(hFile, &key) &&
                 ReadFile(hFile, head.data(), static_cast<DWORD>(head.size()), &cbRead, nullptr);
    head.resize(cbRead);
    fOurs = fOurs && IsTourJUnit(head);
    for (const std::wstring& input : inputs)
        fOurs = fOurs && !IsFile(key, input);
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
