/*
 * Describes files in two ways. FileIdentity reads the content and reports name, size, hash and
 * architecture as JSON, with null for what could not be found out. Know reads no content: it opens
 * the path and asks the system for the final path and for the volume and index numbers, by which
 * two different paths can be recognised as one file.
 */
#include "tour/record/file_identity.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/text.h"
#include "tour/record/sha256.h"

namespace {

using nlohmann::json;

// Reads the whole file once: the hash of every byte, the Machine field from the first bytes.
bool ReadIdentity(HANDLE hFile, std::string* pSha256, json* pArchitecture)
{
    CSha256 sha;
    // The headers: a PE header further in than this is not looked for.
    constexpr size_t c_cbHeadMax = 64 * 1024;
    std::vector<BYTE> head;
    std::vector<BYTE> buffer(64 * 1024);
    for (;;) {
        DWORD cbRead = 0;
        if (!ReadFile(hFile, buffer.data(), static_cast<DWORD>(buffer.size()), &cbRead, nullptr))
            return false;
        // A successful read of zero bytes is the end of the file.
        if (cbRead == 0)
            break;
        sha.Add(buffer.data(), cbRead);
        if (head.size() < c_cbHeadMax)
            head.insert(head.end(), buffer.begin(), buffer.begin() + std::min<size_t>(cbRead, c_cbHeadMax - head.size()));
    }
    *pSha256 = sha.Hex();
    *pArchitecture = nullptr;
    const auto word = [&head](size_t ib) -> unsigned { return head[ib] | head[ib + 1] << 8; };
    // The size test covers the offsets read next, up to 0x3F, and keeps head.size() - 6 below from
    // wrapping. Those 6 bytes are the signature's 4 and Machine's 2.
    if (head.size() >= sizeof(IMAGE_DOS_HEADER) && word(0) == IMAGE_DOS_SIGNATURE) {
        const size_t ibPe = word(0x3C) | static_cast<size_t>(word(0x3E)) << 16;
        // "PE\0\0", then IMAGE_FILE_HEADER, whose first field is Machine.
        if (ibPe <= head.size() - 6 && word(ibPe) == 0x4550 && word(ibPe + 2) == 0)
            *pArchitecture = MachineName(word(ibPe + 4));
    }
    // An empty hash counts as a failed read.
    return !pSha256->empty();
}

}  // namespace

// Machines other than the two named keep their number, so 0xAA64 becomes "0xaa64".
std::string MachineName(unsigned machine)
{
    switch (machine) {
    case IMAGE_FILE_MACHINE_I386: return "i686";
    case IMAGE_FILE_MACHINE_AMD64: return "x86_64";
    default: {
        char sz[16];
        std::snprintf(sz, sizeof(sz), "0x%04x", machine & 0xFFFF);
        return sz;
    }
    }
}

json FileIdentity(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    json identity = {{"file", Narrow(path.substr(slash == std::wstring::npos ? 0 : slash + 1))},
                     {"size", nullptr},
                     {"sha256", nullptr},
                     {"architecture", nullptr}};
    // Writing is not shared: the open fails while another handle can write the file, and no new
    // writer gets in before CloseHandle, so size and hash describe the same content.
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return identity;
    LARGE_INTEGER size = {};
    if (GetFileSizeEx(hFile, &size))
        identity["size"] = static_cast<uint64_t>(size.QuadPart);
    std::string sha256;
    json architecture;
    // Both are set only after a complete read; a read that fails midway leaves them null although
    // the size may be known.
    if (ReadIdentity(hFile, &sha256, &architecture)) {
        identity["sha256"] = sha256;
        identity["architecture"] = architecture;
    }
    CloseHandle(hFile);
    return identity;
}

bool FileKeyOf(void* hFile, FileKey* pKey)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(static_cast<HANDLE>(hFile), &info))
        return false;
    pKey->volumeSerial = info.dwVolumeSerialNumber;
    pKey->index = static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return true;
}

std::wstring FinalPath(void* hFile)
{
    std::wstring path(MAX_PATH, L'\0');
    // When the buffer is too small the call returns the size needed, NUL included, and the second
    // try uses that. On success it returns the length without the NUL, which is always below the
    // buffer's size.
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

bool Know(const std::wstring& path, KnownFile* pFile)
{
    // No access rights are requested, which is enough to query the file and avoids sharing
    // conflicts with programs that have it open. The backup flag lets a directory be opened too.
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // True only says that the path could be opened: finalPath may still be empty and fKey false,
    // and key is filled in only when fKey is true.
    pFile->finalPath = FinalPath(h);
    pFile->fKey = FileKeyOf(h, &pFile->key);
    CloseHandle(h);
    return true;
}
