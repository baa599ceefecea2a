/*
 * Keeps track of which files a comparison reads and which it writes, so that no output replaces an
 * input and a failed run can be cleared away. Inputs are held by final path and by file key, and
 * IsInput, which matches on either, guards both the check before writing and each file deletion.
 * AddRecords works out where copies may go, NoteCopiesBefore records the write times found there,
 * and RemoveAll relies on both, so they are called in that order.
 */
#include "tour/compare_outputs.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "tour/compare/picture_copies.h"
#include "tour/pages/compare_page.h"
#include "tour/record/file_identity.h"
#include "tour/record/record_picture.h"
#include "tour/record/record_read.h"

namespace {

using nlohmann::json;

// Know, its final path in upper case: names are compared as the file system compares them.
bool KnowUpper(const std::wstring& path, KnownFile* pFile)
{
    if (!Know(path, pFile))
        return false;
    std::transform(pFile->finalPath.begin(), pFile->finalPath.end(), pFile->finalPath.begin(),
                   [](wchar_t ch) { return std::towupper(ch); });
    return true;
}

// When the file was last written; 0 when there is none.
unsigned long long LastWritten(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    // The two 32-bit halves are joined into one number, so that two times can be compared with a
    // plain equality test.
    return (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

}  // namespace

void CCompareOutputs::AddNamedRecord(const std::wstring& fileOrFolder)
{
    AddInput(RecordFileOf(fileOrFolder));
}

void CCompareOutputs::AddInput(const std::wstring& path)
{
    KnownFile file;
    // A path Know cannot resolve is passed over without an error and is then not protected as an
    // input.
    if (!KnowUpper(path, &file))
        return;
    if (!file.finalPath.empty())
        m_inputPaths.insert(file.finalPath);
    if (file.fKey)
        m_inputKeys.insert(file.key);
}

void CCompareOutputs::AddRecords(const std::vector<ComparedRecord>& records)
{
    // Many steps may show one picture; this set lets each path be looked up on disk once per call.
    std::set<std::wstring> pictures;
    for (size_t i = 0; i < records.size(); ++i) {
        // Counts the steps with a picture, not those that differ, since nothing is compared yet.
        // Three such steps in record 1 reserve difference pictures 1 to 3, an upper bound.
        size_t cDifferences = 0;
        for (const json& configuration : records[i].pRecord->at("configurations")) {
            for (const json& step : configuration.at("steps")) {
                const json& picture = step.at("picture");
                if (picture.is_null())
                    continue;
                const std::string file = PictureClaimOf(picture).file;
                const std::wstring path = PicturePath(records[i].folder, file);
                if (pictures.insert(path).second)
                    AddInput(path);
                m_copies.insert(PicturePath(m_outFolder, CopyPathOf(i, file)));
                // A record compared with the baseline has at most a difference picture a step,
                // numbered from 1.
                if (i > 0)
                    m_copies.insert(PicturePath(m_outFolder, DifferencePathOf(i, ++cDifferences)));
            }
        }
    }
}

bool CCompareOutputs::IsInput(const std::wstring& path) const
{
    KnownFile file;
    if (!KnowUpper(path, &file))
        return false;
    // The key finds a file that is reached by another name, such as a hard link, where the final
    // paths differ.
    return (!file.finalPath.empty() && m_inputPaths.count(file.finalPath)) ||
           (file.fKey && m_inputKeys.count(file.key));
}

std::vector<std::wstring> CCompareOutputs::PageFiles() const
{
    return {m_outFolder + L"\\compare.html", m_outFolder + L"\\compare.html.partial"};
}

std::wstring CCompareOutputs::OutputOnInput() const
{
    std::vector<std::wstring> outputs = PageFiles();
    if (!m_junitPath.empty()) {
        outputs.push_back(m_junitPath);
        outputs.push_back(m_junitPath + L".partial");
    }
    outputs.insert(outputs.end(), m_copies.begin(), m_copies.end());
    for (const std::wstring& output : outputs) {
        if (IsInput(output))
            return output + L" would be written, but it is one of the records or pictures compared";
    }
    return std::wstring();
}

void CCompareOutputs::NoteCopiesBefore()
{
    m_copiesBefore.clear();
    for (const std::wstring& copy : m_copies) {
        // A place with no file yet gets no entry, so a copy that appears there later counts as
        // new.
        const unsigned long long written = LastWritten(copy);
        if (written != 0)
            m_copiesBefore[copy] = written;
    }
}

void CCompareOutputs::RemovePage() const
{
    for (const std::wstring& file : PageFiles()) {
        if (!IsInput(file))
            DeleteFileW(file.c_str());
    }
}

void CCompareOutputs::RemoveAll() const
{
    RemovePage();
    // A parent's path is a prefix of its children's and sorts before them, so walking this set
    // backwards reaches the children first.
    std::set<std::wstring> folders;
    for (const std::wstring& copy : m_copies) {
        const unsigned long long written = LastWritten(copy);
        const auto itBefore = m_copiesBefore.find(copy);
        // Left alone are places with no file, copies whose write time equals the noted one, and
        // inputs.
        if (written == 0 || (itBefore != m_copiesBefore.end() && itBefore->second == written) || IsInput(copy))
            continue;
        DeleteFileW(copy.c_str());
        // Climbs from the copy's folder and stops at the out folder, which is not collected: a
        // copy in compare-pictures\b yields that folder and compare-pictures.
        for (std::wstring folder = RecordFolder(copy); folder.size() > m_outFolder.size(); folder = RecordFolder(folder))
            folders.insert(folder);
    }
    // Deepest first; a folder that holds anything else stays.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        RemoveDirectoryW(it->c_str());
}

bool WriteComparePage(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons,
                      const std::wstring& outFolder, std::wstring* pError)
{
    const CPictureCopies copies = CopyShownPictures(records, comparisons, outFolder);
    return WriteComparePageFile(records, comparisons, copies, outFolder, pError);
}
