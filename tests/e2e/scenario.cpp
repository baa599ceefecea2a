/*
 * Plays scripted scenarios against the real program and reports every mismatch as a GoogleTest
 * failure. Small factory functions build plain Step records; RunScenario starts the program and
 * hands the steps in order to a Player, which works on the windows from outside the process. What
 * lasts from one step to the next is the running program and the handle of the open dialog, so
 * dialog steps need an OpenDialog step before them and DialogClosed ends their stretch. An ASSERT
 * leaves only the function it stands in, so callers ask HasFatalFailure and stop; after a failed
 * EXPECT the play goes on.
 */
#include "e2e/scenario.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <sstream>

#include "common/text.h"
#include "driver/texts.h"

namespace e2e {

namespace {

// Serves twice: as the caption expected on the message boxes and as the name AnyMainWindow
// searches for.
constexpr wchar_t c_szTitle[] = L"Tarnwell";
constexpr int c_idListView = 100;
// Long enough for a click or a command that shows nothing; a send that takes longer is
// waiting in a box the step did not expect.
constexpr UINT c_msHandled = 5000;
// How long a Focus step polls before it takes the focus as it stands.
constexpr DWORD c_msFocus = 3000;

// Sets only the fields most steps need. Icon, owner, mask and rect stay as a new Step has them,
// and the factories that use them fill them in afterwards.
Step Make(Step::Kind kind, int id = 0, DWORD value = 0, const std::wstring& text = std::wstring())
{
    Step step;
    step.kind = kind;
    step.id = id;
    step.value = value;
    step.text = text;
    return step;
}

// Puts the run's real paths in place of {bmp} and {missing}, so that scenarios can be written
// before the files exist. A {handle} is left as it is, for SameBoxText to match.
std::wstring Expand(const std::wstring& text, const TestFiles& files)
{
    std::wstring result = text;
    const struct {
        const wchar_t* pszToken;
        const std::wstring* pValue;
    } tokens[] = {{L"{bmp}", &files.bitmap}, {L"{missing}", &files.missing}};
    for (const auto& token : tokens) {
        const std::wstring name = token.pszToken;
        // The search goes on behind the inserted path, so a path that itself contained the token
        // could not keep the loop running for ever.
        for (size_t pos = result.find(name); pos != std::wstring::npos; pos = result.find(name, pos))
            result.replace(pos, name.size(), *token.pValue), pos += token.pValue->size();
    }
    return result;
}

// Writes line breaks and tabs as \n and \t, so that a box text of several lines stays on one line
// of a failure message and a difference in white space can be seen.
std::string Quote(const std::wstring& text)
{
    std::string result = "\"";
    for (char ch : Narrow(text)) {
        if (ch == '\n')
            result += "\\n";
        else if (ch == '\t')
            result += "\\t";
        else
            result += ch;
    }
    return result + "\"";
}

const char* OwnerName(Owner owner)
{
    switch (owner) {
    case Owner::None: return "no owner";
    case Owner::Main: return "the main window";
    case Owner::Dialog: return "the dialog";
    }
    return "?";
}

// What the program shows on top right now, for failure messages.
std::string DescribeBoxes(const Program& program)
{
    // Stays empty when no box is open, and each entry starts with a space, so the result can be
    // appended to any message.
    std::string result;
    for (HWND hwnd : program.MessageBoxes()) {
        MessageBoxInfo box = ReadMessageBox(hwnd, 0);
        result += " [open box " + Quote(box.text) + "]";
    }
    return result;
}

// Drives one run of the program. The path, configuration and files are held by reference and must
// outlive the player, as the parameters of RunScenario do.
class Player {
public:
    Player(const std::wstring& exe, const Configuration& config, const TestFiles& files)
        : m_exe(exe), m_config(config), m_files(files)
    {
    }

    // Kept apart from the constructor because ASSERT macros return from a void function and cannot
    // be used in a constructor. The caller has to check for a fatal failure before it plays a
    // step.
    void Start(const std::vector<std::wstring>& args, const Program::BeforeResume& beforeResume)
    {
        std::string error;
        ASSERT_TRUE(m_program.Start(m_exe, args, &error, beforeResume)) << error;
    }

    void Play(const Step& step);

private:
    // Looked up anew for each step; null when there is no main window or it has no such child,
    // which PlayListViewStep turns into a failure.
    HWND ListView() const
    {
        HWND hwndMain = m_program.MainWindow();
        return hwndMain ? GetDlgItem(hwndMain, c_idListView) : nullptr;
    }

    // The main window, shown or not: the owner of the boxes raised while it is being created.
    HWND AnyMainWindow() const
    {
        std::vector<HWND> windows = m_program.TopLevelWindows(c_szTitle, false);
        return windows.empty() ? nullptr : windows.front();
    }

    void ExpectMessageBox(const std::wstring& text, Icon icon, Owner owner);
    void PlayDialogStep(const Step& step);
    void PlayListViewStep(const Step& step);

    const std::wstring& m_exe;
    const Configuration& m_config;
    const TestFiles& m_files;
    Program m_program;
    // Set by an OpenDialog step and cleared by DialogClosed. In between the window may already be
    // gone, so PlayDialogStep tests it with IsWindow before use. It is also the owner expected of
    // boxes marked Owner::Dialog.
    HWND m_hwndDialog = nullptr;
};

// Checks the box first and answers it last. A wrong caption, text, icon or owner is an EXPECT, so
// the box is still closed and the steps after it get their chance; only a box that is missing or
// will not close ends the scenario.
void Player::ExpectMessageBox(const std::wstring& text, Icon icon, Owner owner)
{
    HWND hwnd = m_program.WaitForMessageBox();
    ASSERT_TRUE(hwnd) << "no message box appeared" << (m_program.HasExited() ? " (the program ended)" : "");
    // The icon is read from the screen: wait until the box has been painted.
    m_program.WaitForIdle(50);
    const MessageBoxInfo box = ReadMessageBox(hwnd);
    EXPECT_EQ(Quote(c_szTitle), Quote(box.caption));
    // SameBoxText decides, because an expected text may hold {handle}, which a plain comparison
    // would refuse. The EXPECT_EQ inside is there to print both texts once they are known to
    // differ.
    if (!SameBoxText(text, box.text)) {
        EXPECT_EQ(Quote(text), Quote(box.text));
    }
    EXPECT_STREQ(IconName(icon), IconName(box.icon));
    HWND hwndOwner = nullptr;
    if (owner == Owner::Main)
        hwndOwner = AnyMainWindow();
    else if (owner == Owner::Dialog)
        hwndOwner = m_hwndDialog;
    // For Owner::None the expected handle is still null, so a box that does have an owner fails
    // here.
    EXPECT_EQ(hwndOwner, box.hwndOwner) << "the box should be owned by " << OwnerName(owner);
    ASSERT_TRUE(ClickButton(hwnd, IDOK)) << "the box has no OK button";
    // Without this wait the next Box step could find the same box again and take it for its own.
    ASSERT_TRUE(m_program.WaitForWindowGone(hwnd)) << "the box stayed after OK";
}

void Player::Play(const Step& step)
{
    // Each kind is handled here, in PlayListViewStep if it is in the group below, or else in
    // PlayDialogStep, whose default case fails. A new kind must therefore get a case in one of the
    // three.
    switch (step.kind) {
    case Step::Kind::MainWindow:
        if (!m_config.fMessages && !m_config.fInterfaceOffered) {
            // Wine's control hands out no IListView: the program says so and goes on by message.
            HWND hwndBox = m_program.WaitForMessageBox();
            ASSERT_TRUE(hwndBox) << "no warning about the missing IListView";
            // This has to be tested before ExpectMessageBox, which clicks the box away. The main
            // window already exists at this point but is hidden, which is why it can be the owner
            // of the warning.
            EXPECT_EQ(nullptr, m_program.MainWindow()) << "the main window shows before the warning is answered";
            ExpectMessageBox(c_szNoInterface, Icon::Warning, Owner::Main);
            if (testing::Test::HasFatalFailure())
                return;
        }
        ASSERT_TRUE(m_program.WaitForMainWindow()) << "no main window" << DescribeBoxes(m_program);
        EXPECT_TRUE(m_program.MessageBoxes().empty()) << "unexpected box:" << DescribeBoxes(m_program);
        break;
    case Step::Kind::Command:
        ASSERT_TRUE(m_program.PostCommand(static_cast<UINT>(step.id))) << "no main window to send it to";
        break;
    case Step::Kind::QuietCommand: {
        HWND hwndMain = m_program.MainWindow();
        ASSERT_TRUE(hwndMain);
        // Sent, so that its end is known: a box would keep the send waiting.
        DWORD_PTR result = 0;
        // The high word of 0 marks a menu choice. A result of 0 means that the send timed out or
        // failed, not that the command returned 0.
        const bool fHandled = SendMessageTimeoutW(hwndMain, WM_COMMAND, MAKEWPARAM(step.id, 0), 0, SMTO_NORMAL,
                                                  c_msHandled, &result) != 0;
        ASSERT_TRUE(fHandled) << "the command did not finish" << DescribeBoxes(m_program);
        EXPECT_TRUE(m_program.MessageBoxes().empty()) << DescribeBoxes(m_program);
        break;
    }
    case Step::Kind::Box:
        ExpectMessageBox(Expand(step.text, m_files), step.icon, step.owner);
        break;
    case Step::Kind::Screenshot: {
        // Painting caused by earlier steps may still be under way, and the picture should show its
        // end.
        m_program.WaitForIdle();
        const std::wstring path = Expand(step.text, m_files);
        ASSERT_TRUE(SaveScreenshot(path)) << "could not write " << Narrow(path);
        break;
    }
    case Step::Kind::CloseMain:
        ASSERT_TRUE(m_program.CloseMainWindow()) << "no main window to close" << DescribeBoxes(m_program);
        break;
    case Step::Kind::ExitCode: {
        DWORD dwExitCode = 0;
        ASSERT_TRUE(m_program.WaitForExit(c_msExitTimeout, &dwExitCode))
            << "the program did not end in time" << DescribeBoxes(m_program);
        // Compared as an unsigned DWORD: a program that ends with -1 is expected as 0xFFFFFFFF.
        EXPECT_EQ(step.value, dwExitCode);
        break;
    }
    case Step::Kind::View:
    case Step::Kind::Style:
    case Step::Kind::ExStyle:
    case Step::Kind::Enabled:
    case Step::Kind::ListViewRect:
    case Step::Kind::ClickColumn:
    case Step::Kind::Pixel:
        PlayListViewStep(step);
        break;
    default:
        PlayDialogStep(step);
        break;
    }
}

// Handles OpenDialog ahead of the rest, since it is the one kind that needs no dialog yet.
void Player::PlayDialogStep(const Step& step)
{
    if (step.kind == Step::Kind::OpenDialog) {
        HWND hwndMain = m_program.MainWindow();
        // Posted, not sent: the command runs the dialog's modal loop and would not return until
        // the dialog had closed.
        ASSERT_TRUE(m_program.PostCommand(static_cast<UINT>(step.id)));
        m_hwndDialog = m_program.WaitForDialog(step.text);
        ASSERT_TRUE(m_hwndDialog) << "no dialog " << Quote(step.text) << DescribeBoxes(m_program);
        EXPECT_EQ(hwndMain, GetWindow(m_hwndDialog, GW_OWNER));
        EXPECT_FALSE(IsWindowEnabled(hwndMain)) << "a modal dialog disables its owner";
        return;
    }
    ASSERT_TRUE(m_hwndDialog) << "no dialog was opened";
    // DialogClosed is exempt because a window that has already gone is just what it waits for.
    if (step.kind != Step::Kind::DialogClosed) {
        ASSERT_TRUE(IsWindow(m_hwndDialog)) << "the dialog has closed";
    }
    switch (step.kind) {
    case Step::Kind::SetText:
        ASSERT_TRUE(SetControlText(m_hwndDialog, step.id, Expand(step.text, m_files)));
        break;
    case Step::Kind::SetCheck:
        ASSERT_TRUE(SetCheck(m_hwndDialog, step.id, step.value != 0));
        break;
    // Sent, so that the step ends only when the program has dealt with the click and the next step
    // can check its effect at once. A box raised by the click would hold the send until it times
    // out; PressThenBox is for that case.
    case Step::Kind::Press: {
        HWND hwndButton = GetDlgItem(m_hwndDialog, step.id);
        ASSERT_TRUE(hwndButton);
        DWORD_PTR result = 0;
        const bool fHandled =
            SendMessageTimeoutW(hwndButton, BM_CLICK, 0, 0, SMTO_NORMAL, c_msHandled, &result) != 0;
        ASSERT_TRUE(fHandled) << "the click was not handled" << DescribeBoxes(m_program);
        break;
    }
    case Step::Kind::PressThenBox:
        // Whether the click took effect is not checked here; the Box step that should follow shows
        // it.
        ASSERT_TRUE(ClickButton(m_hwndDialog, step.id));
        break;
    case Step::Kind::Key: {
        // Posted like the keyboard's own messages: the dialog's loop turns them into commands.
        HWND hwndFocus = m_program.FocusWindow();
        // Keys go to whichever window has the focus, so a focus outside the dialog would test
        // something else.
        ASSERT_TRUE(hwndFocus && (hwndFocus == m_hwndDialog || IsChild(m_hwndDialog, hwndFocus)))
            << "the focus is not in the dialog";
        // Bits 16 to 23 of a key message's lParam hold the scan code and the low word the repeat
        // count. Escape has scan code 1, so key-down carries 0x00010001 and key-up 0xC0010001,
        // where the two top bits say that the key was down before and is now being released.
        const LPARAM lScan = static_cast<LPARAM>(MapVirtualKeyW(step.value, MAPVK_VK_TO_VSC)) << 16;
        ASSERT_TRUE(PostMessageW(hwndFocus, WM_KEYDOWN, step.value, lScan | 1));
        // A key that ends the dialog (Escape, Enter) may have destroyed the window by now; its
        // key-up then has nowhere to go, as with a real keyboard.
        ASSERT_TRUE(PostMessageW(hwndFocus, WM_KEYUP, step.value, lScan | 0xC0000001) || !IsWindow(hwndFocus))
            << "the key-up was not posted";
        break;
    }
    case Step::Kind::SysClose:
        // The message the title bar's close button causes, so this tests another way out than the
        // Cancel button. It is posted, so the dialog may still be open when the step ends;
        // DialogClosed does the waiting.
        ASSERT_TRUE(PostMessageW(m_hwndDialog, WM_SYSCOMMAND, SC_CLOSE, 0));
        break;
    case Step::Kind::Focus: {
        HWND hwndControl = GetDlgItem(m_hwndDialog, step.id);
        ASSERT_TRUE(hwndControl);
        // After a box closes the dialog gets the focus back first; the program then moves it.
        const ULONGLONG deadline = GetTickCount64() + c_msFocus;
        while (m_program.FocusWindow() != hwndControl && GetTickCount64() < deadline)
            Sleep(20);
        // Read once more after the loop, so that the check and its message speak of the same
        // window, also when the time ran out.
        HWND hwndFocus = m_program.FocusWindow();
        ASSERT_EQ(hwndControl, hwndFocus) << "the focus is on control " << GetDlgCtrlID(hwndFocus);
        // The whole text must be selected, so that typing replaces it: with "256" in the control
        // the selection runs from 0 to 3. An empty control gives 0 to 0 and passes.
        DWORD dwStart = 0, dwEnd = 0;
        ASSERT_TRUE(GetSelection(m_hwndDialog, step.id, &dwStart, &dwEnd));
        EXPECT_EQ(0u, dwStart);
        EXPECT_EQ(GetControlText(m_hwndDialog, step.id).size(), dwEnd) << "not all of the text is selected";
        break;
    }
    case Step::Kind::Text:
        EXPECT_EQ(Quote(Expand(step.text, m_files)), Quote(GetControlText(m_hwndDialog, step.id)));
        break;
    case Step::Kind::Check:
        EXPECT_EQ(static_cast<int>(step.value), GetCheck(m_hwndDialog, step.id));
        break;
    case Step::Kind::DialogClosed:
        ASSERT_TRUE(m_program.WaitForWindowGone(m_hwndDialog)) << "the dialog is still open" << DescribeBoxes(m_program);
        // Once cleared, a later dialog step without a new OpenDialog fails with a clear message
        // instead of using a dead handle, which Windows may have given to another window.
        m_hwndDialog = nullptr;
        ASSERT_TRUE(m_program.MainWindow());
        // The counterpart of the check in OpenDialog: the end of a modal dialog must enable its
        // owner again.
        EXPECT_TRUE(IsWindowEnabled(m_program.MainWindow()));
        break;
    default:
        FAIL() << "unknown step";
    }
}

// The list view belongs to another process, and its LVM_ messages are not marshalled. The two sent
// here pass no pointers; one that fills a structure would need memory inside the program.
void Player::PlayListViewStep(const Step& step)
{
    HWND hwndListView = ListView();
    ASSERT_TRUE(hwndListView) << "no list view in the main window";
    LRESULT lResult = 0;
    switch (step.kind) {
    case Step::Kind::View:
        ASSERT_TRUE(SendTimeout(hwndListView, LVM_GETVIEW, 0, 0, &lResult));
        EXPECT_EQ(step.value, static_cast<DWORD>(lResult));
        break;
    case Step::Kind::Style:
        // Only the bits under the mask count. With mask LVS_TYPEMASK (3) and value LVS_REPORT (1),
        // the other style bits may be anything; a value with bits outside the mask could never
        // match.
        EXPECT_EQ(step.value, static_cast<DWORD>(GetWindowLongW(hwndListView, GWL_STYLE)) & step.mask);
        break;
    case Step::Kind::ExStyle:
        // The list view keeps these styles itself, apart from the window's own GWL_EXSTYLE, so
        // they have to be asked for by message.
        ASSERT_TRUE(SendTimeout(hwndListView, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, &lResult));
        EXPECT_EQ(step.value, static_cast<DWORD>(lResult) & step.mask);
        break;
    case Step::Kind::Enabled:
        // Both sides are reduced to bool because a BOOL may be any nonzero value.
        EXPECT_EQ(step.value != 0, IsWindowEnabled(hwndListView) != FALSE);
        break;
    case Step::Kind::ListViewRect: {
        RECT rc;
        ASSERT_TRUE(GetWindowRect(hwndListView, &rc));
        // Treats the rectangle as two points and moves both corners from screen coordinates to the
        // client area of the main window, which is what the expected rectangle refers to.
        MapWindowPoints(HWND_DESKTOP, m_program.MainWindow(), reinterpret_cast<POINT*>(&rc), 2);
        EXPECT_EQ(step.rect.left, rc.left);
        EXPECT_EQ(step.rect.top, rc.top);
        // Comparing width and height instead of the right and bottom edges keeps a list view that
        // is only misplaced from being reported as wrongly sized too.
        EXPECT_EQ(step.rect.right - step.rect.left, rc.right - rc.left);
        EXPECT_EQ(step.rect.bottom - step.rect.top, rc.bottom - rc.top);
        break;
    }
    case Step::Kind::ClickColumn: {
        HWND hwndHeader = nullptr;
        LPARAM lPoint = 0;
        std::string why;
        ASSERT_TRUE(ColumnHeaderPoint(hwndListView, step.id, &hwndHeader, &lPoint, &why)) << why;
        // The header window can exist while it is hidden, so finding it is not enough to show that
        // a user could click it.
        ASSERT_TRUE(IsWindowVisible(hwndHeader)) << "no column headers: not in details view";
        // Posted like the mouse's own messages, so they queue behind earlier commands.
        ASSERT_TRUE(PostMessageW(hwndHeader, WM_LBUTTONDOWN, MK_LBUTTON, lPoint));
        ASSERT_TRUE(PostMessageW(hwndHeader, WM_LBUTTONUP, 0, lPoint));
        break;
    }
    case Step::Kind::Pixel: {
        ASSERT_TRUE(m_program.WaitForIdle());
        // What the screen shows there: the program's window DC is no source for another process.
        POINT pt = {step.rect.left, step.rect.top};
        // The step gives the point relative to the list view's client area, while the screen DC
        // counts from the corner of the screen.
        ClientToScreen(hwndListView, &pt);
        HDC hdc = GetDC(nullptr);
        ASSERT_TRUE(hdc);
        // For a point that cannot be read GetPixel gives CLR_INVALID, which is no RGB colour and
        // so fails the comparison.
        const COLORREF clr = GetPixel(hdc, pt.x, pt.y);
        ReleaseDC(nullptr, hdc);
        EXPECT_EQ(step.value, clr) << "pixel at " << step.rect.left << "," << step.rect.top;
        break;
    }
    default:
        FAIL() << "unknown step";
    }
}

}  // namespace

// GoogleTest finds PrintTo through the namespace of the argument, so these overloads must stay in
// e2e beside their types. Without them a failing parameterised test could print its parameter as
// raw bytes.
void PrintTo(const Scenario& scenario, std::ostream* pOut)
{
    *pOut << scenario.name;
}

void PrintTo(const Configuration& config, std::ostream* pOut)
{
    *pOut << config.Name();
}

// The text goes into the trace of each step, with tokens such as {bmp} not yet replaced. A kind
// without a case here gives an empty description, not an error.
std::string Step::Describe() const
{
    std::ostringstream out;
    switch (kind) {
    case Kind::MainWindow: out << "main window shows"; break;
    case Kind::Command: out << "command " << id; break;
    case Kind::QuietCommand: out << "command " << id << " shows nothing"; break;
    case Kind::Box: out << "box " << Quote(text) << " (" << IconName(icon) << ", " << OwnerName(owner) << ")"; break;
    case Kind::OpenDialog: out << "command " << id << " opens " << Quote(text); break;
    case Kind::SetText: out << "control " << id << " := " << Quote(text); break;
    case Kind::SetCheck: out << "check box " << id << " := " << value; break;
    case Kind::Press: out << "press " << id; break;
    case Kind::PressThenBox: out << "press " << id << " (a box follows)"; break;
    case Kind::Key: out << "key 0x" << std::hex << value; break;
    case Kind::SysClose: out << "close button of the dialog"; break;
    case Kind::Focus: out << "focus on " << id; break;
    case Kind::Text: out << "control " << id << " holds " << Quote(text); break;
    case Kind::Check: out << "check box " << id << " is " << value; break;
    case Kind::DialogClosed: out << "dialog closed"; break;
    case Kind::View: out << "view is " << value; break;
    // std::hex stays in force for the rest of the stream, so the value after the mask is
    // hexadecimal as well: "style & 0x3 == 0x1".
    case Kind::Style: out << "style & 0x" << std::hex << mask << " == 0x" << value; break;
    case Kind::ExStyle: out << "extended style & 0x" << std::hex << mask << " == 0x" << value; break;
    case Kind::Enabled: out << "list view enabled " << value; break;
    case Kind::ListViewRect: out << "list view at " << rect.left << "," << rect.top; break;
    case Kind::ClickColumn: out << "click column " << id; break;
    // The coordinates are written before std::hex and so stay decimal.
    case Kind::Pixel: out << "pixel " << rect.left << "," << rect.top << " is 0x" << std::hex << value; break;
    case Kind::Screenshot: out << "screenshot to " << Quote(text); break;
    case Kind::CloseMain: out << "close main window"; break;
    case Kind::ExitCode: out << "exit code 0x" << std::hex << value; break;
    }
    return out.str();
}

Step MainWindowShows() { return Make(Step::Kind::MainWindow); }
// The command is only posted, so it may not have run when the next step begins. It suits a command
// whose box the next step waits for; before a step that reads a state at once, QuietCommand is the
// right one.
Step Command(int id) { return Make(Step::Kind::Command, id); }
Step QuietCommand(int id) { return Make(Step::Kind::QuietCommand, id); }

// The text is a pattern: {bmp} and {missing} stand for paths and {handle} for eight hexadecimal
// digits.
Step ExpectBox(const std::wstring& text, Icon icon, Owner owner)
{
    Step step = Make(Step::Kind::Box, 0, 0, text);
    step.icon = icon;
    step.owner = owner;
    return step;
}

Step Info(const std::wstring& text, Owner owner) { return ExpectBox(text, Icon::Information, owner); }

// The first value is fManifest, the second fMessages; the four rows are all their combinations.
// Other fields keep their defaults.
const Configuration c_allConfigurations[4] = {
    {true, true},
    {true, false},
    {false, true},
    {false, false},
};

// The caption is what the dialog is found by, so it must be the one the program really shows.
Step OpenDialog(int idCommand, const std::wstring& caption) { return Make(Step::Kind::OpenDialog, idCommand, 0, caption); }
Step SetText(int id, const std::wstring& text) { return Make(Step::Kind::SetText, id, 0, text); }
Step SetCheck(int id, bool fChecked) { return Make(Step::Kind::SetCheck, id, fChecked); }
Step Press(int id) { return Make(Step::Kind::Press, id); }
Step PressThenBox(int id) { return Make(Step::Kind::PressThenBox, id); }
Step PressKey(UINT vk) { return Make(Step::Kind::Key, 0, vk); }
Step CloseDialogByCaption() { return Make(Step::Kind::SysClose); }
Step ExpectFocus(int id) { return Make(Step::Kind::Focus, id); }
Step ExpectText(int id, const std::wstring& text) { return Make(Step::Kind::Text, id, 0, text); }
// Stores the button state itself, since the step compares the value directly with what GetCheck
// returns.
Step ExpectCheck(int id, bool fChecked) { return Make(Step::Kind::Check, id, fChecked ? BST_CHECKED : BST_UNCHECKED); }
Step DialogClosed() { return Make(Step::Kind::DialogClosed); }
Step ExpectView(DWORD view) { return Make(Step::Kind::View, 0, view); }

Step ExpectStyle(DWORD mask, DWORD value)
{
    Step step = Make(Step::Kind::Style, 0, value);
    step.mask = mask;
    return step;
}

Step ExpectExStyle(DWORD mask, DWORD value)
{
    Step step = Make(Step::Kind::ExStyle, 0, value);
    step.mask = mask;
    return step;
}

Step ExpectEnabled(bool fEnabled) { return Make(Step::Kind::Enabled, 0, fEnabled); }

// Takes a size but stores edges: (10, 20, 300, 200) becomes left 10, top 20, right 310, bottom
// 220, and the step subtracts them again to compare sizes.
Step ExpectListViewRect(int x, int y, int cx, int cy)
{
    Step step = Make(Step::Kind::ListViewRect);
    step.rect = {x, y, x + cx, y + cy};
    return step;
}

Step ClickColumn(int column) { return Make(Step::Kind::ClickColumn, column); }

Step ExpectPixel(int x, int y, COLORREF clr)
{
    Step step = Make(Step::Kind::Pixel, 0, clr);
    // Only left and top are read when the step is played.
    step.rect = {x, y, x + 1, y + 1};
    return step;
}

Step Screenshot(const std::wstring& path) { return Make(Step::Kind::Screenshot, 0, 0, path); }
Step CloseMain() { return Make(Step::Kind::CloseMain); }
Step ExpectExit(DWORD exitCode) { return Make(Step::Kind::ExitCode, 0, exitCode); }

// Frames the given steps with the start and a normal end with exit code 0. Steps that close the
// program themselves, or expect another exit code, have to be listed without it.
std::vector<Step> Then(std::vector<Step> steps)
{
    std::vector<Step> all = {MainWindowShows()};
    all.insert(all.end(), steps.begin(), steps.end());
    all.push_back(CloseMain());
    all.push_back(ExpectExit(0));
    return all;
}

std::vector<std::wstring> Configuration::Args() const
{
    // The defaults are left to the program: on is what a bare command line gives.
    std::vector<std::wstring> args;
    if (!fManifest)
        args.push_back(L"/manifest:off");
    if (!fMessages)
        args.push_back(L"/messages:off");
    return args;
}

// Also used as the suffix of parameterised test names, so it must hold only letters, digits and
// underscores and differ between the configurations of one suite. fInterfaceOffered is not part of
// it: two configurations that differ only there would get the same name.
std::string Configuration::Name() const
{
    return std::string(fManifest ? "Manifest" : "NoManifest") + (fMessages ? "Messages" : "Interface");
}

// Walks both texts in step, comparing the plain stretches exactly and letting each {handle} take
// eight characters. "h={handle}." matches "h=0001A2B4.": two plain characters, eight digits up to
// index 10, then the full stop, which ends both.
bool SameBoxText(const std::wstring& expected, const std::wstring& actual)
{
    static const std::wstring c_handle = L"{handle}";
    constexpr size_t c_cchHandle = 8;
    size_t iExpected = 0;
    size_t iActual = 0;
    for (;;) {
        const size_t next = expected.find(c_handle, iExpected);
        const size_t cchPlain = (next == std::wstring::npos ? expected.size() : next) - iExpected;
        // An actual text that is too short compares as unequal, so iActual never passes its end
        // and the later compare and substr calls cannot throw.
        if (actual.compare(iActual, cchPlain, expected, iExpected, cchPlain) != 0)
            return false;
        iExpected += cchPlain;
        iActual += cchPlain;
        // After the last token nothing may be left over: text beyond the expected end is a
        // mismatch.
        if (next == std::wstring::npos)
            return iActual == actual.size();
        const std::wstring digits = actual.substr(iActual, c_cchHandle);
        // The digits must be upper case and padded to full width, and all zeros is refused because
        // that would be a null handle.
        if (digits.size() != c_cchHandle || digits.find_first_not_of(L"0123456789ABCDEF") != std::wstring::npos ||
            digits == L"00000000")
            return false;
        iExpected += c_handle.size();
        iActual += c_cchHandle;
    }
}

void RunScenario(const std::wstring& exe, const Configuration& config, const Scenario& scenario,
                 const TestFiles& files, const Program::BeforeResume& beforeResume)
{
    // One list serves both the trace and the start, so the command line in a failure message is
    // built from the arguments the program was given.
    std::vector<std::wstring> args = config.Args();
    args.insert(args.end(), scenario.args.begin(), scenario.args.end());
    SCOPED_TRACE("command line: " + Narrow(BuildCommandLine(exe, args)));
    Player player(exe, config, files);
    player.Start(args, beforeResume);
    // HasFatalFailure speaks for the whole current test, so after a fatal failure in an earlier
    // RunScenario of the same test this one also ends right after its start.
    if (testing::Test::HasFatalFailure())
        return;
    for (size_t i = 0; i < scenario.steps.size(); ++i) {
        // Steps are numbered from 1, and the trace lasts for one turn of the loop, so a failure
        // names just the step that caused it.
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + scenario.steps[i].Describe());
        player.Play(scenario.steps[i]);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

}  // namespace e2e
