/*
 * Turns a picture file named by a record into checked pixels. Open compares the opened file's
 * final path with the folder's, and ReadBytes reads through that same handle, so it needs an Open
 * that succeeded. DecodeRecordPicture decodes and hashes the bytes, and ClaimProblem compares the
 * outcome with what PictureClaimOf took from the record. Failures come back as short phrases for a
 * message.
 */
#include "tour/record/record_picture.h"

#include <windows.h>

#include "tour/record/file_identity.h"
#include "tour/record/png.h"
#include "tour/record/record_format.h"
#include "tour/record/record_limits.h"
#include "tour/record/record_read.h"

namespace {

// For the folder C:\rec, C:\rec\a.png is inside while C:\record\a.png is not, as no separator
// follows the prefix. An empty folder holds nothing, so when the folder's final path is unknown
// the picture is refused.
bool IsInside(const std::wstring& path, const std::wstring& folder)
{
    if (folder.empty() || path.size() <= folder.size() + 1 || path[folder.size()] != L'\\')
        return false;
    return CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                                static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

PictureClaim PictureClaimOf(const nlohmann::json& picture)
{
    PictureClaim claim;
    claim.file = picture.at(tour::field::c_szFile).get<std::string>();
    claim.width = picture.at(tour::field::c_szWidth).get<unsigned long long>();
    claim.height = picture.at(tour::field::c_szHeight).get<unsigned long long>();
    claim.hash = picture.at(tour::field::c_szHash).get<std::string>();
    return claim;
}

CPictureFile::~CPictureFile()
{
    if (m_hFile)
        CloseHandle(m_hFile);
}

bool CPictureFile::Open(const std::wstring& folder, const std::string& file, std::string* pWhy)
{
    const std::wstring path = PicturePath(folder, file);
    // Refused before Wine opens it where Windows would not.
    if (path.size() >= MAX_PATH) {
        *pWhy = "cannot be opened: the path is too long";
        return false;
    }
    // Both sides are compared as final paths: a record folder that is itself reached through a
    // link still matches, while a link inside it that leads elsewhere does not.
    KnownFile folderKnown;
    const std::wstring folderFinal = Know(folder, &folderKnown) ? folderKnown.finalPath : std::wstring();
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        const DWORD dwError = GetLastError();
        *pWhy = dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND ? "is missing"
                : dwError == ERROR_FILENAME_EXCED_RANGE ? "cannot be opened: the path is too long"
                                                        : "cannot be opened (error " + std::to_string(dwError) + ")";
        return false;
    }
    // Kept before the checks below, so that the destructor closes the handle when they fail.
    m_hFile = hFile;
    if (!IsInside(FinalPath(hFile), folderFinal)) {
        *pWhy = "leaves the record's folder";
        return false;
    }
    if (!FileKeyOf(hFile, &m_key)) {
        *pWhy = "cannot be read (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    return true;
}

bool CPictureFile::ReadBytes(std::vector<unsigned char>* pBytes, std::string* pWhy)
{
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(m_hFile, &size)) {
        *pWhy = "cannot be read (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // Tested before the resize, so a file cannot ask for more than 16777216 bytes; the DWORD cast
    // below then fits too.
    if (size.QuadPart > tour::c_cbPictureMax) {
        *pWhy = "is too large to compare (" + std::to_string(size.QuadPart) + " bytes; at most " +
                std::to_string(tour::c_cbPictureMax) + ")";
        return false;
    }
    pBytes->resize(static_cast<size_t>(size.QuadPart));
    DWORD cbRead = 0;
    // An empty file is no picture. Rewinding lets ReadBytes be called again on the same handle.
    const bool fOk = !pBytes->empty() &&
                     SetFilePointerEx(m_hFile, LARGE_INTEGER(), nullptr, FILE_BEGIN) &&
                     ReadFile(m_hFile, pBytes->data(), static_cast<DWORD>(pBytes->size()), &cbRead, nullptr) &&
                     cbRead == pBytes->size();
    if (!fOk)
        *pWhy = "cannot be read as a picture";
    return fOk;
}

unsigned long long ClaimedPixels(const std::vector<unsigned char>& bytes)
{
    int cx = 0, cy = 0;
    // The result is not needed: without a header the size is 0 x 0. INT_MAX times INT_MAX still
    // fits in 64 bits.
    PngClaimedSize(bytes, &cx, &cy);
    return static_cast<unsigned long long>(cx) * static_cast<unsigned long long>(cy);
}

bool DecodeRecordPicture(const std::vector<unsigned char>& bytes, DecodedPicture* pPicture, std::string* pWhy)
{
    DecodedPicture read;
    const bool fDecoded = DecodePng(bytes, tour::c_cxyPictureMax, &read.cx, &read.cy, &read.pixels);
    // DecodePng leaves the claimed size in read even when it refuses, so a claim of 5000 x 10 gets
    // this message and broken bytes get the next.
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
    // Taken over the size and pixels, not the file's bytes: two PNG files compressed differently
    // but showing the same picture hash alike.
    read.hash = PixelHash(read.cx, read.cy, read.pixels);
    *pPicture = std::move(read);
    return true;
}

std::string ClaimProblem(const DecodedPicture& decoded, const PictureClaim& claim)
{
    if (static_cast<unsigned long long>(decoded.cx) != claim.width ||
        static_cast<unsigned long long>(decoded.cy) != claim.height)
        return "is " + std::to_string(decoded.cx) + " x " + std::to_string(decoded.cy) + " pixels, not the record's " +
               std::to_string(claim.width) + " x " + std::to_string(claim.height);
    // A record's hash may be an empty string, as CheckStep asks only for text. Without the first
    // test it would match a failed PixelHash, which is empty too.
    if (decoded.hash.empty() || decoded.hash != claim.hash)
        return "does not match its hash";
    return std::string();
}
