/*
 * Lets the tests drive the real main window and see what reaches its list view. A fake interface
 * records calls and gives chosen answers, and a spy subclasses the control to capture
 * background-image messages. DriveDialog runs a modal dialog: a hook notices its activation, a
 * timer then starts the test's script inside the dialog's own loop, and a second timer ends
 * dialogs left open. The hook, timer and window procedures get no context of their own, so they
 * share two globals, which allow one spy and one run at a time. The fixture builds the window,
 * lends it the fake and checks the references at the end.
 */
#include "harness.h"

#include <cstring>
#include <cwchar>

#include "app/options.h"

// ---- FakeListView ----

FakeListView::~FakeListView()
{
    // Bitmaps it accepted are its own, as they would be the control's.
    if (SUCCEEDED(m_hrAnswer)) {
        // Covers only images passed to SetBackgroundImage; handles that a fill function writes
        // into a query are not real bitmaps and are not touched.
        for (const LVBKIMAGEW& image : m_setImages) {
            if (image.hbm)
                DeleteObject(image.hbm);
        }
    }
}

HRESULT STDMETHODCALLTYPE FakeListView::QueryInterface(REFIID riid, void** ppv)
{
    // The two interfaces are separate bases, so each needs its own cast. IUnknown goes through
    // IListView, which gives the object one fixed identity.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IListView)) {
        *ppv = static_cast<IListView*>(this);
    } else if (IsEqualIID(riid, IID_IVisualProperties)) {
        *ppv = static_cast<IVisualProperties*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// Returns the colour set last, or CLR_NONE before the first one, and succeeds whatever m_hrAnswer
// says.
HRESULT STDMETHODCALLTYPE FakeListView::GetBackgroundColor(COLORREF* pclr)
{
    *pclr = m_bkColors.empty() ? CLR_NONE : m_bkColors.back();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeListView::SetBackgroundColor(COLORREF clr)
{
    m_bkColors.push_back(clr);
    return m_hrAnswer;
}

HRESULT STDMETHODCALLTYPE FakeListView::GetBackgroundImage(LVBKIMAGEW* pImage)
{
    // Copied before the fill function runs, so tests see the request and not the answer.
    m_getImages.push_back(*pImage);
    // The copied structure still points to the caller's buffer, so the characters are saved
    // separately. Using the full length keeps zeros and needs no terminator.
    m_getBuffers.push_back(pImage->pszImage ? std::wstring(pImage->pszImage, pImage->cchImageMax) : L"");
    if (m_fill)
        m_fill(pImage);
    return m_hrAnswer;
}

HRESULT STDMETHODCALLTYPE FakeListView::SetBackgroundImage(LVBKIMAGEW* pImage)
{
    m_setImages.push_back(*pImage);
    m_setImageTexts.push_back(pImage->pszImage ? pImage->pszImage : L"");
    return m_hrAnswer;
}

HRESULT STDMETHODCALLTYPE FakeListView::SetColor(VPCOLORFLAGS vpcf, COLORREF clr)
{
    m_colorFlags.push_back(vpcf);
    m_sortColors.push_back(clr);
    return m_hrAnswer;
}

HRESULT STDMETHODCALLTYPE FakeListView::GetColor(VPCOLORFLAGS vpcf, COLORREF* pclr)
{
    m_colorFlags.push_back(vpcf);
    *pclr = m_clrSort;
    // The colour has been written even if this is an error, so callers have to check the result.
    return m_hrAnswer;
}

// ---- BkImageSpy ----

namespace {
BkImageSpy* g_pSpy = nullptr;
}

BkImageSpy::BkImageSpy(HWND hwndListView) : m_hwnd(hwndListView)
{
    // Set before the procedure is installed, because Proc uses it from the first message on.
    g_pSpy = this;
    m_pfnPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
}

BkImageSpy::~BkImageSpy()
{
    // A test may destroy the window first; then there is no procedure to restore.
    if (IsWindow(m_hwnd))
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPrevious));
    g_pSpy = nullptr;
}

LRESULT CALLBACK BkImageSpy::Proc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    BkImageSpy* pSpy = g_pSpy;
    if (uMsg == LVM_SETBKIMAGEW) {
        const LVBKIMAGEW* pImage = reinterpret_cast<const LVBKIMAGEW*>(lParam);
        // Whether the handle is a live bitmap is tested during the call, since it may be deleted
        // later.
        pSpy->m_calls.push_back({*pImage, pImage->pszImage ? pImage->pszImage : L"",
                                 pImage->hbm && GetObjectType(pImage->hbm) == OBJ_BITMAP});
        // A forced answer stops here: the control never receives the image.
        if (pSpy->m_fForceAnswer)
            return pSpy->m_lForced;
    }
    return CallWindowProcW(pSpy->m_pfnPrevious, hwnd, uMsg, wParam, lParam);
}

// ---- DriveDialog ----

namespace {

// Points to locals of DriveDialog, so it is valid only until that call returns.
struct DriveState {
    const std::function<void(HWND)>* pScript;
    DialogRun* pRun;
};
DriveState* g_pDrive = nullptr;

constexpr UINT_PTR c_idScriptTimer = 0x7A11;
constexpr UINT c_msGuard = 5000;

void CALLBACK ScriptTimerProc(HWND hwnd, UINT, UINT_PTR idEvent, DWORD)
{
    // Window timers repeat, so this one is stopped first; otherwise it would fire again while the
    // script handles messages.
    KillTimer(hwnd, idEvent);
    if (!g_pDrive || g_pDrive->pRun->fScriptRan)
        return;
    // The modal loop shows the dialog when its queue first runs empty; on a busy machine the
    // timer can come due before that. The user acts on a dialog they see.
    if (!IsWindowVisible(hwnd)) {
        SetTimer(hwnd, c_idScriptTimer, 0, ScriptTimerProc);
        return;
    }
    // Set before the script starts, so a nested timer message cannot start it twice.
    g_pDrive->pRun->fScriptRan = true;
    (*g_pDrive->pScript)(hwnd);
}

bool IsDialogClass(HWND hwnd)
{
    WCHAR szClass[16] = {};
    GetClassNameW(hwnd, szClass, 16);
    return wcscmp(szClass, L"#32770") == 0;
}

// Acts once the dialog is active, from inside its own modal loop.
LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Only the first dialog activated in a run is taken. The script is left to a timer because
    // activation is still in progress here.
    if (nCode == HCBT_ACTIVATE && g_pDrive && !g_pDrive->pRun->hwndDlg) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        if (IsDialogClass(hwnd)) {
            g_pDrive->pRun->hwndDlg = hwnd;
            SetTimer(hwnd, c_idScriptTimer, 0, ScriptTimerProc);
        }
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

BOOL CALLBACK EndOpenDialog(HWND hwnd, LPARAM)
{
    if (IsDialogClass(hwnd) && IsWindowVisible(hwnd))
        EndDialog(hwnd, 0);
    // TRUE continues the enumeration, so nested dialogs are ended too.
    return TRUE;
}

void CALLBACK GuardTimerProc(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    KillTimer(nullptr, idEvent);
    if (g_pDrive)
        g_pDrive->pRun->fTimedOut = true;
    EnumThreadWindows(GetCurrentThreadId(), EndOpenDialog, 0);
}

}  // namespace

DialogRun DriveDialog(const std::function<INT_PTR()>& show, const std::function<void(HWND)>& script)
{
    DialogRun run;
    DriveState state = {&script, &run};
    g_pDrive = &state;
    HHOOK hHook = SetWindowsHookExW(WH_CBT, CbtProc, nullptr, GetCurrentThreadId());
    const UINT_PTR idGuard = SetTimer(nullptr, 0, c_msGuard, GuardTimerProc);
    // Blocks until the dialog has ended, or returns at once if none was opened; the hook and both
    // globals' users need the state until then.
    run.result = show();
    KillTimer(nullptr, idGuard);
    UnhookWindowsHookEx(hHook);
    g_pDrive = nullptr;
    EXPECT_FALSE(run.fTimedOut) << "the dialog was left open";
    return run;
}

void SetText(HWND hwndDlg, int id, const std::wstring& text)
{
    SetDlgItemTextW(hwndDlg, id, text.c_str());
}

std::wstring GetText(HWND hwndDlg, int id)
{
    WCHAR sz[1024] = {};
    GetDlgItemTextW(hwndDlg, id, sz, 1024);
    return sz;
}

void Click(HWND hwndDlg, int id)
{
    // Acts like a mouse click: an automatic check box toggles and the dialog is notified.
    SendDlgItemMessageW(hwndDlg, id, BM_CLICK, 0, 0);
}

void SetCheck(HWND hwndDlg, int id, bool fChecked)
{
    // Clicks only when the state differs, so a box that is already right sends no notification.
    if (IsChecked(hwndDlg, id) != fChecked)
        Click(hwndDlg, id);
}

bool IsChecked(HWND hwndDlg, int id)
{
    return SendDlgItemMessageW(hwndDlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

::testing::AssertionResult FocusedWithAllSelected(HWND hwndDlg, int id)
{
    HWND hwndControl = GetDlgItem(hwndDlg, id);
    if (GetFocus() != hwndControl)
        return ::testing::AssertionFailure() << "focus is on id " << GetDlgCtrlID(GetFocus()) << ", not " << id;
    DWORD dwStart = 0, dwEnd = 0;
    SendMessageW(hwndControl, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    const DWORD cch = static_cast<DWORD>(GetWindowTextLengthW(hwndControl));
    // An empty field passes, as its selection is 0..0 of 0.
    if (dwStart != 0 || dwEnd != cch)
        return ::testing::AssertionFailure() << "selection " << dwStart << ".." << dwEnd << " of " << cch;
    return ::testing::AssertionSuccess();
}

// ---- MainWindowTest ----

void MainWindowTest::SetUp()
{
    // The options are global; resetting them keeps one test's settings out of the next.
    Options = CommandLineOptions();
    m_pMain = CreateMainWindow(SW_SHOW);
    ASSERT_NE(m_pMain, nullptr);
    ASSERT_NE(m_pMain->m_pListView, nullptr);
    m_hwndMain = GetParent(m_pMain->m_pListView->m_hwnd);
    ASSERT_TRUE(IsWindow(m_hwndMain));
    ASSERT_TRUE(m_pMain->m_pListView->m_fUseMessages);
    ASSERT_TRUE(m_boxes.Boxes().empty());
}

void MainWindowTest::AttachFake(BOOL fUseMessages)
{
    ASSERT_EQ(m_pMain->m_pListView->m_pIListView, nullptr);
    // This reference belongs to the wrapper, which must release it: the count goes from 1 to 2 and
    // has to be back at 1 in TearDown.
    m_fake.AddRef();
    m_pMain->m_pListView->m_pIListView = &m_fake;
    m_pMain->m_pListView->m_fUseMessages = fUseMessages;
}

void MainWindowTest::DestroyMainWindow()
{
    if (m_hwndMain && IsWindow(m_hwndMain))
        DestroyWindow(m_hwndMain);
    // WM_DESTROY posts the quit message, which would end the next test's dialogs.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void MainWindowTest::TearDown()
{
    // The window goes first, while the object that its messages use still exists.
    DestroyMainWindow();
    delete m_pMain;
    m_pMain = nullptr;
    EXPECT_EQ(m_fake.m_cRef, 1u) << "IListView references left or over-released";
}

