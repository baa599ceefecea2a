// A case of the end-to-end suite: a command line and the steps a user takes with the program
// that it starts, each with what the user expects to see. RunScenario plays the steps with
// the driver and reports the first expectation that fails.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace e2e {

// Who owns a message box: nobody (start-up), the main window, or the open dialog.
enum class Owner { None, Main, Dialog };

struct Step {
    enum class Kind {
        MainWindow,      // (the warning box when messages are off, then) the main window shows
        Command,         // post a menu command
        QuietCommand,    // a menu command that must finish without showing anything
        Box,             // a box with caption Tarnwell, text, icon and owner; answered with OK
        OpenDialog,      // post a command and wait for the dialog with this caption
        SetText,         // WM_SETTEXT to a dialog control
        SetCheck,        // check or clear a dialog check box
        Press,           // click a dialog button and wait until the click has been handled
        PressThenBox,    // click a dialog button that opens a box (checked by the next step)
        Key,             // a key pressed and released on the dialog control with the focus
        SysClose,        // the dialog's caption close button (SC_CLOSE)
        Focus,           // the focus is on this dialog control with all of its text selected
        Text,            // a dialog control holds this text
        Check,           // a dialog check box is in this state
        DialogClosed,    // the dialog has gone and the main window is enabled again
        View,            // the list view's LVM_GETVIEW answer
        Style,           // list-view window style bits (mask, value)
        ExStyle,         // list-view extended style bits (mask, value)
        Enabled,         // the list view is enabled (value 1) or disabled (0)
        ListViewRect,    // the list view's rectangle in the main window's client area
        ClickColumn,     // click a column header (details view)
        Pixel,           // the list view's pixel at (x, y) has this colour
        Screenshot,      // once the program is idle, save the screen to the file named by text
        CloseMain,       // close the main window as a user would
        ExitCode,        // the program ends with this exit code
    };
    Kind kind;
    int id = 0;              // command, control or column
    std::wstring text;       // caption or text; {bmp} and {missing} stand for the test's files
    Icon icon = Icon::None;
    Owner owner = Owner::Main;
    DWORD mask = 0;
    DWORD value = 0;
    RECT rect = {};

    std::string Describe() const;
};

Step MainWindowShows();
Step Command(int id);
Step QuietCommand(int id);
Step ExpectBox(const std::wstring& text, Icon icon, Owner owner = Owner::Main);
// The information box most answers come in.
Step Info(const std::wstring& text, Owner owner = Owner::Main);
Step OpenDialog(int idCommand, const std::wstring& caption);
Step SetText(int id, const std::wstring& text);
Step SetCheck(int id, bool fChecked);
Step Press(int id);
Step PressThenBox(int id);
Step PressKey(UINT vk);
Step CloseDialogByCaption();
Step ExpectFocus(int id);
Step ExpectText(int id, const std::wstring& text);
Step ExpectCheck(int id, bool fChecked);
Step DialogClosed();
Step ExpectView(DWORD view);
Step ExpectStyle(DWORD mask, DWORD value);
Step ExpectExStyle(DWORD mask, DWORD value);
Step ExpectEnabled(bool fEnabled);
Step ExpectListViewRect(int x, int y, int cx, int cy);
Step ClickColumn(int column);
Step ExpectPixel(int x, int y, COLORREF clr);
Step Screenshot(const std::wstring& path);
Step CloseMain();
Step ExpectExit(DWORD exitCode);

// The main window shows, then the steps, then the user closes it and the program ends with 0.
std::vector<Step> Then(std::vector<Step> steps);

struct Scenario {
    const char* name;
    std::vector<std::wstring> args;
    std::vector<Step> steps;
};

// The preparation the program is asked for, in front of the case's own options.
struct Configuration {
    bool fManifest;
    bool fMessages;
    // The control hands out IListView (the list-view double), so /messages:off shows no warning.
    bool fInterfaceOffered = false;
    std::vector<std::wstring> Args() const;
    std::string Name() const;
};

// Manifest on and off, each by messages and by the interface.
extern const Configuration c_allConfigurations[4];

// Readable names in GoogleTest's messages.
void PrintTo(const Scenario& scenario, std::ostream* pOut);
void PrintTo(const Configuration& config, std::ostream* pOut);

// The files a case can name: a bitmap the suite wrote, and one that does not exist.
struct TestFiles {
    std::wstring bitmap;
    std::wstring missing;
};

// Plays the steps; a failed expectation is a gtest failure and ends the case. The program
// is ended by its handle if it is still running at the end. beforeResume runs on the started
// program before its first instruction.
void RunScenario(const std::wstring& exe, const Configuration& config, const Scenario& scenario,
                 const TestFiles& files, const Program::BeforeResume& beforeResume = nullptr);

// "{handle}" in an expected box text stands for a handle of the program's own, whose value the
// test cannot know: eight hexadecimal digits, not all of them zero.
bool SameBoxText(const std::wstring& expected, const std::wstring& actual);

}  // namespace e2e
