/*
 * Operates another process's windows from outside: starts the program, finds its top-level
 * windows, reads and sets controls, and recognises message boxes and their icons. Control messages
 * that need an answer go through SendTimeout, so a program that hangs cannot hang the driver;
 * clicks, commands and closes are posted. Program owns the process handles and the job, and its
 * waits for a window to appear poll the window lists through WaitFor. Kill resets the process
 * handle to null, which HasExited reads as ended and TopLevelWindows as having no windows.
 */
#include "driver/driver.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "common/dib.h"
#include "common/text.h"
#include "driver/screen_reader.h"

namespace e2e {

namespace {

constexpr DWORD c_msPoll = 20;
// The two control ids that IsMessageBox looks for; a dialog that lacks either one is treated as an
// ordinary dialog.
constexpr int c_idBoxText = 0xFFFF;
constexpr int c_idBoxIcon = 0x440;
constexpr wchar_t c_szMainClass[] = L"Tarnwell";

// The filter and the output list, passed through EnumWindows as its LPARAM. pResult points to the
// caller's vector, which has to outlive the enumeration.
struct EnumState {
    DWORD dwProcessId;
    LPCWSTR pszClass;
    bool fVisibleOnly;
    std::vector<HWND>* pResult;
};

// A top-level window that the lists take: the process's, shown if asked, of the class if one
// is named (exactly: the platform matches class names whatever their case).
bool IsListed(HWND hwnd, const EnumState& state)
{
    // Stays 0 for a window that has gone meanwhile, which matches no started process.
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hwnd, &dwProcessId);
    return dwProcessId == state.dwProcessId && (!state.fVisibleOnly || IsWindowVisible(hwnd)) &&
           (!state.pszClass || GetClass(hwnd) == state.pszClass);
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM lParam)
{
    EnumState* pState = reinterpret_cast<EnumState*>(lParam);
    if (IsListed(hwnd, *pState))
        pState->pResult->push_back(hwnd);
    // TRUE for a rejected window too, since FALSE would end the enumeration.
    return TRUE;
}

// The top-level windows of a class, top first. FindWindowExW leaves the class to the platform,
// where EnumWindows asks for every top-level window's process one call at a time, which under
// Wine was most of what the driver's polling cost. False when the list may lack a window: one
// it was to go on from went away meanwhile, or the order changed under it.
bool FindTopLevelWindows(LPCWSTR pszClass, std::vector<HWND>* pFound)
{
    // Bounds the walk; reaching the bound counts as incomplete, and TopLevelWindows then falls
    // back to EnumWindows.
    constexpr size_t c_cMax = 4096;
    HWND hwndAfter = nullptr;
    while (pFound->size() < c_cMax) {
        HWND hwnd = FindWindowExW(nullptr, hwndAfter, pszClass, nullptr);
        // Null means the end of the list only while the window searched from still exists. If
        // there was none yet, the class simply has no windows.
        if (!hwnd)
            return !hwndAfter || IsWindow(hwndAfter);
        // Meeting a window twice shows that the order changed during the walk, so another one may
        // have been passed over.
        if (std::find(pFound->begin(), pFound->end(), hwnd) != pFound->end())
            return false;
        pFound->push_back(hwnd);
        hwndAfter = hwnd;
    }
    return false;
}

// Polls until found() gives a window, the program ends or the time is up.
template <typename Find>
HWND WaitFor(const Program& program, DWORD msTimeout, Find found)
{
    const ULONGLONG deadline = GetTickCount64() + msTimeout;
    for (;;) {
        // Tried before the exit and time checks, so even a timeout of 0 makes one attempt.
        if (HWND hwnd = found())
            return hwnd;
        if (program.HasExited() || GetTickCount64() >= deadline)
            return nullptr;
        Sleep(c_msPoll);
    }
}

// hIcon drawn on a plain background of cx by cy, row by row from the top.
bool DrawIconOn(HICON hIcon, int cx, int cy, COLORREF clrBackground, std::vector<COLORREF>* pPixels)
{
    void* pBits = nullptr;
    HBITMAP hbm = CreateTopDownDib(cx, cy, &pBits);
    if (!hbm)
        return false;
    HDC hdcMemory = CreateCompatibleDC(nullptr);
    bool fDone = false;
    if (hdcMemory) {
        HGDIOBJ hOld = SelectObject(hdcMemory, hbm);
        HBRUSH hbr = CreateSolidBrush(clrBackground);
        RECT rc = {0, 0, cx, cy};
        FillRect(hdcMemory, &rc, hbr);
        DeleteObject(hbr);
        // With a size of 0 and no DI_DEFAULTSIZE the icon is drawn at its own size, so cx and cy
        // set only the canvas and never stretch it.
        fDone = DrawIconEx(hdcMemory, 0, 0, hIcon, 0, 0, 0, nullptr, DI_NORMAL) != FALSE;
        // GDI may batch its drawing, and the pixels are read straight from the bitmap's memory
        // below, so the batch has to be finished first.
        GdiFlush();
        SelectObject(hdcMemory, hOld);
        DeleteDC(hdcMemory);
    }
    if (fDone) {
        const DWORD* pPixel = static_cast<const DWORD*>(pBits);
        pPixels->resize(static_cast<size_t>(cx) * static_cast<size_t>(cy));
        for (size_t i = 0; i < pPixels->size(); ++i)
            (*pPixels)[i] = ColourOfDibPixel(pPixel[i]);
    }
    // Frees the memory behind pBits, so it has to come after the pixels are copied.
    DeleteObject(hbm);
    return fDone;
}

// Each channel is judged by itself, and a difference of exactly 24 still passes: 255 and 231 are
// similar, 255 and 230 are not.
bool SimilarColour(COLORREF clr1, COLORREF clr2)
{
    const int c_nTolerance = 24;
    return std::abs(GetRValue(clr1) - GetRValue(clr2)) <= c_nTolerance &&
           std::abs(GetGValue(clr1) - GetGValue(clr2)) <= c_nTolerance &&
           std::abs(GetBValue(clr1) - GetBValue(clr2)) <= c_nTolerance;
}

}  // namespace

// Wine maps drive Z: to the Unix root by default, so /tmp/a.bmp becomes Z:\tmp\a.bmp. A path that
// does not start with a slash is returned unchanged.
std::wstring WindowsPathFromUnix(const std::wstring& path)
{
    if (path.empty() || path[0] != L'/')
        return path;
    std::wstring result = L"Z:" + path;
    std::replace(result.begin(), result.end(), L'/', L'\\');
    return result;
}

const char* IconName(Icon icon)
{
    switch (icon) {
    case Icon::None: return "none";
    case Icon::Information: return "information";
    case Icon::Warning: return "warning";
    case Icon::Error: return "error";
    case Icon::Question: return "question";
    case Icon::Unknown: break;
    }
    return "unknown";
}

std::wstring GetText(HWND hwnd)
{
    LRESULT cch = 0;
    if (!SendTimeout(hwnd, WM_GETTEXTLENGTH, 0, 0, &cch))
        return std::wstring();
    // One character more for the terminating null, which WM_GETTEXT counts in the buffer size but
    // not in its answer. The resize below drops it, along with any slack if the text became
    // shorter between the two messages.
    std::wstring text(static_cast<size_t>(cch) + 1, L'\0');
    LRESULT cchCopied = 0;
    if (!SendTimeout(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), &cchCopied))
        return std::wstring();
    text.resize(static_cast<size_t>(cchCopied));
    return text;
}

std::wstring GetClass(HWND hwnd)
{
    WCHAR szClass[256];
    const int cch = GetClassNameW(hwnd, szClass, 256);
    // On failure the count is 0 and the buffer is not read; the result is an empty string.
    return std::wstring(szClass, cch > 0 ? static_cast<size_t>(cch) : 0);
}

// False means that no answer came, and *pResult then keeps its value. An answer of zero is still a
// success here, so callers for whom zero is a refusal test the result themselves.
bool SendTimeout(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(hwnd, uMsg, wParam, lParam, SMTO_ABORTIFHUNG, c_msSendTimeout, &result))
        return false;
    if (pResult)
        *pResult = static_cast<LRESULT>(result);
    return true;
}

bool IsMessageBox(HWND hwnd)
{
    return GetClass(hwnd) == c_szDialogClass && GetDlgItem(hwnd, c_idBoxText) && GetDlgItem(hwnd, c_idBoxIcon);
}

bool CaptureClient(HWND hwnd, int* pcx, int* pcy, std::vector<COLORREF>* pPixels)
{
    ScreenReader reader;
    std::vector<uint32_t> bits;
    int cx = 0;
    int cy = 0;
    if (!reader.ReadClient(hwnd, &cx, &cy, &bits))
        return false;
    // The outputs are touched only after a successful read, so a failure leaves the caller's
    // values as they were.
    pPixels->resize(bits.size());
    for (size_t i = 0; i < bits.size(); ++i)
        (*pPixels)[i] = ColourOfDibPixel(bits[i]);
    *pcx = cx;
    *pcy = cy;
    return true;
}

namespace {

// One attempt. Unknown makes ReadBoxIcon try again while time remains, whereas None is a final
// answer: the box has no icon to show.
Icon ReadBoxIconOnce(HWND hwnd)
{
    HWND hwndIcon = GetDlgItem(hwnd, c_idBoxIcon);
    if (!hwndIcon)
        return Icon::Unknown;
    LRESULT lIcon = 0;
    if (!SendTimeout(hwndIcon, STM_GETICON, 0, 0, &lIcon))
        return Icon::Unknown;
    if (!lIcon || !IsWindowVisible(hwndIcon))
        return Icon::None;
    // An icon handle means nothing outside its process, so the icon is told by its pixels:
    // each system icon is drawn here on the box's background and compared with the screen.
    // A box too wide for the screen is centred off its edge: move it so the icon shows, as a
    // user would drag it, and read it once it has been painted there.
    RECT rcIcon;
    GetWindowRect(hwndIcon, &rcIcon);
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    const int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    // The shift that brings the icon back onto the screen: a left edge at -30 gives 30, and a
    // right edge at 1930 on a screen 1920 wide gives -10.
    const int dx = rcIcon.left < 0 ? -rcIcon.left : rcIcon.right > cxScreen ? cxScreen - rcIcon.right : 0;
    const int dy = rcIcon.top < 0 ? -rcIcon.top : rcIcon.bottom > cyScreen ? cyScreen - rcIcon.bottom : 0;
    if (dx || dy) {
        RECT rcBox;
        GetWindowRect(hwnd, &rcBox);
        SetWindowPos(hwnd, nullptr, rcBox.left + dx, rcBox.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return Icon::Unknown;
    }
    int cx = 0, cy = 0;
    std::vector<COLORREF> shown;
    if (!CaptureClient(hwndIcon, &cx, &cy, &shown))
        return Icon::Unknown;
    static const struct {
        LPCWSTR pszId;
        Icon icon;
    } c_icons[] = {
        {IDI_INFORMATION, Icon::Information},
        {IDI_WARNING, Icon::Warning},
        {IDI_ERROR, Icon::Error},
        {IDI_QUESTION, Icon::Question},
    };
    Icon best = Icon::Unknown;
    // Starts one above the limit because the test below is a strict less-than: 1024 pixels give
    // 21, so 20 differing pixels still match and 21 do not. After a match it holds the count that
    // a later icon has to beat.
    size_t cBestDifferent = shown.size() / 50 + 1;  // at most 2% of the pixels may differ
    for (const auto& entry : c_icons) {
        std::vector<COLORREF> drawn;
        // System icons loaded without an instance are shared, so they are not destroyed after use.
        HICON hIcon = LoadIconW(nullptr, entry.pszId);
        // The first captured pixel serves as the background colour, which takes the icon's top
        // left corner to be transparent.
        if (!hIcon || !DrawIconOn(hIcon, cx, cy, shown.front(), &drawn))
            continue;
        size_t cDifferent = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (!SimilarColour(shown[i], drawn[i]))
                ++cDifferent;
        }
        if (cDifferent < cBestDifferent) {
            cBestDifferent = cDifferent;
            best = entry.icon;
        }
    }
    return best;
}

}  // namespace

Icon ReadBoxIcon(HWND hwnd, DWORD msTimeout)
{
    // The pixels reach the screen when the program goes idle: try again until they match.
    const ULONGLONG deadline = GetTickCount64() + msTimeout;
    for (;;) {
        const Icon icon = ReadBoxIconOnce(hwnd);
        // Checked after an attempt, so at least one read is made whatever the timeout; a box that
        // has closed ends the wait early.
        if (icon != Icon::Unknown || GetTickCount64() >= deadline || !IsWindow(hwnd))
            return icon;
        Sleep(c_msPoll);
    }
}

MessageBoxInfo ReadMessageBox(HWND hwnd, DWORD msIconTimeout)
{
    MessageBoxInfo info;
    info.hwnd = hwnd;
    info.hwndOwner = GetWindow(hwnd, GW_OWNER);
    info.caption = GetText(hwnd);
    if (HWND hwndText = GetDlgItem(hwnd, c_idBoxText))
        info.text = GetText(hwndText);
    // The slow step: it may poll for up to msIconTimeout and may move the box on the screen.
    info.icon = ReadBoxIcon(hwnd, msIconTimeout);
    return info;
}

bool SetControlText(HWND hwndDialog, int id, const std::wstring& text)
{
    HWND hwnd = GetDlgItem(hwndDialog, id);
    LRESULT lResult = 0;
    // Delivery alone is not enough: WM_SETTEXT answers nonzero only when the control took the
    // text.
    return hwnd && SendTimeout(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &lResult) && lResult;
}

std::wstring GetControlText(HWND hwndDialog, int id)
{
    HWND hwnd = GetDlgItem(hwndDialog, id);
    return hwnd ? GetText(hwnd) : std::wstring();
}

bool SetCheck(HWND hwndDialog, int id, bool fChecked)
{
    HWND hwnd = GetDlgItem(hwndDialog, id);
    // BM_SETCHECK answers zero in any case, so only delivery is tested. It changes the state
    // without the BN_CLICKED notification that a click sends.
    return hwnd && SendTimeout(hwnd, BM_SETCHECK, fChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int GetCheck(HWND hwndDialog, int id)
{
    HWND hwnd = GetDlgItem(hwndDialog, id);
    LRESULT lResult = 0;
    // -1 lies outside the BST_ values, so a missing or silent control cannot be mistaken for an
    // unchecked one.
    if (!hwnd || !SendTimeout(hwnd, BM_GETCHECK, 0, 0, &lResult))
        return -1;
    return static_cast<int>(lResult);
}

bool ClickButton(HWND hwndDialog, int id)
{
    HWND hwnd = GetDlgItem(hwndDialog, id);
    // Posted because a click may open a modal box, which would hold up a sent message until it
    // closed. True therefore means queued, not handled.
    return hwnd && PostMessageW(hwnd, BM_CLICK, 0, 0);
}

// Each end of the selection has 16 bits in the result, so positions up to 65535 can be told.
bool GetSelection(HWND hwndDialog, int id, DWORD* pStart, DWORD* pEnd)
{
    HWND hwnd = GetDlgItem(hwndDialog, id);
    LRESULT lResult = 0;
    // The pointers would not cross the process boundary; the packed result does.
    if (!hwnd || !SendTimeout(hwnd, EM_GETSEL, 0, 0, &lResult))
        return false;
    *pStart = LOWORD(static_cast<DWORD>(lResult));
    *pEnd = HIWORD(static_cast<DWORD>(lResult));
    return true;
}

HWND HeaderOf(HWND hwndListView)
{
    LRESULT lHeader = 0;
    if (!hwndListView || !SendTimeout(hwndListView, LVM_GETHEADER, 0, 0, &lHeader))
        return nullptr;
    // Unlike an icon handle, a window handle is valid in every process of the desktop, so it can
    // be used as it comes.
    return reinterpret_cast<HWND>(lHeader);
}

bool ColumnHeaderPoint(HWND hwndListView, int column, HWND* phwndHeader, LPARAM* plPoint, std::string* pWhy)
{
    const HWND hwndHeader = HeaderOf(hwndListView);
    if (!hwndHeader) {
        *pWhy = "no column headers";
        return false;
    }
    *phwndHeader = hwndHeader;
    LRESULT lResult = 0;
    int x = 0;
    for (int i = 0; i <= column; ++i) {
        if (!SendTimeout(hwndListView, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0, &lResult)) {
            *pWhy = "no width for column " + std::to_string(i);
            return false;
        }
        // Full widths of the columns before the wanted one, then half of its own: widths 100, 80
        // and 60 put column 2 at 210. The sum takes the columns to be displayed in index order.
        x += i < column ? static_cast<int>(lResult) : static_cast<int>(lResult) / 2;
    }
    *plPoint = MAKELPARAM(x, 4);
    return true;
}

bool StartProcess(LPCWSTR pszExe, const std::wstring& commandLine, BOOL fInheritHandles, DWORD dwCreationFlags,
                  STARTUPINFOW* psi, PROCESS_INFORMATION* ppi, DWORD* pdwError)
{
    // CreateProcessW may write into its command line, so it gets a private copy.
    std::wstring line = commandLine;
    // Under a heavily loaded Wine server a process start now and then fails with
    // ERROR_INTERNAL_ERROR before the program has run at all; such a start is tried again. Any
    // other failure (a missing or invalid file) is final at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            Sleep(250);
        if (CreateProcessW(pszExe, &line[0], nullptr, nullptr, fInheritHandles, dwCreationFlags, nullptr, nullptr, psi,
                           ppi)) {
            *pdwError = ERROR_SUCCESS;
            return true;
        }
        *pdwError = GetLastError();
        if (*pdwError != ERROR_INTERNAL_ERROR)
            break;
    }
    return false;
}

Program::~Program()
{
    // Ends a program that is still running, so an early return in the owner leaves neither a
    // process nor open handles behind.
    Kill();
}

bool Program::Start(const std::wstring& exe, const std::vector<std::wstring>& args, std::string* pError,
                    const BeforeResume& beforeResume)
{
    const std::wstring line = BuildCommandLine(exe, args);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    DWORD dwError = ERROR_SUCCESS;
    // Created suspended, so that the job and beforeResume are in place before any of the program's
    // own code runs.
    if (!StartProcess(exe.c_str(), line, FALSE, CREATE_SUSPENDED, &si, &m_pi, &dwError)) {
        if (pError)
            *pError = "CreateProcessW failed for " + Narrow(line) + ", error " + std::to_string(dwError);
        // A null process handle is what tells Kill and HasExited that there is no process here.
        m_pi = PROCESS_INFORMATION();
        return false;
    }
    // In a job that ends with the driver: a driver that is itself killed leaves no program behind.
    m_hJob = CreateJobObjectW(nullptr, nullptr);
    if (m_hJob) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        // The job is optional: if it cannot be set up, the program runs without one and m_hJob
        // stays null.
        if (!SetInformationJobObject(m_hJob, JobObjectExtendedLimitInformation, &limits, sizeof(limits)) ||
            !AssignProcessToJobObject(m_hJob, m_pi.hProcess)) {
            CloseHandle(m_hJob);
            m_hJob = nullptr;
        }
    }
    std::string why;
    // An empty hook is skipped. One that refuses ends the start, and Kill removes the process
    // while it is still suspended.
    if (beforeResume && !beforeResume(m_pi, &why)) {
        if (pError)
            *pError = why;
        Kill();
        return false;
    }
    ResumeThread(m_pi.hThread);
    return true;
}

bool Program::HasExited() const
{
    // Having no process counts as ended, so WaitFor gives up after one attempt instead of waiting
    // out its time.
    return !m_pi.hProcess || WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0;
}

std::vector<HWND> Program::TopLevelWindows(LPCWSTR pszClass, bool fVisibleOnly) const
{
    std::vector<HWND> result;
    if (!m_pi.hProcess)
        return result;
    EnumState state = {m_pi.dwProcessId, pszClass, fVisibleOnly, &result};
    std::vector<HWND> found;
    // The search by class is used only if it was complete. Its finds are kept apart from result,
    // so the fallback starts with an empty list and adds nothing twice.
    if (pszClass && FindTopLevelWindows(pszClass, &found)) {
        for (HWND hwnd : found) {
            if (IsListed(hwnd, state))
                result.push_back(hwnd);
        }
        return result;
    }
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
    return result;
}

std::vector<HWND> Program::MessageBoxes() const
{
    std::vector<HWND> boxes;
    for (HWND hwnd : TopLevelWindows(c_szDialogClass, true)) {
        if (IsMessageBox(hwnd))
            boxes.push_back(hwnd);
    }
    return boxes;
}

HWND Program::MainWindow() const
{
    // A hidden main window counts as absent, and PostCommand and CloseMainWindow then return
    // false.
    std::vector<HWND> windows = TopLevelWindows(c_szMainClass, true);
    return windows.empty() ? nullptr : windows.front();
}

HWND Program::WaitForMainWindow(DWORD msTimeout) const
{
    return WaitFor(*this, msTimeout, [this] { return MainWindow(); });
}

HWND Program::WaitForMessageBox(DWORD msTimeout) const
{
    return WaitFor(*this, msTimeout, [this]() -> HWND {
        std::vector<HWND> boxes = MessageBoxes();
        // EnumWindows goes top first: the newest box is on top.
        return boxes.empty() ? nullptr : boxes.front();
    });
}

HWND Program::FindDialog(const std::wstring& caption) const
{
    for (HWND hwnd : TopLevelWindows(c_szDialogClass, true)) {
        // Message boxes share the dialog class, so they are ruled out before the caption is
        // compared, which has to match exactly.
        if (!IsMessageBox(hwnd) && GetText(hwnd) == caption)
            return hwnd;
    }
    return nullptr;
}

HWND Program::WaitForDialog(const std::wstring& caption, DWORD msTimeout) const
{
    return WaitFor(*this, msTimeout, [&] { return FindDialog(caption); });
}

HWND Program::WaitForFirstWindow(DWORD msTimeout) const
{
    return WaitFor(*this, msTimeout, [this]() -> HWND {
        // Boxes come before the main window, so CloseAsUser answers an open box before it tries to
        // close the window behind it.
        std::vector<HWND> boxes = MessageBoxes();
        if (!boxes.empty())
            return boxes.front();
        return MainWindow();
    });
}

bool Program::WaitForWindowGone(HWND hwnd, DWORD msTimeout) const
{
    const ULONGLONG deadline = GetTickCount64() + msTimeout;
    // A window that is merely hidden counts as gone too.
    while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(c_msPoll);
    }
    return true;
}

bool Program::WaitForIdle(DWORD msSettle) const
{
    if (!m_pi.hProcess)
        return false;
    // This reports the program's first idle state after its start and not later ones, so the fixed
    // pause follows in every case to let further painting settle.
    const DWORD dwResult = WaitForInputIdle(m_pi.hProcess, c_msWindowTimeout);
    Sleep(msSettle);
    return dwResult == 0;
}

HWND Program::FocusWindow() const
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    // Asks about the program's first thread, as CreateProcessW reported it; GetFocus would tell
    // only of the calling thread's own windows.
    if (!GetGUIThreadInfo(m_pi.dwThreadId, &info))
        return nullptr;
    return info.hwndFocus;
}

bool Program::PostCommand(UINT id) const
{
    HWND hwnd = MainWindow();
    // A high word of 0 marks a menu command; CMainWindow::OnCommand turns down anything else.
    return hwnd && PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

bool Program::CloseMainWindow() const
{
    HWND hwnd = MainWindow();
    return hwnd && PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

bool Program::WaitForExit(DWORD msTimeout, DWORD* pExitCode)
{
    if (!m_pi.hProcess)
        return false;
    if (WaitForSingleObject(m_pi.hProcess, msTimeout) != WAIT_OBJECT_0) {
        // Killing also resets m_pi, so a later WaitForExit returns false at once, and *pExitCode
        // is left unwritten. After a normal exit the handles stay open until Kill.
        Kill();
        return false;
    }
    DWORD dwExitCode = 0;
    GetExitCodeProcess(m_pi.hProcess, &dwExitCode);
    if (pExitCode)
        *pExitCode = dwExitCode;
    return true;
}

void Program::Kill()
{
    // Makes repeated calls harmless, such as an explicit Kill followed by the destructor.
    if (!m_pi.hProcess)
        return;
    if (WaitForSingleObject(m_pi.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(m_pi.hProcess, 0xDEAD);
        // TerminateProcess returns before the process is gone, so its end is awaited, though no
        // longer than c_msExitTimeout.
        WaitForSingleObject(m_pi.hProcess, c_msExitTimeout);
    }
    CloseHandle(m_pi.hThread);
    CloseHandle(m_pi.hProcess);
    m_pi = PROCESS_INFORMATION();
    if (m_hJob) {
        // With the kill-on-close limit set, closing the last handle also ends any process still in
        // the job, such as a child the program started.
        CloseHandle(m_hJob);
        m_hJob = nullptr;
    }
}

}  // namespace e2e
