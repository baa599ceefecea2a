// A record's picture as the comparison reads it from the record's folder: the file opened
// without following a link out of the folder and known by its identity, its bytes bounded in
// size, decoded, and each step's claim (width, height and hash) checked against what was
// decoded, so that no other file is shown or copied and a replaced picture is not taken at its
// record's word.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tour/record/file_identity.h"

// What a step's record says of its picture.
struct PictureClaim {
    std::string file;  // relative to the record's folder, as the record spells it
    unsigned long long width = 0;
    unsigned long long height = 0;
    std::string hash;  // PixelHash
};

// picture is a step's "picture" object of a record that LoadRecord accepted.
PictureClaim PictureClaimOf(const nlohmann::json& picture);

// A picture file, open inside a record's folder.
class CPictureFile {
public:
    CPictureFile() = default;
    ~CPictureFile();
    CPictureFile(const CPictureFile&) = delete;
    CPictureFile& operator=(const CPictureFile&) = delete;

    // False, with *pWhy saying why ("is missing", "leaves the record's folder", ...), when the
    // file cannot be opened as one inside the folder.
    bool Open(const std::wstring& folder, const std::string& file, std::string* pWhy);
    const FileKey& Key() const { return m_key; }
    // The file's bytes, read through the handle whose final path was checked, so that what is
    // read is what was checked; at most c_cbPictureMax of them.
    bool ReadBytes(std::vector<unsigned char>* pBytes, std::string* pWhy);

private:
    void* m_hFile = nullptr;
    FileKey m_key;
};

struct DecodedPicture {
    int cx = 0;
    int cy = 0;
    std::vector<uint32_t> pixels;
    std::string hash;  // PixelHash of the pixels
};

// The width times the height that the PNG's header claims, 0 without one: what decoding it costs.
unsigned long long ClaimedPixels(const std::vector<unsigned char>& bytes);
// False, with *pWhy ("is too large to compare ...", "cannot be read as a picture"), when the
// bytes are no PNG within c_cxyPictureMax.
bool DecodeRecordPicture(const std::vector<unsigned char>& bytes, DecodedPicture* pPicture, std::string* pWhy);
// Empty when the decoded picture is the one the claim describes, else why not.
std::string ClaimProblem(const DecodedPicture& decoded, const PictureClaim& claim);
