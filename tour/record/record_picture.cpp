#include "tour/record/record_picture.h"

#include <windows.h>

#include "tour/record/png.h"
#include "tour/record/record_limits.h"
#include "tour/record/record_read.h"

namespace {

// The final path of an open file or folder: every link resolved, as the platform sees it.
std::wstring FinalPath(HANDLE hFile)
{
    std::wstring path(MAX_PATH, L'\0');
    for (int iTry = 0; iTry < 2; ++iTry) {
        const DWORD cch = GetFinalPathNameByHandleW(hFile, &path[0], static_cast<DWORD>(path.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (cch == 0)
            return std::wstring();
        if (cch < path.size()) {
            path.resize(cch);
            return path;
        }
        path.resize(cch);
    }
    return std::wstring();
}

std::wstring FinalPathOf(const std::wstring& path, DWORD dwFlags)
{
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, dwFlags, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::wstring();
    const std::wstring final = FinalPath(h);
    CloseHandle(h);
    return final;
}

bool IsInside(const std::wstring& path, const std::wstring& folder)
{
    if (folder.empty() || path.size() <= folder.size() + 1 || path[folder.size()] != L'\\')
        return false;
    return CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                                static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

// The file's bytes, read through the handle whose final path was checked, so that what is read
// is what was checked.
bool ReadInsideFolder(const std::wstring& folder, const std::string& file, std::vector<unsigned char>* pBytes,
                      std::string* pWhy)
{
    const std::wstring folderFinal = FinalPathOf(folder, FILE_FLAG_BACKUP_SEMANTICS);
    HANDLE hFile = CreateFileW(PicturePath(folder, file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        const DWORD dwError = GetLastError();
        *pWhy = dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND
                    ? "is missing"
                    : "cannot be opened (error " + std::to_string(dwError) + ")";
        return false;
    }
    bool fOk = false;
    LARGE_INTEGER size = {};
    if (!IsInside(FinalPath(hFile), folderFinal)) {
        *pWhy = "leaves the record's folder";
    } else if (!GetFileSizeEx(hFile, &size)) {
        *pWhy = "cannot be read (error " + std::to_string(GetLastError()) + ")";
    } else if (size.QuadPart > tour::c_cbPictureMax) {
        *pWhy = "is too large to compare (" + std::to_string(size.QuadPart) + " bytes; at most " +
                std::to_string(tour::c_cbPictureMax) + ")";
    } else {
        pBytes->resize(static_cast<size_t>(size.QuadPart));
        DWORD cbRead = 0;
        fOk = !pBytes->empty() &&
              ReadFile(hFile, pBytes->data(), static_cast<DWORD>(pBytes->size()), &cbRead, nullptr) &&
              cbRead == pBytes->size();
        if (!fOk)
            *pWhy = "cannot be read as a picture";
    }
    CloseHandle(hFile);
    return fOk;
}

}  // namespace

bool ReadRecordPicture(const std::wstring& folder, const nlohmann::json& picture, RecordPicture* pPicture,
                       std::string* pWhy)
{
    RecordPicture read;
    if (!ReadInsideFolder(folder, picture.at("file").get<std::string>(), &read.bytes, pWhy))
        return false;
    const bool fDecoded = DecodePng(read.bytes, tour::c_cxyPictureMax, &read.cx, &read.cy, &read.pixels);
    const unsigned long long cxRecorded = picture.at("width").get<unsigned long long>();
    const unsigned long long cyRecorded = picture.at("height").get<unsigned long long>();
    if (!fDecoded && (read.cx > static_cast<int>(tour::c_cxyPictureMax) ||
                      read.cy > static_cast<int>(tour::c_cxyPictureMax))) {
        *pWhy = "is too large to compare (" + std::to_string(read.cx) + " x " + std::to_string(read.cy) +
                " pixels; at most " + std::to_string(tour::c_cxyPictureMax) + " x " +
                std::to_string(tour::c_cxyPictureMax) + ")";
        return false;
    }
    if (!fDecoded) {
        *pWhy = "cannot be read as a picture";
        return false;
    }
    if (static_cast<unsigned long long>(read.cx) != cxRecorded ||
        static_cast<unsigned long long>(read.cy) != cyRecorded) {
        *pWhy = "is " + std::to_string(read.cx) + " x " + std::to_string(read.cy) + " pixels, not the record's " +
                std::to_string(cxRecorded) + " x " + std::to_string(cyRecorded);
        return false;
    }
    if (PixelHash(read.cx, read.cy, read.pixels) != picture.at("hash").get<std::string>()) {
        *pWhy = "does not match its hash";
        return false;
    }
    *pPicture = std::move(read);
    return true;
}
