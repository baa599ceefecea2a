// Every step's picture checked against its claim: each file, known by its identity however the
// record spells its path, is read and decoded once per comparison and charged to the pixel
// budget; the claim of each step that names it (its width, height and hash) is compared with
// what was decoded every time, for a record's hash is only its word for the file.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tour/compare/pixel_budget.h"
#include "tour/record/file_identity.h"
#include "tour/record/record_picture.h"

// A step's picture as the comparison checked it, handed on to whoever shows or copies it.
struct CheckedPicture {
    bool fClaimed = false;  // false: the step has no picture
    PictureClaim claim;
    FileKey file;
    std::string problem;  // empty when the file is the picture claimed, else why not
    std::string bytesSha256;  // of the bytes that were checked, so that a copy is of those bytes
    bool IsGood() const { return fClaimed && problem.empty(); }
};

class CPictureChecks {
public:
    explicit CPictureChecks(CPixelBudget* pBudget) : m_pBudget(pBudget) {}

    // picture is a step's "picture" (null or an object) in a record that LoadRecord accepted,
    // whose pictures are in folder. Throws PixelBudgetExceeded when decoding it would pass the
    // budget. fKeep: its pixels are kept until the comparison ends (the baseline's, compared
    // with every other record), else until ForgetPixels.
    CheckedPicture Check(const std::wstring& folder, const nlohmann::json& picture, bool fKeep);
    // The pixels of a good picture, decoded again (and charged) when they were forgotten; null
    // when the file has changed since it was checked.
    const DecodedPicture* Pixels(const std::wstring& folder, const CheckedPicture& picture);
    // Lets go of the pixels not kept: the other record's, once its comparison is done.
    void ForgetPixels();
    // The comparison's budget, for whatever else it decodes or encodes.
    CPixelBudget* Budget() const { return m_pBudget; }

private:
    struct Decoded {
        std::string problem;  // why the file is no picture to compare; empty when decoded
        std::string bytesSha256;
        DecodedPicture picture;  // pixels empty once forgotten
        bool fKeep = false;
    };
    // Reads and decodes an opened file into *pDecoded; throws past the budget.
    void Decode(CPictureFile* pFile, const std::string& file, Decoded* pDecoded);

    CPixelBudget* m_pBudget;
    std::map<FileKey, Decoded> m_decoded;
};
