// Drives a started tarnwell.exe from outside, as a user would: finds its windows, reads its
// message boxes, fills and presses dialog controls, and waits for it to end. Every wait is
// bounded; a program that outlives its driver is ended by its own process handle.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/command_line.h"

namespace e2e {

// How long a step waits for the program before it counts as hung.
constexpr DWORD c_msWindowTimeout = 15000;
constexpr DWORD c_msExitTimeout = 10000;
// How long SendTimeout waits for an answer.
constexpr UINT c_msSendTimeout = 5000;

// The Windows path that Wine maps a Unix path to: Z: and backslashes. A path that already
// looks like a Windows one is kept.
std::wstring WindowsPathFromUnix(const std::wstring& path);

// The window class of dialogs and message boxes.
constexpr wchar_t c_szDialogClass[] = L"#32770";

enum class Icon { None, Information, Warning, Error, Question, Unknown };
const char* IconName(Icon icon);

struct MessageBoxInfo {
    HWND hwnd = nullptr;
    HWND hwndOwner = nullptr;
    std::wstring caption;
    std::wstring text;
    Icon icon = Icon::Unknown;
};

// A message box is a #32770 with the text static 0xFFFF and the icon static 0x440.
bool IsMessageBox(HWND hwnd);
MessageBoxInfo ReadMessageBox(HWND hwnd, DWORD msIconTimeout = 1000);
// The icon the box shows, told by its pixels (a box's icon handle is its process's own);
// Unknown if no system icon matches within the time.
Icon ReadBoxIcon(HWND hwnd, DWORD msTimeout = 1000);

// The client area's pixels as the screen shows them, row by row from the top.
bool CaptureClient(HWND hwnd, int* pcx, int* pcy, std::vector<COLORREF>* pPixels);

std::wstring GetText(HWND hwnd);
std::wstring GetClass(HWND hwnd);
// Cross-process sends with a timeout, so a hung program cannot hang the driver.
bool SendTimeout(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult = nullptr);
bool SetControlText(HWND hwndDialog, int id, const std::wstring& text);
std::wstring GetControlText(HWND hwndDialog, int id);
bool SetCheck(HWND hwndDialog, int id, bool fChecked);
// -1 when the control is missing or does not answer.
int GetCheck(HWND hwndDialog, int id);
// Posted, not sent: the click may open a modal box, and a send would wait for it to close.
bool ClickButton(HWND hwndDialog, int id);
// Start and end of the edit's selection.
bool GetSelection(HWND hwndDialog, int id, DWORD* pStart, DWORD* pEnd);
// The list view's header control; null when the list view does not answer or has none.
HWND HeaderOf(HWND hwndListView);
// Where a user clicks the header of a column: the list view's header and a point in the middle
// of the column's item, in the header's coordinates. False with the reason when the list view
// has no header or does not answer.
bool ColumnHeaderPoint(HWND hwndListView, int column, HWND* phwndHeader, LPARAM* plPoint, std::string* pWhy);
// CreateProcessW, tried again when Wine fails the start under load; false with the error.
bool StartProcess(LPCWSTR pszExe, const std::wstring& commandLine, BOOL fInheritHandles, DWORD dwCreationFlags,
                  STARTUPINFOW* psi, PROCESS_INFORMATION* ppi, DWORD* pdwError);

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs on the started process before its first instruction; false (with the reason) ends it.
    using BeforeResume = std::function<bool(const PROCESS_INFORMATION& pi, std::string* pError)>;

    // Starts exe (a Windows path) with the arguments quoted into a real command line.
    bool Start(const std::wstring& exe, const std::vector<std::wstring>& args, std::string* pError,
               const BeforeResume& beforeResume = nullptr);
    DWORD ProcessId() const { return m_pi.dwProcessId; }
    HANDLE ProcessHandle() const { return m_pi.hProcess; }
    DWORD ThreadId() const { return m_pi.dwThreadId; }
    bool HasExited() const;

    // The program's top-level windows of a class (null: any), visible ones only if asked.
    std::vector<HWND> TopLevelWindows(LPCWSTR pszClass, bool fVisibleOnly) const;
    // Visible message boxes of the program, oldest first by z-order bottom.
    std::vector<HWND> MessageBoxes() const;
    HWND MainWindow() const;  // visible window of class "Tarnwell", or null

    // A visible dialog (not a message box) of class #32770 with this caption, or null.
    HWND FindDialog(const std::wstring& caption) const;

    // The waits return null (or false) on timeout or when the program ended first.
    HWND WaitForMainWindow(DWORD msTimeout = c_msWindowTimeout) const;
    HWND WaitForMessageBox(DWORD msTimeout = c_msWindowTimeout) const;
    // A dialog (not a message box) of class #32770 with this caption.
    HWND WaitForDialog(const std::wstring& caption, DWORD msTimeout = c_msWindowTimeout) const;
    // The main window or a message box, whichever shows first.
    HWND WaitForFirstWindow(DWORD msTimeout = c_msWindowTimeout) const;
    bool WaitForWindowGone(HWND hwnd, DWORD msTimeout = c_msWindowTimeout) const;
    // WaitForInputIdle, then a short settle so that the windows are painted.
    bool WaitForIdle(DWORD msSettle = 150) const;

    // The window with the keyboard focus on the program's GUI thread.
    HWND FocusWindow() const;

    bool PostCommand(UINT id) const;
    bool CloseMainWindow() const;

    // Waits for the end; on timeout ends the process by its handle and returns false.
    bool WaitForExit(DWORD msTimeout, DWORD* pExitCode);
    void Kill();

private:
    PROCESS_INFORMATION m_pi = {};
    HANDLE m_hJob = nullptr;
};

// Writes what the screen shows into a 24-bit .bmp file.
bool SaveScreenshot(const std::wstring& path);

}  // namespace e2e
