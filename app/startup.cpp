/*
 * Runs the program from start-up to exit code: parse the options, take COM and the activation
 * context, create the main window, pump messages. A step that fails returns -1 at once, and the
 * local holders release what was acquired. ParseCommandLine must come first because the later
 * steps read Options.
 */
#include "app/startup.h"

#include <commctrl.h>

#include "app/holders.h"
#include "app/mainwindow.h"
#include "app/options.h"
#include "app/program.h"
#include "app/report.h"
#include "listview/comctl.h"

namespace {

int RunMessageLoop()
{
    MSG msg;
    for (;;) {
        // GetMessageW has three outcomes despite its BOOL: -1 is an error, 0 is WM_QUIT, whose
        // wParam is the exit code, and other values bring a message.
        const BOOL fResult = g_startupApi.pfnGetMessageW(&msg, nullptr, 0, 0);
        if (fResult == -1)
            return -1;
        if (fResult == 0)
            return static_cast<int>(msg.wParam);
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

int RunTarnwell(HINSTANCE hInstance, int nCmdShow)
{
    g_hInstance = hInstance;
    if (!ParseCommandLine())
        return -1;

    CComInit comInit;
    if (!comInit.Init(Options.cominit)) {
        ReportError(nullptr, L"COM initialisation failed");
        return -1;
    }

    // Everything that touches the common controls comes after this, so the context decides
    // which version of the control is under test.
    CActCtx actCtx;
    if (!actCtx.Activate(Options.manifest)) {
        ReportError(nullptr, L"Unable to activate COMCTL32 assembly");
        return -1;
    }

    if (Options.iccstd) {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_STANDARD_CLASSES};
        if (!ComCtl32::InitCommonControlsEx(&icc)) {
            ReportError(nullptr, L"InitCommonControlsEx failed for standard controls");
            return -1;
        }
    }

    CMainWindow* pMainWindow = CreateMainWindow(nCmdShow);
    if (!pMainWindow)
        return -1;

    const int nExitCode = RunMessageLoop();
    // Deleted before the return, while COM and the activation context are still held.
    delete pMainWindow;
    return nExitCode;
}
