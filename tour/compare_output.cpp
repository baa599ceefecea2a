/*
 * Copies the pictures first and hands the resulting CPictureCopies to the page writer, whose
 * success or failure is what the caller gets.
 */
#include "tour/compare_output.h"

#include "tour/compare/picture_copies.h"
#include "tour/pages/compare_page.h"

bool WriteComparePage(const std::vector<ComparedRecord>& records, const std::vector<Comparison>& comparisons,
                      const std::wstring& outFolder, std::wstring* pError)
{
    const CPictureCopies copies = CopyShownPictures(records, comparisons, outFolder);
    return WriteComparePageFile(records, comparisons, copies, outFolder, pError);
}
