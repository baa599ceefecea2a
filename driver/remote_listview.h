// Asks a list view of another process for rectangles. LVM_GETITEMRECT and LVM_GETSUBITEMRECT
// take a pointer in the control's own address space, which no system marshals across
// processes: the rectangle travels through memory allocated in the program's process, for
// programs of the driver's own architecture.
#pragma once

#include <windows.h>

namespace e2e {

class CRemoteListView {
public:
    // hProcess needs PROCESS_VM_OPERATION, PROCESS_VM_READ and PROCESS_VM_WRITE.
    CRemoteListView(HANDLE hProcess, HWND hwndListView);
    ~CRemoteListView();
    CRemoteListView(const CRemoteListView&) = delete;
    CRemoteListView& operator=(const CRemoteListView&) = delete;

    // False when the memory could not be had or the program is of another architecture.
    bool IsValid() const { return m_pRemote != nullptr; }
    // In the list view's client coordinates; code is LVIR_BOUNDS, LVIR_ICON or LVIR_LABEL.
    bool ItemRect(int iItem, int code, RECT* prc) const;
    bool SubItemRect(int iItem, int iSubItem, int code, RECT* prc) const;

private:
    bool Ask(UINT uMsg, int iItem, const RECT& in, RECT* pOut) const;

    HANDLE m_hProcess;
    HWND m_hwndListView;
    void* m_pRemote = nullptr;
};

}  // namespace e2e
