#include "tour/run/step_actions.h"

#include <atomic>
#include <thread>

#include "common/text.h"
#include "tour/record/record_format.h"

namespace tour {

namespace {

using nlohmann::json;

// A command runs to its end within this time, boxes and dialog included; past it the program
// counts as hung.
constexpr UINT c_msCommand = 15000;
// A dialog that still shows this long after OK without a box has refused its entries.
constexpr ULONGLONG c_msDialogAfterOk = 3000;

// The dialog a command opens, filled in and confirmed once it shows; each pass while the
// command runs asks whether it closed after OK.
class CDialogEntries {
public:
    CDialogEntries(const e2e::Program& program, const Action& action, json* pStep)
        : m_program(program), m_action(action), m_pStep(pStep)
    {
    }

    bool Showed() const { return m_hwndDialog != nullptr; }

    // False, with *pProblem, when an entry could not be made or the dialog refused them.
    bool Poll(std::string* pProblem)
    {
        if (m_action.dialogCaption.empty())
            return true;
        if (!m_hwndDialog) {
            m_hwndDialog = m_program.FindDialog(m_action.dialogCaption);
            return !m_hwndDialog || Fill(pProblem);
        }
        if (IsWindow(m_hwndDialog) && IsWindowVisible(m_hwndDialog) &&
            GetTickCount64() - m_okPressedAt > c_msDialogAfterOk) {
            // A dialog that refuses its entries still answers; one that does not has refused nothing.
            if (!e2e::SendTimeout(m_hwndDialog, WM_NULL, 0, 0)) {
                *pProblem = "the program stopped answering after OK in the dialog";
                return false;
            }
            *pProblem = "the dialog stayed open after OK";
            e2e::ClickButton(m_hwndDialog, IDCANCEL);
            return false;
        }
        // A box answered since OK: the dialog may still be closing.
        if (!m_program.MessageBoxes().empty())
            m_okPressedAt = GetTickCount64();
        return true;
    }

private:
    bool Fill(std::string* pProblem)
    {
        for (const Entry& entry : m_action.entries) {
            const bool fSet = entry.fCheck ? e2e::SetCheck(m_hwndDialog, entry.idControl, true)
                                           : e2e::SetControlText(m_hwndDialog, entry.idControl, entry.text);
            if (!fSet) {
                *pProblem = "control " + std::to_string(entry.idControl) + " of the dialog not set";
                e2e::ClickButton(m_hwndDialog, IDCANCEL);
                return false;
            }
            (*m_pStep)[field::c_szEntries].push_back(
                entry.fCheck ? json{{"control", entry.idControl}, {"checked", true}}
                             : json{{"control", entry.idControl}, {field::c_szText, Narrow(entry.text)}});
        }
        e2e::ClickButton(m_hwndDialog, IDOK);
        m_okPressedAt = GetTickCount64();
        return true;
    }

    const e2e::Program& m_program;
    const Action& m_action;
    json* m_pStep;
    HWND m_hwndDialog = nullptr;
    ULONGLONG m_okPressedAt = 0;
};

}  // namespace

bool RunCommand(CProgramSession* pSession, const Action& action, json* pStep, std::string* pProblem)
{
    HWND hwndMain = pSession->Program().MainWindow();
    if (!hwndMain) {
        *pProblem = "no main window";
        return false;
    }
    // Sent from a thread of its own, so that its end is known exactly, while this thread answers
    // the boxes and the dialog the command shows.
    std::atomic<int> state(0);  // 0 running, 1 handled, 2 not handled
    std::atomic<bool> fTimedOut(false);
    std::thread sender([&state, &fTimedOut, hwndMain, &action] {
        DWORD_PTR result = 0;
        const ULONGLONG sentAt = GetTickCount64();
        const bool fSent = SendMessageTimeoutW(hwndMain, WM_COMMAND, MAKEWPARAM(action.id, 0), 0, SMTO_NORMAL,
                                               c_msCommand, &result) != 0;
        fTimedOut = !fSent && (GetLastError() == ERROR_TIMEOUT || GetTickCount64() - sentAt >= c_msCommand);
        state = fSent ? 1 : 2;
    });
    CDialogEntries dialog(pSession->Program(), action, pStep);
    const bool fDriven = pSession->Drive(
        c_msCommand + 2000, [&state] { return state != 0; },
        [&dialog](std::string* pDialogProblem) { return dialog.Poll(pDialogProblem); }, pStep, pProblem);
    sender.join();
    if (!fDriven)
        return false;
    if (state != 1) {
        if (!pSession->EndedMeanwhile(!fTimedOut, pProblem))
            *pProblem = fTimedOut ? "the command did not finish within " + std::to_string(c_msCommand / 1000) + " s"
                                  : "the main window did not take the command";
        return false;
    }
    if (!action.dialogCaption.empty() && !dialog.Showed()) {
        *pProblem = "the dialog did not show";
        return false;
    }
    return true;
}

bool ClickColumn(CProgramSession* pSession, int column, std::string* pProblem)
{
    HWND hwndListView = ListViewOf(pSession->Program().MainWindow());
    HWND hwndHeader = nullptr;
    LPARAM lPoint = 0;
    if (!e2e::ColumnHeaderPoint(hwndListView, column, &hwndHeader, &lPoint, pProblem))
        return false;
    // Sent, not posted, so that the click has been handled before the next command is sent.
    const ULONGLONG sentAt = GetTickCount64();
    if (!e2e::SendTimeout(hwndHeader, WM_LBUTTONDOWN, MK_LBUTTON, lPoint) ||
        !e2e::SendTimeout(hwndHeader, WM_LBUTTONUP, 0, lPoint)) {
        if (!pSession->EndedMeanwhile(GetTickCount64() - sentAt < e2e::c_msSendTimeout, pProblem))
            *pProblem = "the column header did not take the click";
        return false;
    }
    return true;
}

}  // namespace tour
