// tarnwell-listview-double.dll: loaded into a started tarnwell.exe before its main thread runs,
// it gives the program's list view a full control's answers (double/control.h). It watches the
// main thread's window creation and subclasses the list view as it is created, before the
// program asks it for IListView.
#include <windows.h>
#include <tlhelp32.h>

#include "double/answers.h"
#include "double/control.h"
#include "double/log.h"

namespace {

HHOOK g_hHook = nullptr;

bool IsListViewClass(HWND hwnd)
{
    // Under an activation context the class name may carry the library's version in front.
    static const wchar_t c_szClass[] = L"SysListView32";
    constexpr int c_cchClass = static_cast<int>(sizeof(c_szClass) / sizeof(c_szClass[0])) - 1;
    WCHAR szName[256];
    const int cch = GetClassNameW(hwnd, szName, 256);
    return cch >= c_cchClass && lstrcmpiW(szName + cch - c_cchClass, c_szClass) == 0;
}

LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND && IsListViewClass(reinterpret_cast<HWND>(wParam)))
        listview_double::SubclassListView(reinterpret_cast<HWND>(wParam));
    return CallNextHookEx(g_hHook, nCode, wParam, lParam);
}

// The program's own thread: the one other than the loader's that started first.
DWORD MainThreadId()
{
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return 0;
    DWORD dwMain = 0;
    ULONGLONG earliest = ~0ULL;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL fMore = Thread32First(hSnapshot, &entry); fMore; fMore = Thread32Next(hSnapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId() || entry.th32ThreadID == GetCurrentThreadId())
            continue;
        ULONGLONG created = 0;
        if (HANDLE hThread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID)) {
            FILETIME ftCreation, ftExit, ftKernel, ftUser;
            if (GetThreadTimes(hThread, &ftCreation, &ftExit, &ftKernel, &ftUser))
                created = (static_cast<ULONGLONG>(ftCreation.dwHighDateTime) << 32) | ftCreation.dwLowDateTime;
            CloseHandle(hThread);
        }
        if (!dwMain || created < earliest) {
            dwMain = entry.th32ThreadID;
            earliest = created;
        }
    }
    CloseHandle(hSnapshot);
    return dwMain;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE hinstDll, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(hinstDll);
        if (!listview_double::LoadAnswers())
            listview_double::LogLine("bad answer table");
        const DWORD dwThread = MainThreadId();
        g_hHook = dwThread ? SetWindowsHookExW(WH_CBT, CbtProc, hinstDll, dwThread) : nullptr;
        if (!g_hHook)
            listview_double::LogLine("bad hook, error %lu", GetLastError());
    } else if (dwReason == DLL_PROCESS_DETACH) {
        listview_double::WriteLog();
    }
    return TRUE;
}
