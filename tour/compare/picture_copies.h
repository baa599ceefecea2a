// The comparison page's own copies of the records' pictures, so that compare.html does not
// point into the records' folders. Only a picture the comparison found to be what its step
// claims is copied, and only from the bytes that were checked: each file once per record,
// however many steps show it.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tour/compare/compare.h"

// Where a step's picture was copied, relative to the page; empty, with why, when it was not.
struct PictureCopy {
    std::string path;
    std::string why;
};

// Where the page's copy of record iRecord's picture file stands, relative to the page.
std::string CopyPathOf(size_t iRecord, const std::string& file);
// Where the n-th difference picture (n from 1) of record iRecord against the baseline stands.
std::string DifferencePathOf(size_t iRecord, size_t n);

class CPictureCopies {
public:
    explicit CPictureCopies(const std::wstring& outFolder) : m_outFolder(outFolder) {}

    // Copies the checked picture of record iRecord, whose pictures are in folder, to
    // outFolder\compare-pictures\<letter>\<its file>.
    void Copy(size_t iRecord, const std::wstring& folder, const CheckedPicture& picture);
    // What became of a picture of record iRecord; null when it was not to be copied.
    const PictureCopy* Find(size_t iRecord, const CheckedPicture& picture) const;

    // Writes a difference picture the comparison drew for record iRecord against the baseline
    // to outFolder\compare-pictures\difference\<letter>-<n>.png: each once, however many
    // steps show it.
    void WriteDifference(size_t iRecord, const std::shared_ptr<const std::vector<unsigned char>>& pPng);
    // Where it was written; null when it was not to be written.
    const PictureCopy* FindDifference(size_t iRecord, const std::shared_ptr<const std::vector<unsigned char>>& pPng) const;

private:
    std::wstring m_outFolder;  // every copy goes under it
    std::map<std::pair<size_t, std::string>, PictureCopy> m_copies;  // by record and file
    std::map<std::pair<size_t, const void*>, PictureCopy> m_differences;  // by record and picture
    std::map<size_t, size_t> m_cDifferencesOf;                            // by record
};

// Copies the pictures of every step that differs, on either side, and writes its difference
// picture: those the page shows.
// records[0] is the baseline and comparisons[i] compares it with records[i + 1].
CPictureCopies CopyShownPictures(const std::vector<ComparedRecord>& records,
                                 const std::vector<Comparison>& comparisons, const std::wstring& outFolder);
