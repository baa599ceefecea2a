#include "tour/compare/picture_copies.h"

#include "common/test_files.h"
#include "tour/record/folder_tree.h"
#include "tour/record/record_picture.h"
#include "tour/record/record_read.h"

std::string CPictureCopies::Copy(const std::wstring& folder, const nlohmann::json& picture, const std::string& side,
                                 std::string* pWhy)
{
    const std::string relative = "compare-pictures/" + side + "/" + picture.at("file").get<std::string>();
    const auto it = m_whyNot.find(relative);
    if (it != m_whyNot.end()) {
        *pWhy = it->second;
        return it->second.empty() ? relative : std::string();
    }
    std::string& why = m_whyNot[relative];
    const std::wstring target = PicturePath(m_outFolder, relative);
    RecordPicture read;
    if (ReadRecordPicture(folder, picture, &read, &why) &&
        (!tour::MakeFolderTree(RecordFolder(target)) || !WriteFileBytes(target, read.bytes)))
        why = "cannot be copied";
    *pWhy = why;
    return why.empty() ? relative : std::string();
}

std::string CPictureCopies::WriteDifference(const std::vector<unsigned char>& png, const std::string& side)
{
    // Numbered, not named after anything in a record: the name is the page's own.
    const std::string relative = "compare-pictures/difference/" + side + "-" + std::to_string(++m_cDifferences) + ".png";
    const std::wstring target = PicturePath(m_outFolder, relative);
    if (png.empty() || !tour::MakeFolderTree(RecordFolder(target)) || !WriteFileBytes(target, png))
        return std::string();
    return relative;
}
