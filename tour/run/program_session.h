// One configuration's program as the tour drives it: started, its boxes answered while the tour
// waits, answered again after a step that failed, and closed at the configuration's end.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver/driver.h"

namespace tour {

// The main window's list view; null without a main window.
HWND ListViewOf(HWND hwndMain);

class CProgramSession {
public:
    explicit CProgramSession(const e2e::Program::BeforeResume& beforeResume) : m_beforeResume(beforeResume) {}

    // Starts exe and waits for its main window, each box it shows on the way answered into pStep.
    bool Start(const std::wstring& exe, const std::vector<std::wstring>& options, nlohmann::json* pStep,
               std::string* pProblem);
    // Answers every box until done() holds; false (with *pProblem) on timeout or when the
    // program ends. dialog() is called on each pass with no box showing.
    template <typename Done, typename Dialog>
    bool Drive(ULONGLONG msTimeout, Done done, Dialog dialog, nlohmann::json* pStep, std::string* pProblem);
    // After a failed step: answer what is left open; a program that does not answer is ended.
    void Recover();
    // After a call that the program did not answer: true, with how it ended in *pProblem, when
    // the program has ended. A call refused before its time was up met a program on its way out
    // (a crash, an exit), whose end is waited for: it tells what happened.
    bool EndedMeanwhile(bool fRefusedEarly, std::string* pProblem);
    // Closes the program as a user would; the problem text when it did not end well.
    std::string Finish();

    bool IsRunning() const { return m_fRunning; }
    const e2e::Program& Program() const { return m_program; }
    // The COMCTL32 the program loaded; empty when it cannot be told.
    std::wstring Comctl32Path() const;

private:
    bool AnswerBox(HWND hwndBox, nlohmann::json* pStep, std::string* pProblem);
    // How the program ended, once it has.
    std::string Ending() const;

    const e2e::Program::BeforeResume& m_beforeResume;
    e2e::Program m_program;
    bool m_fRunning = false;
    std::string m_ending;  // why the program stopped before the end, once it has
};

template <typename Done, typename Dialog>
bool CProgramSession::Drive(ULONGLONG msTimeout, Done done, Dialog dialog, nlohmann::json* pStep,
                            std::string* pProblem)
{
    constexpr DWORD c_msPoll = 10;
    const ULONGLONG deadline = GetTickCount64() + msTimeout;
    for (;;) {
        if (done())
            return true;
        std::vector<HWND> boxes = m_program.MessageBoxes();
        if (!boxes.empty()) {
            if (!AnswerBox(boxes.front(), pStep, pProblem))
                return false;
            continue;
        }
        if (!dialog(pProblem))
            return false;
        if (m_program.HasExited()) {
            *pProblem = Ending();
            return false;
        }
        if (GetTickCount64() >= deadline) {
            *pProblem = "no answer within " + std::to_string(msTimeout / 1000) + " s";
            return false;
        }
        Sleep(c_msPoll);
    }
}

}  // namespace tour
