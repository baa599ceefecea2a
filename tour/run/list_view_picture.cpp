#include "tour/run/list_view_picture.h"

#include "tour/record/record_format.h"
#include "tour/run/picture_regions.h"
#include "tour/run/program_session.h"

namespace tour {

namespace {

// A program that does not answer within this is left to the reads that follow.
constexpr UINT c_msAnswer = 2000;

}  // namespace

// The picture is read from the screen: the list view's corners and middle must show the
// program's own windows, not another's (a console, say).
bool CListViewPicture::IsInSight(const e2e::Program& program, HWND hwndListView) const
{
    RECT rc;
    if (!GetClientRect(hwndListView, &rc) || rc.right <= 2 || rc.bottom <= 2)
        return false;
    const POINT points[] = {{1, 1}, {rc.right - 2, 1}, {1, rc.bottom - 2}, {rc.right - 2, rc.bottom - 2},
                            {rc.right / 2, rc.bottom / 2}};
    for (POINT pt : points) {
        ClientToScreen(hwndListView, &pt);
        DWORD dwProcessId = 0;
        GetWindowThreadProcessId(WindowFromPoint(pt), &dwProcessId);
        if (dwProcessId != program.ProcessId())
            return false;
    }
    return true;
}

// Two reads that agree may both fall between the header's painting and the items' on a loaded
// machine; a window that is still to be painted has an update region, which the system keeps
// for any process to ask after.
bool CListViewPicture::IsPaintPending(HWND hwndListView)
{
    if (GetUpdateRect(hwndListView, nullptr, FALSE))
        return true;
    for (HWND hwndChild = GetWindow(hwndListView, GW_CHILD); hwndChild; hwndChild = GetWindow(hwndChild, GW_HWNDNEXT)) {
        if (IsWindowVisible(hwndChild) && GetUpdateRect(hwndChild, nullptr, FALSE))
            return true;
    }
    return false;
}

nlohmann::json CListViewPicture::Take(const e2e::Program& program, std::string* pProblem)
{
    HWND hwndMain = program.MainWindow();
    HWND hwndListView = ListViewOf(hwndMain);
    if (!hwndListView) {
        *pProblem = "no list view to take a picture of";
        return nullptr;
    }
    WaitForInputIdle(program.ProcessHandle(), 2000);
    if (!IsInSight(program, hwndListView)) {
        SetForegroundWindow(hwndMain);
        WaitForInputIdle(program.ProcessHandle(), 2000);
        if (!IsInSight(program, hwndListView)) {
            *pProblem = "the list view is not in sight on the screen: no picture";
            return nullptr;
        }
    }
    // Painting follows once the program is idle: take the picture when two reads in a row agree,
    // each made once no paint is to come. BeginPaint empties the update region before anything is
    // drawn, and under Wine the drawing reaches the screen only when the program then waits for
    // its next message. So before each read after the first the program answers a message, which
    // it does only after the paint under way, and is given the time to show it: on a loaded
    // machine two plain reads 30 ms apart both showed the step before.
    int cx = 0;
    int cy = 0;
    m_previous.clear();
    constexpr int c_cTries = 25;
    bool fRead = false;
    bool fSettled = false;
    for (int i = 0; i < c_cTries && !fSettled; ++i) {
        // The last try reads whatever is pending, so that there is a picture.
        if (i + 1 < c_cTries && IsPaintPending(hwndListView)) {
            Sleep(30);
            continue;
        }
        if (fRead) {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(hwndMain, WM_NULL, 0, 0, SMTO_NORMAL, c_msAnswer, &result);
            Sleep(30);
        }
        if (!m_screen.ReadClient(hwndListView, &cx, &cy, &m_shown)) {
            *pProblem = "the screen could not be read";
            return nullptr;
        }
        fSettled = fRead && m_shown == m_previous && !IsPaintPending(hwndListView);
        if (!fSettled)
            m_previous.swap(m_shown);
        fRead = true;
    }
    // Never settled: the newest read.
    if (!fSettled)
        m_shown.swap(m_previous);
    const std::string hash = m_pPictures->Keep(cx, cy, m_shown, pProblem);
    if (hash.empty())
        return nullptr;
    const std::string file = "pictures/" + hash + ".png";
    return {{field::c_szFile, file},
            {field::c_szWidth, cx},
            {field::c_szHeight, cy},
            {field::c_szHash, hash},
            {field::c_szRegions, PictureRegions(program.ProcessHandle(), hwndListView, cx, cy)},
            {field::c_szChanged, m_change.Since(cx, cy, m_shown)}};
}

}  // namespace tour
