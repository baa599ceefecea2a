#include "tour/run/picture_regions.h"

#include <commctrl.h>

#include <algorithm>

#include "driver/driver.h"
#include "driver/remote_listview.h"
#include "tour/record/record_format.h"
#include "tour/record/record_limits.h"

namespace tour {

namespace {

using nlohmann::json;

class CRegions {
public:
    CRegions(int cx, int cy) : m_cx(cx), m_cy(cy) {}

    // False once the record's bound is reached: the tour writes no record its reader refuses.
    bool Add(const char* pszKind, const RECT& rc)
    {
        if (m_regions.size() >= c_cRegionsMax)
            return false;
        const LONG left = std::max<LONG>(rc.left, 0);
        const LONG top = std::max<LONG>(rc.top, 0);
        const LONG right = std::min<LONG>(rc.right, m_cx);
        const LONG bottom = std::min<LONG>(rc.bottom, m_cy);
        if (left < right && top < bottom)
            m_regions.push_back({{field::c_szKind, pszKind}, {field::c_szLeft, left}, {field::c_szTop, top}, {field::c_szRight, right}, {field::c_szBottom, bottom}});
        return true;
    }
    json& Regions() { return m_regions; }

private:
    const int m_cx;
    const int m_cy;
    json m_regions = json::array();
};

// The header window, where one shows, in the list view's client coordinates.
bool ShownHeader(HWND hwndListView, HWND hwndHeader, RECT* prc)
{
    if (!hwndHeader || !IsWindowVisible(hwndHeader) || !GetWindowRect(hwndHeader, prc))
        return false;
    MapWindowPoints(HWND_DESKTOP, hwndListView, reinterpret_cast<POINT*>(prc), 2);
    return true;
}

int ColumnCount(HWND hwndHeader)
{
    LRESULT cColumns = 0;
    if (!hwndHeader || !e2e::SendTimeout(hwndHeader, HDM_GETITEMCOUNT, 0, 0, &cColumns) || cColumns < 1)
        return 1;
    return static_cast<int>(std::min<LRESULT>(cColumns, static_cast<LRESULT>(c_cRegionsMax)));
}

// Details view by either word: version 5 knows no LVM_GETVIEW, and a view set by LVM_SETVIEW
// need not show in the style.
bool IsDetailsView(HWND hwndListView)
{
    LRESULT lView = 0;
    return (GetWindowLongW(hwndListView, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT ||
           (e2e::SendTimeout(hwndListView, LVM_GETVIEW, 0, 0, &lView) && lView == LV_VIEW_DETAILS);
}

}  // namespace

json PictureRegions(HANDLE hProcess, HWND hwndListView, int cx, int cy)
{
    LRESULT cItems = 0;
    if (!e2e::SendTimeout(hwndListView, LVM_GETITEMCOUNT, 0, 0, &cItems) || cItems < 0)
        return nullptr;
    const e2e::CRemoteListView remote(hProcess, hwndListView);
    if (!remote.IsValid())
        return nullptr;
    CRegions regions(cx, cy);
    const HWND hwndHeader = e2e::HeaderOf(hwndListView);
    RECT rc;
    if (ShownHeader(hwndListView, hwndHeader, &rc))
        regions.Add("header", rc);
    const int cColumns = IsDetailsView(hwndListView) ? ColumnCount(hwndHeader) : 1;
    // A rectangle the control does not give makes all of them unknown: one left out would count
    // its content as background.
    for (int iItem = 0; iItem < cItems; ++iItem) {
        bool fRoom = true;
        for (int iColumn = 0; iColumn < cColumns && fRoom; ++iColumn) {
            if (iColumn == 0) {
                if (!remote.ItemRect(iItem, LVIR_ICON, &rc))
                    return nullptr;
                fRoom = regions.Add("icon", rc);
                if (!remote.ItemRect(iItem, LVIR_LABEL, &rc))
                    return nullptr;
            } else if (!remote.SubItemRect(iItem, iColumn, LVIR_LABEL, &rc)) {
                return nullptr;
            }
            fRoom = fRoom && regions.Add("label", rc);
        }
        if (!fRoom)
            break;
    }
    return std::move(regions.Regions());
}

}  // namespace tour
