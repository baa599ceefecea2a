#include "tour/run/environment.h"

#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <string>

#include "common/text.h"

namespace tour {

namespace {

using nlohmann::json;

constexpr wchar_t c_szHostClass[] = L"TarnwellTourEnvironmentHost";

// The program's own activation context for /manifest:on: the shell manifest in the system
// Windows directory.
class CShellActCtx {
public:
    CShellActCtx(const CShellActCtx&) = delete;
    CShellActCtx& operator=(const CShellActCtx&) = delete;
    explicit CShellActCtx(bool fActivate)
    {
        if (!fActivate)
            return;
        WCHAR szDir[MAX_PATH];
        const UINT cch = GetSystemWindowsDirectoryW(szDir, ARRAYSIZE(szDir));
        if (cch == 0 || cch >= ARRAYSIZE(szDir))
            return;
        std::wstring path(szDir, cch);
        if (path.back() != L'\\')
            path += L'\\';
        path += L"windowsshell.manifest";
        ACTCTXW actctx = {};
        actctx.cbSize = sizeof(actctx);
        actctx.lpSource = path.c_str();
        m_hActCtx = CreateActCtxW(&actctx);
        if (m_hActCtx != INVALID_HANDLE_VALUE && !ActivateActCtx(m_hActCtx, &m_cookie)) {
            ReleaseActCtx(m_hActCtx);
            m_hActCtx = INVALID_HANDLE_VALUE;
        }
    }
    ~CShellActCtx()
    {
        if (m_hActCtx == INVALID_HANDLE_VALUE)
            return;
        DeactivateActCtx(0, m_cookie);
        ReleaseActCtx(m_hActCtx);
    }
    bool IsActive() const { return m_hActCtx != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_hActCtx = INVALID_HANDLE_VALUE;
    ULONG_PTR m_cookie = 0;
};

class CWindow {
public:
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;
    explicit CWindow(HWND hwnd) : m_hwnd(hwnd) {}
    ~CWindow()
    {
        if (m_hwnd)
            DestroyWindow(m_hwnd);
    }
    HWND Get() const { return m_hwnd; }

private:
    HWND m_hwnd;
};

json SmoothingOn()
{
    BOOL fOn = FALSE;
    return SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &fOn, 0) ? json(fOn != FALSE) : json(nullptr);
}

json SmoothingType()
{
    UINT type = 0;
    return SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &type, 0) ? json(type) : json(nullptr);
}

// A count the device gave, null for none (0 is no answer for any of these).
json Positive(int value)
{
    return value > 0 ? json(value) : json(nullptr);
}

void ReadScreen(json* pEnvironment)
{
    (*pEnvironment)["dpiX"] = nullptr;
    (*pEnvironment)["dpiY"] = nullptr;
    (*pEnvironment)["colourDepth"] = nullptr;
    HDC hdc = GetDC(nullptr);
    if (hdc) {
        (*pEnvironment)["dpiX"] = Positive(GetDeviceCaps(hdc, LOGPIXELSX));
        (*pEnvironment)["dpiY"] = Positive(GetDeviceCaps(hdc, LOGPIXELSY));
        (*pEnvironment)["colourDepth"] = Positive(GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES));
        ReleaseDC(nullptr, hdc);
    }
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    (*pEnvironment)["screen"] = cx > 0 && cy > 0 ? json{{"width", cx}, {"height", cy}} : json(nullptr);
}

// The font the list view draws its items with: what it asks for (its WM_GETFONT font) and the
// face and height the font mapper gives it on the list view's own DC.
json ListViewFont(HWND hwndListView)
{
    HFONT hFont = reinterpret_cast<HFONT>(SendMessageW(hwndListView, WM_GETFONT, 0, 0));
    LOGFONTW lf = {};
    if (!hFont || GetObjectW(hFont, sizeof(lf), &lf) != sizeof(lf))
        return nullptr;
    HDC hdc = GetDC(hwndListView);
    if (!hdc)
        return nullptr;
    json font = nullptr;
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    WCHAR szFace[LF_FACESIZE] = {};
    TEXTMETRICW tm = {};
    const int cchFace = GetTextFaceW(hdc, ARRAYSIZE(szFace), szFace);
    if (hOld && cchFace > 0 && GetTextMetricsW(hdc, &tm)) {
        lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
        font = {{"requestedFace", Narrow(lf.lfFaceName)},
                {"requestedHeight", lf.lfHeight},
                {"face", Narrow(szFace)},
                {"height", tm.tmHeight}};
    }
    if (hOld)
        SelectObject(hdc, hOld);
    ReleaseDC(hwndListView, hdc);
    return font;
}

bool RegisterHostClass()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = c_szHostClass;
    return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

json ReadEnvironment(bool fManifest)
{
    json environment = {{"fontSmoothing", SmoothingOn()}, {"fontSmoothingType", SmoothingType()}};
    ReadScreen(&environment);
    environment["visualStyles"] = nullptr;
    environment["listViewFont"] = nullptr;

    CShellActCtx actctx(fManifest);
    if ((fManifest && !actctx.IsActive()) || !RegisterHostClass())
        return environment;
    // Never shown: the program's windows on the screen are what the pictures are taken of.
    CWindow host(CreateWindowExW(0, c_szHostClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr));
    if (!host.Get())
        return environment;
    HWND hwndListView = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_ICON, 0, 0, 400, 300,
                                        host.Get(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwndListView)
        return environment;
    // A control of the newer common controls opens its theme as it is made; the older ones never do.
    environment["visualStyles"] = IsThemeActive() && GetWindowTheme(hwndListView) != nullptr;
    environment["listViewFont"] = ListViewFont(hwndListView);
    return environment;
}

}  // namespace tour
