/*
 * Fills the control with a small sample table: two image lists, three columns and three rows with
 * an icon each. Icons are loaded into both lists before the control is touched, so a failure up to
 * there leaves it unchanged. The lists belong to holders until the control accepts them, which
 * lets each early return clean up by itself. A failure while adding columns or rows returns FALSE
 * and leaves what was already added.
 */
#include "listview/wrapper.h"

#include "app/program.h"
#include "listview/comctl.h"
#include "res/resource.h"

namespace {

struct SampleRow {
    UINT idIcon;
    LPCWSTR pszKind;
    LPCWSTR pszBreed;
    LPCWSTR pszPrice;
};

// A row's position is also its icon's index in both image lists and its item index in the control.
const SampleRow c_rgSampleRows[] = {
    {IDI_DOG, L"Dog", L"Poodle", L"$300.00"},
    {IDI_CAT, L"Cat", L"Siamese", L"$100.00"},
    {IDI_FISH, L"Fish", L"Angel Fish", L"$10.00"},
};

const LPCWSTR c_rgpszColumnTitles[] = {L"Kind", L"Breed", L"Price"};

// Owns an image list until the control takes it.
class CImageListHolder {
public:
    explicit CImageListHolder(HIMAGELIST himl) : m_himl(himl) {}
    ~CImageListHolder()
    {
        if (m_himl)
            ComCtl32::ImageList_Destroy(m_himl);
    }
    CImageListHolder(const CImageListHolder&) = delete;
    CImageListHolder& operator=(const CImageListHolder&) = delete;

    HIMAGELIST Get() const { return m_himl; }
    // Hands ownership to the caller; the destructor then finds null and destroys nothing.
    HIMAGELIST Release()
    {
        HIMAGELIST himl = m_himl;
        m_himl = nullptr;
        return himl;
    }

private:
    HIMAGELIST m_himl;
};

// Without LVS_SHAREIMAGELISTS the control destroys an attached list with itself; a list it
// refused stays with the holder, which destroys it.
void AttachImageList(CListViewWrapper& wrapper, CImageListHolder& holder, int iImageList)
{
    BOOL fTaken = FALSE;
    wrapper.SetImageList(holder.Get(), iImageList, &fTaken);
    if (fTaken)
        holder.Release();
}

}  // namespace

BOOL CListViewWrapper::AddSampleContent()
{
    // The initial size of 3 matches the number of sample rows.
    CImageListHolder small(ComCtl32::ImageList_Create(16, 16, ILC_COLOR, 3, 0));
    if (!small.Get())
        return FALSE;
    CImageListHolder large(ComCtl32::ImageList_Create(32, 32, ILC_COLOR, 3, 0));
    if (!large.Get())
        return FALSE;

    for (const SampleRow& row : c_rgSampleRows) {
        // A shared resource icon: never destroyed. A null one makes the next call fail.
        HICON hIcon = LoadIconW(g_hInstance, MAKEINTRESOURCEW(row.idIcon));
        // Index -1 appends, so the icons get 0, 1 and 2 in the order of the rows. Stopping at the
        // first failure keeps later icons from moving up to the wrong row.
        if (ComCtl32::ImageList_ReplaceIcon(small.Get(), -1, hIcon) == -1)
            return FALSE;
        if (ComCtl32::ImageList_ReplaceIcon(large.Get(), -1, hIcon) == -1)
            return FALSE;
    }

    // A refused list leaves the control without those icons; the content goes on.
    AttachImageList(*this, small, LVSIL_SMALL);
    AttachImageList(*this, large, LVSIL_NORMAL);

    for (int iColumn = 0; iColumn < static_cast<int>(ARRAYSIZE(c_rgpszColumnTitles)); ++iColumn) {
        LVCOLUMNW column = {};
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = 100;
        column.pszText = const_cast<LPWSTR>(c_rgpszColumnTitles[iColumn]);
        if (InsertColumn(iColumn, &column) == -1)
            return FALSE;
    }

    for (int iRow = 0; iRow < static_cast<int>(ARRAYSIZE(c_rgSampleRows)); ++iRow) {
        const SampleRow& row = c_rgSampleRows[iRow];
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = iRow;
        item.iImage = iRow;

        item.iSubItem = 0;
        item.pszText = const_cast<LPWSTR>(row.pszKind);
        // The row must exist before its other columns can be set: column 0 comes from InsertItem,
        // columns 1 and 2 from SetItem on the same iItem.
        if (InsertItem(&item) == -1)
            return FALSE;
        item.iSubItem = 1;
        item.pszText = const_cast<LPWSTR>(row.pszBreed);
        if (!SetItem(&item))
            return FALSE;
        item.iSubItem = 2;
        item.pszText = const_cast<LPWSTR>(row.pszPrice);
        if (!SetItem(&item))
            return FALSE;
    }
    return TRUE;
}
