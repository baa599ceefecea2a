/*
 * Fills a list view with a fixed set of three rows, driven by two constant tables. Two image lists
 * are created first and receive the rows' icons in table order; then they are handed to the
 * control, and the columns and items follow. The position in the table ties everything together:
 * row i becomes item i and shows image i. FALSE means that an image list function was not passed
 * or an image list could not be created, and in that case the control has been sent nothing.
 */
#include "bench/sample_content.h"

#include "res/resource.h"

namespace {

struct Row {
    UINT idIcon;
    LPCWSTR pszKind;
    LPCWSTR pszBreed;
    LPCWSTR pszPrice;
};

// Reordering the rows is harmless, as the icons are appended in this same order. Adding one also
// means raising the image lists' initial size below.
const Row c_rgRows[] = {
    {IDI_DOG, L"Dog", L"Poodle", L"$300.00"},
    {IDI_CAT, L"Cat", L"Siamese", L"$100.00"},
    {IDI_FISH, L"Fish", L"Angel Fish", L"$10.00"},
};
const LPCWSTR c_rgpszColumns[] = {L"Kind", L"Breed", L"Price"};

}  // namespace

BOOL FillWithSampleContent(HWND hwndList, HINSTANCE hInstance, PfnImageListCreate pfnCreate,
                           PfnImageListReplaceIcon pfnReplaceIcon)
{
    if (!pfnCreate || !pfnReplaceIcon)
        return FALSE;
    // Room for exactly three images with no growth, one per row; ILC_COLOR creates no mask.
    HIMAGELIST himlSmall = pfnCreate(16, 16, ILC_COLOR, 3, 0);
    HIMAGELIST himlLarge = pfnCreate(32, 32, ILC_COLOR, 3, 0);
    if (!himlSmall || !himlLarge)
        return FALSE;
    for (const Row& row : c_rgRows) {
        // LoadIconW returns a shared icon, which must not be destroyed here. The index -1 in the
        // calls below appends.
        HICON hIcon = LoadIconW(hInstance, MAKEINTRESOURCEW(row.idIcon));
        pfnReplaceIcon(himlSmall, -1, hIcon);
        pfnReplaceIcon(himlLarge, -1, hIcon);
    }
    // Unless it has the LVS_SHAREIMAGELISTS style, the control owns both lists from here on and
    // destroys them with itself.
    SendMessageW(hwndList, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(himlSmall));
    SendMessageW(hwndList, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(himlLarge));
    for (int i = 0; i < static_cast<int>(ARRAYSIZE(c_rgpszColumns)); ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_WIDTH | LVCF_TEXT;
        column.cx = 100;
        column.pszText = const_cast<LPWSTR>(c_rgpszColumns[i]);
        SendMessageW(hwndList, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    for (int i = 0; i < static_cast<int>(ARRAYSIZE(c_rgRows)); ++i) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.iImage = i;
        item.pszText = const_cast<LPWSTR>(c_rgRows[i].pszKind);
        // An item is inserted through its subitem 0; the breed and the price are then set on the
        // existing item as subitems 1 and 2.
        SendMessageW(hwndList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = const_cast<LPWSTR>(c_rgRows[i].pszBreed);
        SendMessageW(hwndList, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 2;
        item.pszText = const_cast<LPWSTR>(c_rgRows[i].pszPrice);
        SendMessageW(hwndList, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    return TRUE;
}
