/*
 * Gets item rectangles from a list view in another process through one RECT-sized block allocated
 * there. The constructor allocates it, a query writes its input, sends the message and reads the
 * answer back, and the destructor frees it. Queries share the block, so they must not overlap, and
 * the process handle must outlive the object.
 */
#include "driver/remote_listview.h"

#include <commctrl.h>

#include "driver/driver.h"

namespace e2e {

namespace {

// A 32-bit program under a 64-bit system runs under WOW64; both sides must agree on it for the
// RECT's address to mean the same in both.
bool IsSameArchitecture(HANDLE hProcess)
{
    BOOL fOtherWow64 = FALSE;
    BOOL fOwnWow64 = FALSE;
    return IsWow64Process(hProcess, &fOtherWow64) && IsWow64Process(GetCurrentProcess(), &fOwnWow64) &&
           fOtherWow64 == fOwnWow64;
}

}  // namespace

CRemoteListView::CRemoteListView(HANDLE hProcess, HWND hwndListView)
    : m_hProcess(hProcess), m_hwndListView(hwndListView)
{
    if (IsSameArchitecture(hProcess))
        m_pRemote = VirtualAllocEx(hProcess, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

CRemoteListView::~CRemoteListView()
{
    if (m_pRemote)
        VirtualFreeEx(m_hProcess, m_pRemote, 0, MEM_RELEASE);
}

bool CRemoteListView::ItemRect(int iItem, int code, RECT* prc) const
{
    return Ask(LVM_GETITEMRECT, iItem, {code, 0, 0, 0}, prc);
}

bool CRemoteListView::SubItemRect(int iItem, int iSubItem, int code, RECT* prc) const
{
    // The input travels in the RECT, code in left and subitem in top: subitem 2 with LVIR_BOUNDS
    // (0) goes in as {0, 2, 0, 0}.
    return Ask(LVM_GETSUBITEMRECT, iItem, {code, iSubItem, 0, 0}, prc);
}

bool CRemoteListView::Ask(UINT uMsg, int iItem, const RECT& in, RECT* pOut) const
{
    if (!m_pRemote)
        return false;
    SIZE_T cb = 0;
    LRESULT result = 0;
    RECT out = {};
    // Short-circuiting stops at the first failed step, which leaves *pOut untouched.
    if (!WriteProcessMemory(m_hProcess, m_pRemote, &in, sizeof(in), &cb) || cb != sizeof(in) ||
        !SendTimeout(m_hwndListView, uMsg, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(m_pRemote),
                     &result) ||
        !result || !ReadProcessMemory(m_hProcess, m_pRemote, &out, sizeof(out), &cb) || cb != sizeof(out))
        return false;
    *pOut = out;
    return true;
}

}  // namespace e2e
