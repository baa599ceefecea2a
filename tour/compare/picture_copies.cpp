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

std::string CPictureCopies::WriteDifference(const std::shared_ptr<const std::vector<unsigned char>>& pPng,
                                            const std::string& side)
{
    if (!pPng || pPng->empty())
        return std::string();
    const auto key = std::make_pair(static_cast<const void*>(pPng.get()), side);
    const auto it = m_differences.find(key);
    if (it != m_differences.end())
        return it->second;
    // Numbered, not named after anything in a record: the name is the page's own.
    std::string relative =
        "compare-pictures/difference/" + side + "-" + std::to_string(m_differences.size() + 1) + ".png";
    const std::wstring target = PicturePath(m_outFolder, relative);
    if (!tour::MakeFolderTree(RecordFolder(target)) || !WriteFileBytes(target, *pPng))
        relative.clear();
    return m_differences[key] = relative;
}
