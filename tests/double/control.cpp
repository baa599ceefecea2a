/*
 * Puts a window procedure in front of the list view's own. It answers the interface query with
 * objects from interface.cpp, keeps the background and watermark images itself, and hands other
 * messages to the original procedure. A message with an entry in c_rgMessages is logged and put to
 * the answer table first, unless an interface slot sent it, because the slot has done both
 * already. The state is global, so it serves one list view per process.
 */
#include "double/control.h"

#include <commctrl.h>
#include <shobjidl.h>

#include <string>

#include "double/answers.h"
#include "double/interface.h"
#include "double/log.h"

namespace listview_double {

namespace {

// 0x1000 + 189 = 0x10BD. SubclassProc takes this message before the operation table, so it is not
// logged as a message.
constexpr UINT c_uQueryInterface = LVM_FIRST + 189;
const IID c_iidListView = {0x2FFE2979, 0x5928, 0x4386, {0x9C, 0xDB, 0x8E, 0x1F, 0x15, 0xB7, 0x2F, 0xB4}};
// A URL longer than this is not kept whole; the program hands over at most 259 characters.
constexpr size_t c_cchUrlMax = 2048;
// What the unterminated answer fills the rest of the caller's buffer with.
constexpr wchar_t c_chFill = L'~';

// What the last set handed over, kept so that a get can return it. The url is a copy and does not
// depend on the caller's buffer.
struct Image {
    ULONG ulFlags = 0;
    HBITMAP hbm = nullptr;
    std::wstring url;
    int xOffsetPercent = 0;
    int yOffsetPercent = 0;
};

// The procedure that was in place before the subclassing; whatever the double does not answer
// itself goes there.
WNDPROC g_pfnControl = nullptr;
Image g_background;
// Starts with the watermark flag, so a get before any set still describes a watermark, with no
// bitmap.
Image g_watermark = {LVBKIF_TYPE_WATERMARK, nullptr, std::wstring(), 0, 0};
// A real GDI handle of the wrong kind, made on first use and handed out in place of a bitmap.
HBRUSH g_hbrNotBitmap = nullptr;

// The dual-road messages, by the operation names of the answer table.
const struct {
    UINT uMsg;
    const char* pszOperation;
} c_rgMessages[] = {
    {LVM_GETBKCOLOR, "GetBkColor"},
    {LVM_SETBKCOLOR, "SetBkColor"},
    {LVM_SETTEXTBKCOLOR, "SetTextBkColor"},
    {LVM_GETBKIMAGEW, "GetBkImage"},
    {LVM_SETBKIMAGEW, "SetBkImage"},
    {LVM_GETSELECTEDCOLUMN, "GetSelectedColumn"},
    {LVM_SETSELECTEDCOLUMN, "SetSelectedColumn"},
    {LVM_GETITEMCOUNT, "GetItemCount"},
    {LVM_GETITEMRECT, "GetItemRect"},
    {LVM_INSERTCOLUMNW, "InsertColumn"},
    {LVM_INSERTITEMW, "InsertItem"},
    {LVM_SETITEMW, "SetItem"},
    {LVM_SETIMAGELIST, "SetImageList"},
    {LVM_SETEXTENDEDLISTVIEWSTYLE, "SetExtendedStyle"},
    {LVM_SETVIEW, "SetView"},
};

// Null means the message has no operation name: it is neither logged nor refused.
const char* OperationOf(UINT uMsg)
{
    for (const auto& known : c_rgMessages) {
        if (known.uMsg == uMsg)
            return known.pszOperation;
    }
    return nullptr;
}

// What a refused message answers: -1 where the message's result is an index or a view.
LRESULT FailureResult(UINT uMsg)
{
    // For these four, 0 is a valid result, such as column 0 or item 0, so a refusal needs -1. For
    // the others 0 reads as FALSE or as nothing.
    switch (uMsg) {
    case LVM_SETVIEW:
    case LVM_GETSELECTEDCOLUMN:
    case LVM_INSERTCOLUMNW:
    case LVM_INSERTITEMW:
        return -1;
    default:
        return 0;
    }
}

// Answers 1 with an object whose single reference belongs to the caller, or 0 for a refusal, a
// null pointer, an unknown interface or a failed allocation. A hollow answer still succeeds here;
// only the calls on the object fail.
LRESULT QueryInterface(HWND hwnd, const IID* piid, void** ppv)
{
    const Answer answer = AnswerFor("QueryInterface");
    if (answer == Answer::NoInterface || !piid || !ppv)
        return 0;
    const bool fHollow = answer == Answer::Hollow;
    if (IsEqualIID(*piid, c_iidListView))
        *ppv = CreateListView(hwnd, fHollow);
    else if (IsEqualIID(*piid, IID_IVisualProperties))
        *ppv = CreateVisualProperties(fHollow);
    else
        return 0;
    return *ppv ? 1 : 0;
}

// Setting the same handle again must not delete it, as it stays in use.
void Replace(HBITMAP* phbmKept, HBITMAP hbmNew)
{
    // The control owns the bitmaps handed to it: the one it lets go of is deleted.
    if (*phbmKept && *phbmKept != hbmNew)
        DeleteObject(*phbmKept);
    *phbmKept = hbmNew;
}

LRESULT SetImage(HWND hwnd, const LVBKIMAGEW* pImage)
{
    if (!pImage)
        return FALSE;
    // A watermark is kept here alone and not passed on to Wine; the old bitmap is deleted when
    // another one replaces it.
    if (pImage->ulFlags & LVBKIF_TYPE_WATERMARK) {
        g_watermark.ulFlags = pImage->ulFlags;
        Replace(&g_watermark.hbm, pImage->hbm);
        return TRUE;
    }
    g_background.ulFlags = pImage->ulFlags;
    // Stored without Replace, because the bitmap is also handed to Wine below, which deletes it;
    // deleting it here as well would free it twice.
    g_background.hbm = pImage->hbm;
    g_background.url.clear();
    // Copied only when the source is a URL. wcsnlen stops at the limit, so a text without a
    // terminator is not read beyond it.
    if ((pImage->ulFlags & LVBKIF_SOURCE_MASK) == LVBKIF_SOURCE_URL && pImage->pszImage)
        g_background.url.assign(pImage->pszImage, wcsnlen(pImage->pszImage, c_cchUrlMax));
    g_background.xOffsetPercent = pImage->xOffsetPercent;
    g_background.yOffsetPercent = pImage->yOffsetPercent;
    // Wine keeps (and at length deletes) a bitmap it is given, and paints it.
    CallWindowProcW(g_pfnControl, hwnd, LVM_SETBKIMAGEW, 0, reinterpret_cast<LPARAM>(pImage));
    return TRUE;
}

LRESULT GetImage(LVBKIMAGEW* pImage)
{
    if (!pImage)
        return FALSE;
    // The caller's flags choose which image is returned, so they must be read before the next
    // lines overwrite them.
    const Image& kept = (pImage->ulFlags & LVBKIF_TYPE_WATERMARK) ? g_watermark : g_background;
    const Answer answer = AnswerFor("GetBkImage");
    pImage->ulFlags = kept.ulFlags;
    pImage->hbm = kept.hbm;
    if (answer == Answer::NotBitmap) {
        if (!g_hbrNotBitmap)
            g_hbrNotBitmap = CreateSolidBrush(RGB(1, 2, 3));
        pImage->hbm = reinterpret_cast<HBITMAP>(g_hbrNotBitmap);
    }
    if (pImage->pszImage && pImage->cchImageMax > 0) {
        const size_t cchMax = pImage->cchImageMax;
        if (answer == Answer::Unterminated) {
            // Fills the whole buffer: the url "ab" in a buffer of 4 gives "ab~~".
            for (size_t i = 0; i < cchMax; ++i)
                pImage->pszImage[i] = i < kept.url.size() ? kept.url[i] : c_chFill;
        } else if ((kept.ulFlags & LVBKIF_SOURCE_MASK) == LVBKIF_SOURCE_URL) {
            // Leaves room for the terminator: "abcd" in a buffer of 4 is cut to "abc". For an
            // image without a URL the caller's text buffer is left untouched.
            const size_t cch = kept.url.size() < cchMax ? kept.url.size() : cchMax - 1;
            kept.url.copy(pImage->pszImage, cch);
            pImage->pszImage[cch] = L'\0';
        }
    }
    pImage->xOffsetPercent = kept.xOffsetPercent;
    pImage->yOffsetPercent = kept.yOffsetPercent;
    return TRUE;
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The query passes the interface id in wParam and the address for the result in lParam.
    if (uMsg == c_uQueryInterface)
        return QueryInterface(hwnd, reinterpret_cast<const IID*>(wParam), reinterpret_cast<void**>(lParam));
    if (const char* pszOperation = OperationOf(uMsg)) {
        // A slot has already had the answer table's say.
        if (!InSlot()) {
            LogLine("message 0x%04X", uMsg);
            const Answer answer = AnswerFor(pszOperation);
            // Other answers go on as success; GetImage itself deals with those that alter the
            // image returned.
            if (answer == Answer::Fail || answer == Answer::NotImpl)
                return FailureResult(uMsg);
        }
        if (uMsg == LVM_SETBKIMAGEW)
            return SetImage(hwnd, reinterpret_cast<const LVBKIMAGEW*>(lParam));
        if (uMsg == LVM_GETBKIMAGEW)
            return GetImage(reinterpret_cast<LVBKIMAGEW*>(lParam));
    }
    // The last message a window gets, so the handles the double owns are released here. The
    // background bitmap is left to Wine, which was given it.
    if (uMsg == WM_NCDESTROY) {
        Replace(&g_watermark.hbm, nullptr);
        if (g_hbrNotBitmap)
            DeleteObject(g_hbrNotBitmap);
        g_hbrNotBitmap = nullptr;
    }
    return CallWindowProcW(g_pfnControl, hwnd, uMsg, wParam, lParam);
}

}  // namespace

void SubclassListView(HWND hwnd)
{
    // The returned procedure is the only link to the real control. Subclassing the same window
    // twice would store SubclassProc here and make it call itself without end.
    g_pfnControl = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
}

}  // namespace listview_double
