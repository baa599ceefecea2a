// A stand-in for tarnwell.exe that misbehaves in one way, for the tour's runner to meet: a main
// window of the program's class with a list view, the program's menu and dialogs, and no
// logic of its own. The fault comes from the environment the tour hands on:
//   TARNWELL_FAULT=exit-at-start:<code>    ends at once with that exit code
//   TARNWELL_FAULT=no-window               never shows a window
//   TARNWELL_FAULT=crash-at-click          an access violation that nothing handles, when a column
//                                          header is clicked
// and, the first time the menu command of that number comes,
//   TARNWELL_FAULT=hang:<command>          never returns from it
//   TARNWELL_FAULT=crash:<command>         an access violation that nothing handles
//   TARNWELL_FAULT=exit:<command>:<code>   ends with that exit code
//   TARNWELL_FAULT=hang-at-ok:<command>    its dialog never returns from OK
//   TARNWELL_FAULT=box:<command>           shows one box more
//   TARNWELL_FAULT=slow-paint:<command>    turns the list view red, and its next paint empties the
//                                          update region at once but draws only 400 ms later, as
//                                          a program does that gets no CPU on a loaded machine
// TARNWELL_FAULT_WITH lists options (separated by spaces) that must all be on the command line
// for the fault to happen, so that it hits one configuration alone.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

#include "res/resource.h"

namespace {

enum class Fault { None, ExitAtStart, NoWindow, CrashAtClick, Hang, Crash, Exit, HangAtOk, Box, SlowPaint };

struct Plan {
    Fault fault = Fault::None;
    UINT idCommand = 0;
    UINT uExitCode = 0;
};

Plan g_plan;
WNDPROC g_pfnListView = nullptr;
bool g_fSlowPaint = false;

const UINT c_uRegisterFailed = 0x10000;
const UINT c_uCreateFailed = 0x20000;

std::wstring Variable(LPCWSTR pszName)
{
    WCHAR szValue[512];
    const DWORD cch = GetEnvironmentVariableW(pszName, szValue, ARRAYSIZE(szValue));
    return cch > 0 && cch < ARRAYSIZE(szValue) ? std::wstring(szValue, cch) : std::wstring();
}

bool OnCommandLine(const std::wstring& option)
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    bool fFound = false;
    for (int i = 1; argv && i < argc; ++i)
        fFound = fFound || option == argv[i];
    LocalFree(argv);
    return fFound;
}

bool FaultApplies()
{
    const std::wstring with = Variable(L"TARNWELL_FAULT_WITH");
    size_t start = 0;
    while (start < with.size()) {
        size_t end = with.find(L' ', start);
        if (end == std::wstring::npos)
            end = with.size();
        if (end > start && !OnCommandLine(with.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

Plan ReadPlan()
{
    static const struct {
        const wchar_t* pszName;
        Fault fault;
    } c_faults[] = {
        {L"exit-at-start", Fault::ExitAtStart}, {L"no-window", Fault::NoWindow},
        {L"crash-at-click", Fault::CrashAtClick}, {L"hang", Fault::Hang},
        {L"crash", Fault::Crash}, {L"exit", Fault::Exit}, {L"hang-at-ok", Fault::HangAtOk}, {L"box", Fault::Box},
        {L"slow-paint", Fault::SlowPaint},
    };
    Plan plan;
    const std::wstring text = Variable(L"TARNWELL_FAULT");
    if (text.empty() || !FaultApplies())
        return plan;
    const std::wstring name = text.substr(0, text.find(L':'));
    for (const auto& entry : c_faults) {
        if (name == entry.pszName)
            plan.fault = entry.fault;
    }
    // The numbers after the name: the exit code alone, or the command and then the exit code.
    const wchar_t* psz = text.c_str() + name.size();
    UINT numbers[2] = {};
    int cNumbers = 0;
    while (*psz == L':' && cNumbers < 2) {
        wchar_t* pszEnd = nullptr;
        numbers[cNumbers++] = static_cast<UINT>(std::wcstoul(psz + 1, &pszEnd, 0));
        psz = pszEnd;
    }
    if (plan.fault == Fault::ExitAtStart) {
        plan.uExitCode = numbers[0];
    } else {
        plan.idCommand = numbers[0];
        plan.uExitCode = numbers[1];
    }
    return plan;
}

// An exception raised where the window procedure's caller could catch it never ends the
// process, so the access violation happens on a thread of its own, where nothing catches it.
DWORD WINAPI WriteThroughNull(void*)
{
    int* volatile pNothing = nullptr;
    *pNothing = 1;
    return 0;
}

void Crash()
{
    HANDLE hThread = CreateThread(nullptr, 0, WriteThroughNull, nullptr, 0, nullptr);
    if (hThread)
        WaitForSingleObject(hThread, INFINITE);
}

void HangForever()
{
    for (;;)
        Sleep(INFINITE);
}

INT_PTR CALLBACK DialogProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        SetWindowLongPtrW(hwndDlg, DWLP_USER, lParam);
        return TRUE;
    }
    if (uMsg != WM_COMMAND)
        return FALSE;
    const WORD id = LOWORD(wParam);
    if (id == IDOK && g_plan.fault == Fault::HangAtOk &&
        static_cast<UINT>(GetWindowLongPtrW(hwndDlg, DWLP_USER)) == g_plan.idCommand)
        HangForever();
    if (id == IDOK || id == IDCANCEL)
        EndDialog(hwndDlg, id);
    return TRUE;
}

int DialogOf(UINT idCommand)
{
    switch (idCommand) {
    case IDM_BKCOLOR_SET:
    case IDM_SORTCOLOR_SET: return IDD_COLOR;
    case IDM_BITMAP_SET: return IDD_BITMAP;
    case IDM_URL_SET: return IDD_URL;
    case IDM_WATERMARK_SET: return IDD_WATERMARK;
    default: return 0;
    }
}

void OnCommand(HWND hwnd, UINT idCommand)
{
    if (idCommand == g_plan.idCommand && g_plan.fault != Fault::HangAtOk) {
        const Fault fault = g_plan.fault;
        g_plan.fault = Fault::None;
        switch (fault) {
        case Fault::Hang: HangForever(); break;
        case Fault::Exit: ExitProcess(g_plan.uExitCode); break;
        case Fault::Crash: Crash(); break;
        case Fault::Box: MessageBoxW(hwnd, L"One box more", L"Tarnwell", MB_OK | MB_ICONWARNING); break;
        case Fault::SlowPaint:
            // The list view's next paint, the new colour's, is the slow one.
            g_fSlowPaint = true;
            SendMessageW(GetDlgItem(hwnd, IDC_LISTVIEW), LVM_SETBKCOLOR, 0, RGB(0xC0, 0x20, 0x20));
            InvalidateRect(GetDlgItem(hwnd, IDC_LISTVIEW), nullptr, TRUE);
            break;
        default: break;
        }
    }
    if (const int idDialog = DialogOf(idCommand))
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(idDialog), hwnd, DialogProc, idCommand);
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_PAINT && g_fSlowPaint) {
        g_fSlowPaint = false;
        ValidateRect(hwnd, nullptr);
        Sleep(400);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return 0;
    }
    return CallWindowProcW(g_pfnListView, hwnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE: {
        // Report view with columns, so that a column header can be clicked.
        HWND hwndListView = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                            WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 0, 0, hwnd,
                                            reinterpret_cast<HMENU>(IDC_LISTVIEW), nullptr, nullptr);
        if (!hwndListView)
            return -1;
        g_pfnListView = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwndListView, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListViewProc)));
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 120;
        for (const wchar_t* pszName : {L"Name", L"Kind"}) {
            column.pszText = const_cast<LPWSTR>(pszName);
            SendMessageW(hwndListView, LVM_INSERTCOLUMNW, 99, reinterpret_cast<LPARAM>(&column));
        }
        return 0;
    }
    case WM_SIZE:
        MoveWindow(GetDlgItem(hwnd, IDC_LISTVIEW), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_COMMAND:
        OnCommand(hwnd, LOWORD(wParam));
        return 0;
    case WM_NOTIFY:
        if (g_plan.fault == Fault::CrashAtClick && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_COLUMNCLICK)
            Crash();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, uMsg, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int)
{
    g_plan = ReadPlan();
    if (g_plan.fault == Fault::ExitAtStart)
        ExitProcess(g_plan.uExitCode);
    if (g_plan.fault == Fault::NoWindow)
        HangForever();
    const INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"Tarnwell";
    // Its own failures are told apart from any other end with exit code 1: the exit code
    // carries the step and GetLastError (with no display to open, window creation fails with 0).
    if (!RegisterClassW(&wc))
        return static_cast<int>(c_uRegisterFailed | GetLastError());
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Tarnwell", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                640, 480, nullptr, LoadMenuW(hInstance, MAKEINTRESOURCEW(IDM_MAIN)), hInstance, nullptr);
    if (!hwnd)
        return static_cast<int>(c_uCreateFailed | GetLastError());
    ShowWindow(hwnd, SW_SHOW);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
