/*
 * Runs one program from start to exit, with the screenshot taken before any window is answered or
 * closed. A missing window or a failed screenshot is only reported, while a failure to start, to
 * close or to end in time replaces the program's exit code with c_nDriverFailure.
 */
#include "driver/capture.h"

#include <cstdio>

#include "common/text.h"
#include "driver/driver.h"

namespace e2e {

namespace {

// A box's caption, icon and text on standard output, so that the help and a refused option
// read in the terminal and not only in the screenshot.
void PrintBox(HWND hwnd)
{
    const MessageBoxInfo box = ReadMessageBox(hwnd);
    std::printf("box \"%s\" (%s), closed:\n", Narrow(box.caption).c_str(), IconName(box.icon));
    std::wstring text = box.text;
    // The <= lets the empty line after a final line break through: "a\n" prints a line and then a
    // blank one.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (line.empty())
            std::printf("\n");
        else
            std::printf("  %s\n", Narrow(line).c_str());
        start = end + 1;
    }
    std::fflush(stdout);
}

// Answers whatever the program shows (boxes with OK, the main window with a close) until it ends.
bool CloseAsUser(Program& program)
{
    while (!program.HasExited()) {
        HWND hwnd = program.WaitForFirstWindow();
        // No window in time is still a success if the program has ended meanwhile.
        if (!hwnd)
            return program.HasExited();
        if (IsMessageBox(hwnd)) {
            PrintBox(hwnd);
            // IDCANCEL is tried only when the box has no IDOK button or the click could not be
            // posted.
            if (!ClickButton(hwnd, IDOK) && !ClickButton(hwnd, IDCANCEL))
                return false;
        } else if (!program.CloseMainWindow()) {
            return false;
        }
        // Clicks and closes are only posted, so without this wait the next round could answer the
        // same window twice.
        program.WaitForWindowGone(hwnd);
    }
    return true;
}

}  // namespace

int RunAndCapture(const std::wstring& bmpPath, const std::wstring& exePath, const std::vector<std::wstring>& args)
{
    Program program;
    std::string error;
    if (!program.Start(exePath, args, &error)) {
        std::fprintf(stderr, "tarnwell_e2e: %s\n", error.c_str());
        return c_nDriverFailure;
    }
    if (!program.WaitForFirstWindow()) {
        if (!program.HasExited())
            std::fprintf(stderr, "tarnwell_e2e: the program showed no window in time\n");
    } else {
        program.WaitForIdle(300);
        if (!SaveScreenshot(bmpPath))
            std::fprintf(stderr, "tarnwell_e2e: could not save the screenshot to %s\n", Narrow(bmpPath).c_str());
    }
    if (!CloseAsUser(program)) {
        std::fprintf(stderr, "tarnwell_e2e: the program could not be closed\n");
        program.Kill();
        return c_nDriverFailure;
    }
    DWORD dwExitCode = 0;
    // On a timeout WaitForExit has already killed the program, so no Kill is needed here.
    if (!program.WaitForExit(c_msExitTimeout, &dwExitCode)) {
        std::fprintf(stderr, "tarnwell_e2e: the program did not end in time and was ended\n");
        return c_nDriverFailure;
    }
    return static_cast<int>(dwExitCode);
}

}  // namespace e2e
