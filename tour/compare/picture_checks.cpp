/*
 * Splits checking a step's picture into what the file holds, cached by file identity, and whether
 * the step's claim fits it. Check fills the cache; Pixels reads from it and decodes again where
 * ForgetPixels has emptied an entry. Both go through Decode, which charges the shared budget.
 * Forgetting leaves the entry itself in place, so a later step naming the same file still finds
 * its hash and problem.
 */
#include "tour/compare/picture_checks.h"

#include "tour/record/sha256.h"

void CPictureChecks::Decode(CPictureFile* pFile, const std::string& file, Decoded* pDecoded)
{
    std::vector<unsigned char> bytes;
    if (!pFile->ReadBytes(&bytes, &pDecoded->problem))
        return;
    CSha256 sha;
    sha.Add(bytes.data(), bytes.size());
    pDecoded->bytesSha256 = sha.Hex();
    // Charged before the decoder runs, so a picture past the budget costs no decoding; the throw
    // also leaves no half-filled entry in the cache.
    if (!m_pBudget->Charge(ClaimedPixels(bytes)))
        throw PixelBudgetExceeded("the records' pictures take more than " + std::to_string(m_pBudget->Max()) +
                                  " pixels to decode, the most one comparison decodes (passed at " + file + ")");
    DecodeRecordPicture(bytes, &pDecoded->picture, &pDecoded->problem);
}

CheckedPicture CPictureChecks::Check(const std::wstring& folder, const nlohmann::json& picture, bool fKeep)
{
    CheckedPicture checked;
    if (picture.is_null())
        return checked;
    checked.fClaimed = true;
    checked.claim = PictureClaimOf(picture);
    CPictureFile file;
    if (!file.Open(folder, checked.claim.file, &checked.problem))
        return checked;
    checked.file = file.Key();
    auto it = m_decoded.find(file.Key());
    if (it == m_decoded.end()) {
        Decoded decoded;
        Decode(&file, checked.claim.file, &decoded);
        it = m_decoded.emplace(file.Key(), std::move(decoded)).first;
    }
    // Once set, fKeep stays set, even if a later call for the same file passes false.
    it->second.fKeep = it->second.fKeep || fKeep;
    checked.bytesSha256 = it->second.bytesSha256;
    // The file's own problem wins; otherwise the claim is tested on each call, since two steps can
    // claim different things of one cached file.
    checked.problem = !it->second.problem.empty() ? it->second.problem : ClaimProblem(it->second.picture, checked.claim);
    return checked;
}

const DecodedPicture* CPictureChecks::Pixels(const std::wstring& folder, const CheckedPicture& picture)
{
    const auto it = m_decoded.find(picture.file);
    if (!picture.IsGood() || it == m_decoded.end())
        return nullptr;
    if (it->second.picture.pixels.empty()) {
        CPictureFile file;
        Decoded again;
        std::string why;
        if (!file.Open(folder, picture.claim.file, &why) || !(file.Key() == picture.file))
            return nullptr;
        Decode(&file, picture.claim.file, &again);
        // The new pixels must come from the bytes the earlier verdict was about, hence the hash
        // test before they replace the old ones.
        if (!again.problem.empty() || again.bytesSha256 != it->second.bytesSha256)
            return nullptr;
        it->second.picture = std::move(again.picture);
    }
    return &it->second.picture;
}

void CPictureChecks::ForgetPixels()
{
    for (auto& entry : m_decoded) {
        // Swapping with an empty vector releases the memory, which clear() need not do.
        if (!entry.second.fKeep)
            std::vector<uint32_t>().swap(entry.second.picture.pixels);
    }
}
