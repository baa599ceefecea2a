// What names a program file beyond its name: its size, the SHA-256 of its bytes and the machine
// its PE header is built for.
#pragma once
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

// {"file", "size", "sha256", "architecture"}: the file's name without its folder; null for
// each fact that cannot be read. The architecture is "i686", "x86_64" or the header's Machine
// field as hex ("0x01c4"); null for a file that is not a PE image.
nlohmann::json FileIdentity(const std::wstring& path);

// The architecture name of a PE Machine field.
std::string MachineName(unsigned machine);

// A file as the file system knows it, however a path spells it: its volume's serial number and
// its index on that volume.
struct FileKey {
    unsigned long volumeSerial = 0;
    unsigned long long index = 0;
    bool operator<(const FileKey& other) const
    {
        return std::tie(volumeSerial, index) < std::tie(other.volumeSerial, other.index);
    }
    bool operator==(const FileKey& other) const { return volumeSerial == other.volumeSerial && index == other.index; }
};

// The key of an open file (a HANDLE); false when the file system gives none.
bool FileKeyOf(void* hFile, FileKey* pKey);

// The final path of an open file or folder (a HANDLE): every link resolved, as the platform
// sees it; empty when it gives none.
std::wstring FinalPath(void* hFile);

// A file or folder as the platform knows it: its final path (empty when the platform gives
// none) and its key (the same for every hard link), where the file system gives one.
struct KnownFile {
    std::wstring finalPath;
    FileKey key;
    bool fKey = false;
};

// Opens path only to learn which file it is, sharing it with every other opener; false when
// there is no such file or folder.
bool Know(const std::wstring& path, KnownFile* pFile);
