/*
 * Runs one program from launch to exit on top of e2e::Program. Start launches it and uses Drive to
 * answer boxes until the main window appears; Recover clears up after a failure, and Finish closes
 * what still runs. m_fRunning and m_ending link them: when Recover has to end the program it
 * clears the one and stores the reason in the other, which Finish then returns.
 */
#include "tour/run/program_session.h"

#include <commctrl.h>

#include "common/text.h"
#include "tour/record/record_format.h"
#include "tour/record/same_name.h"
#include "tour/run/platform_info.h"
#include "tour/run/program_end.h"

namespace tour {

using nlohmann::json;

HWND ListViewOf(HWND hwndMain)
{
    return hwndMain ? FindWindowExW(hwndMain, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
}

bool CProgramSession::Start(const std::wstring& exe, const std::vector<std::wstring>& options, json* pStep,
                            std::string* pProblem)
{
    std::string problem;
    if (!m_program.Start(exe, options, &problem, m_beforeResume)) {
        *pProblem = problem;
        return false;
    }
    // Set as soon as there is a process, so that Finish closes it unless Recover has ended it
    // first.
    m_fRunning = true;
    // With /messages:off and no IListView the warning shows before the main window does.
    const bool fShown = Drive(
        e2e::c_msWindowTimeout, [this] { return m_program.MainWindow() != nullptr; },
        [](std::string*) { return true; }, pStep, &problem);
    if (!fShown) {
        *pProblem = "no main window: " + problem;
        Recover();
        return false;
    }
    return true;
}

bool CProgramSession::AnswerBox(HWND hwndBox, json* pStep, std::string* pProblem)
{
    const e2e::MessageBoxInfo box = e2e::ReadMessageBox(hwndBox);
    (*pStep)[field::c_szBoxes].push_back(
        {{field::c_szIcon, e2e::IconName(box.icon)}, {field::c_szText, Narrow(box.text)}});
    // The box is already in the step's record by now, so one that will not close can still be read
    // there.
    if (!e2e::ClickButton(hwndBox, IDOK) || !m_program.WaitForWindowGone(hwndBox, 5000)) {
        *pProblem = "a box did not close with OK";
        return false;
    }
    return true;
}

std::wstring CProgramSession::Comctl32Path() const
{
    const std::vector<std::wstring> loaded = LoadedModulePaths(m_program.ProcessHandle(), L"comctl32.dll");
    // With more than one loaded, the one that registered the list view's class; Wine gives that
    // class the program's own module, but loads only one COMCTL32.
    HWND hwndListView = ListViewOf(m_program.MainWindow());
    const std::wstring classModule = hwndListView ? ClassModulePath(m_program.ProcessHandle(), hwndListView)
                                                  : std::wstring();
    for (const std::wstring& path : loaded) {
        if (SameNameIgnoringCase(path, classModule))
            return path;
    }
    // Reached when the class names none of the loaded paths. A single COMCTL32 is then the answer;
    // with two, either could be wrong, so the result is empty.
    return loaded.size() == 1 ? loaded.front() : std::wstring();
}

void CProgramSession::Recover()
{
    // Until nothing is left open, or something stays open: a program that leaves a window open
    // when answered does not answer, and asking again would only wait longer.
    for (int i = 0; i < 10 && !m_program.HasExited(); ++i) {
        // Listed afresh on each pass, since closing one dialog can bring up another.
        const std::vector<HWND> open = m_program.TopLevelWindows(e2e::c_szDialogClass, true);
        bool fAllClosed = true;
        for (HWND hwnd : open) {
            e2e::ClickButton(hwnd, e2e::IsMessageBox(hwnd) ? IDOK : IDCANCEL);
            // The wait stands before the && so that it happens for each window, even after an
            // earlier one stayed open.
            fAllClosed = m_program.WaitForWindowGone(hwnd, 2000) && fAllClosed;
        }
        if (open.empty() || !fAllClosed)
            break;
    }
    HWND hwndMain = m_program.MainWindow();
    if (m_program.HasExited()) {
        m_ending = Ending() + " before the tour was done";
    } else if (!hwndMain || !e2e::SendTimeout(hwndMain, WM_NULL, 0, 0)) {
        // WM_NULL has no effect, but a reply shows that the window's thread still handles
        // messages.
        m_ending = "the program did not answer and was ended by the tour";
    } else {
        // The program is alive and answers, so it stays running for the steps that follow.
        return;
    }
    m_program.Kill();
    m_fRunning = false;
}

std::string CProgramSession::Ending() const
{
    DWORD dwExitCode = 0;
    if (!GetExitCodeProcess(m_program.ProcessHandle(), &dwExitCode))
        return "the program ended";
    return ProgramEnding(dwExitCode);
}

bool CProgramSession::EndedMeanwhile(bool fRefusedEarly, std::string* pProblem)
{
    if (fRefusedEarly)
        WaitForSingleObject(m_program.ProcessHandle(), e2e::c_msExitTimeout);
    if (!m_program.HasExited())
        return false;
    *pProblem = Ending();
    return true;
}

std::string CProgramSession::Finish()
{
    if (!m_fRunning)
        return m_ending;
    // Cleared before closing, so a second call does not try to close the program again.
    m_fRunning = false;
    DWORD dwExitCode = 0;
    if (!m_program.CloseMainWindow() || !m_program.WaitForExit(e2e::c_msExitTimeout, &dwExitCode))
        return "the program did not end when closed";
    return dwExitCode == 0 ? std::string() : ProgramEnding(dwExitCode);
}

}  // namespace tour
