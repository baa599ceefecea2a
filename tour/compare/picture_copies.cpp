/*
 * Fills the page's picture folder and remembers what became of each picture. CopyShownPictures
 * walks the differing steps and hands both sides and the difference picture to a CPictureCopies,
 * whose Copy and WriteDifference record either a relative path or a reason. Find and
 * FindDifference later look those results up by the same keys. Copies are made from bytes read
 * again and matched against the hash taken during the comparison.
 */
#include "tour/compare/picture_copies.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "common/test_files.h"
#include "tour/record/folder_tree.h"
#include "tour/record/record_picture.h"
#include "tour/record/record_read.h"
#include "tour/record/sha256.h"

namespace {

// The file again, when it is still the one that was checked: the same file, the same bytes.
bool ReadCheckedBytes(const std::wstring& folder, const CheckedPicture& picture, std::vector<unsigned char>* pBytes,
                      std::string* pWhy)
{
    CPictureFile file;
    if (!file.Open(folder, picture.claim.file, pWhy) || !file.ReadBytes(pBytes, pWhy))
        return false;
    CSha256 sha;
    sha.Add(pBytes->data(), pBytes->size());
    // Both tests are needed: another file may now stand at the path, or the same file may hold new
    // bytes. The hash is taken of the bytes in pBytes, the ones the caller writes, so there is no
    // second read in between.
    if (!(file.Key() == picture.file) || sha.Hex() != picture.bytesSha256) {
        *pWhy = "changed since it was compared";
        return false;
    }
    return true;
}

std::string SideOf(size_t iRecord)
{
    // Lower case for folder and file names: record 0, letter "A", gives "a".
    std::string side = RecordLetter(iRecord);
    std::transform(side.begin(), side.end(), side.begin(), [](char ch) { return static_cast<char>(std::tolower(ch)); });
    return side;
}

}  // namespace

// For example, record 1 with file "x.png" gives "compare-pictures/b/x.png".
std::string CopyPathOf(size_t iRecord, const std::string& file)
{
    return "compare-pictures/" + SideOf(iRecord) + "/" + file;
}

// Numbered, not named after anything in a record: the name is the page's own.
std::string DifferencePathOf(size_t iRecord, size_t n)
{
    return "compare-pictures/difference/" + SideOf(iRecord) + "-" + std::to_string(n) + ".png";
}

void CPictureCopies::Copy(size_t iRecord, const std::wstring& folder, const CheckedPicture& picture)
{
    if (!picture.IsGood())
        return;
    const auto key = std::make_pair(iRecord, picture.claim.file);
    if (m_copies.count(key))
        return;
    // The entry is made before the work starts, so a failure is remembered with its reason and not
    // tried again for the next step that shows the file.
    PictureCopy& copy = m_copies[key];
    const std::string relative = CopyPathOf(iRecord, picture.claim.file);
    const std::wstring target = PicturePath(m_outFolder, relative);
    std::vector<unsigned char> bytes;
    if (!ReadCheckedBytes(folder, picture, &bytes, &copy.why))
        return;
    // The folder tree comes first because the picture's file name may itself contain folders.
    if (!tour::MakeFolderTree(RecordFolder(target)) || !WriteFileBytes(target, bytes)) {
        copy.why = "cannot be copied";
        return;
    }
    copy.path = relative;
}

const PictureCopy* CPictureCopies::Find(size_t iRecord, const CheckedPicture& picture) const
{
    const auto it = m_copies.find({iRecord, picture.claim.file});
    return it == m_copies.end() ? nullptr : &it->second;
}

void CPictureCopies::WriteDifference(size_t iRecord, const std::shared_ptr<const std::vector<unsigned char>>& pPng)
{
    if (!pPng || pPng->empty())
        return;
    // The key is the picture's address, so steps sharing one PNG share one file. The map does not
    // own the picture: the comparisons must stay alive while FindDifference is used, or an address
    // could come to mean another picture.
    const auto key = std::make_pair(iRecord, static_cast<const void*>(pPng.get()));
    if (m_differences.count(key))
        return;
    // The counter starts at 0 and is raised before use, so record 2's first picture is
    // "compare-pictures/difference/c-1.png". A failed write uses up its number too.
    const std::string relative = DifferencePathOf(iRecord, ++m_cDifferencesOf[iRecord]);
    PictureCopy& written = m_differences[key];
    const std::wstring target = PicturePath(m_outFolder, relative);
    if (!tour::MakeFolderTree(RecordFolder(target)) || !WriteFileBytes(target, *pPng)) {
        written.why = "cannot be written";
        return;
    }
    written.path = relative;
}

const PictureCopy* CPictureCopies::FindDifference(size_t iRecord,
                                                  const std::shared_ptr<const std::vector<unsigned char>>& pPng) const
{
    const auto it = m_differences.find({iRecord, static_cast<const void*>(pPng.get())});
    return it == m_differences.end() ? nullptr : &it->second;
}

CPictureCopies CopyShownPictures(const std::vector<ComparedRecord>& records,
                                 const std::vector<Comparison>& comparisons, const std::wstring& outFolder)
{
    CPictureCopies copies(outFolder);
    for (size_t i = 0; i < comparisons.size(); ++i) {
        for (const StepComparison& step : comparisons[i].steps) {
            if (!Differs(step))
                continue;
            // The baseline is record 0 in every comparison, so a picture of it shown in several is
            // copied once. A side with no good picture is skipped inside Copy.
            copies.Copy(0, records[0].folder, step.pictureA);
            copies.Copy(i + 1, records[i + 1].folder, step.pictureB);
            copies.WriteDifference(i + 1, step.pDifferencePng);
        }
    }
    return copies;
}
