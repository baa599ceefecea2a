// The regions in the tour_run record are the rectangles the program's own list view reports:
// asked again of a program started as the tour started it and taken through the same views,
// each item's icon and label (in Details each column's label, never the row's whole bounds)
// and the header where Details shows it. Every region and changed part lies in its picture.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "driver/driver.h"
#include "driver/remote_listview.h"
#include "res/resource.h"
#include "text_file.h"
#include "tour/run/steps.h"
#include "tour/suite.h"

namespace {

using nlohmann::json;
using Region = std::tuple<std::string, LONG, LONG, LONG, LONG>;

// Writes each region as kind, left,top-right,bottom and a semicolon, so an icon from (4, 2) to
// (36, 34) reads "icon 4,2-36,34; ". An empty list gives an empty string. The text serves failure
// messages alone; the comparison works on the tuples.
std::string Describe(const std::vector<Region>& regions)
{
    std::string text;
    for (const Region& r : regions)
        text += std::get<0>(r) + " " + std::to_string(std::get<1>(r)) + "," + std::to_string(std::get<2>(r)) + "-" +
                std::to_string(std::get<3>(r)) + "," + std::to_string(std::get<4>(r)) + "; ";
    return text;
}

// Turns the record's JSON regions into the same tuples CReported collects. The caller has to check
// beforehand that the value is an array.
std::vector<Region> Recorded(const json& regions)
{
    std::vector<Region> out;
    for (const json& r : regions)
        out.emplace_back(r["kind"].get<std::string>(), r["left"].get<LONG>(), r["top"].get<LONG>(),
                         r["right"].get<LONG>(), r["bottom"].get<LONG>());
    // Tuples sort by kind, then left, top, right and bottom. CReported::Sorted uses the same
    // order, so the two lists compare equal whatever order the regions came in, while a missing or
    // doubled region still shows.
    std::sort(out.begin(), out.end());
    return out;
}

// What the control reports, clipped to the picture as the record keeps it.
class CReported {
public:
    CReported(int cx, int cy) : m_cx(cx), m_cy(cy) {}
    // IntersectRect returns FALSE for an empty overlap, so an item outside the picture adds
    // nothing. In a 200 by 100 picture, (-5, 90)-(40, 120) is kept as (0, 90)-(40, 100), and a
    // rectangle whose top is 100 is dropped.
    void Add(const char* pszKind, const RECT& rc)
    {
        const RECT rcPicture = {0, 0, m_cx, m_cy};
        RECT rcIn;
        if (IntersectRect(&rcIn, &rc, &rcPicture))
            m_regions.emplace_back(pszKind, rcIn.left, rcIn.top, rcIn.right, rcIn.bottom);
    }
    // Sorts the member in place and returns a copy, so the order of the Add calls does not matter.
    std::vector<Region> Sorted()
    {
        std::sort(m_regions.begin(), m_regions.end());
        return m_regions;
    }

private:
    int m_cx, m_cy;
    std::vector<Region> m_regions;
};

// The view and style commands alone place the items; the tour's other steps before the last of
// them change only colours and images.
bool IsViewStep(const tour::Step& step)
{
    static const std::set<UINT> c_views = {IDM_VIEW_ICONS,  IDM_VIEW_DETAILS,  IDM_VIEW_SMALLICONS,
                                           IDM_VIEW_LIST,   IDM_VIEW_TILE,     IDM_STYLE_ICONS,
                                           IDM_STYLE_REPORT, IDM_STYLE_SMALLICONS, IDM_STYLE_LIST};
    // The check for an empty list comes first because all_of is true of no actions at all. Every
    // action must be a command from the set, so the caller can post each action's id and take the
    // last one as the view now shown.
    return !step.actions.empty() && std::all_of(step.actions.begin(), step.actions.end(), [](const tour::Action& a) {
        return a.kind == tour::Action::Kind::Command && c_views.count(a.id);
    });
}

TEST(TourRegions, AreWhatTheListViewReportsInEachView)
{
    const json record = tour_test::TheRecord();
    ASSERT_TRUE(record.is_object());
    // Placeholders do for the file paths here, since the view steps send nothing but menu
    // commands.
    const std::vector<tour::Step> steps = tour::TourSteps({L"{bitmap}", L"{watermark}"});
    const std::vector<tour::Configuration>& configurations = tour::Configurations();
    // Fatal, because the loop uses one index for both the planned and the recorded configurations.
    ASSERT_EQ(configurations.size(), record["configurations"].size());
    for (size_t c = 0; c < configurations.size(); ++c) {
        SCOPED_TRACE(configurations[c].pszKey);
        e2e::Program program;
        std::string error;
        ASSERT_TRUE(program.Start(tour_test::ProgramPath(), configurations[c].options, &error)) << error;
        HWND hwndMain = nullptr;
        // A configuration may show message boxes before its main window. Each is answered with OK
        // and must be gone before the next wait, or that wait could find the same box again.
        while (!hwndMain) {
            HWND hwnd = program.WaitForFirstWindow();
            ASSERT_TRUE(hwnd) << "no window";
            if (!e2e::IsMessageBox(hwnd)) {
                hwndMain = hwnd;
                break;
            }
            ASSERT_TRUE(e2e::ClickButton(hwnd, IDOK));
            ASSERT_TRUE(program.WaitForWindowGone(hwnd, 5000));
        }
        HWND hwndListView = FindWindowExW(hwndMain, nullptr, WC_LISTVIEWW, nullptr);
        ASSERT_TRUE(hwndListView);
        // The item rectangle messages carry a pointer that must be valid in the process owning the
        // control, hence the program's process handle.
        const e2e::CRemoteListView remote(program.ProcessHandle(), hwndListView);
        ASSERT_TRUE(remote.IsValid());
        // Both counters start again for each configuration and are checked after its steps, so a
        // run that skipped its views cannot pass.
        size_t cCompared = 0, cDetails = 0;
        for (size_t s = 0; s < steps.size(); ++s) {
            const bool fStart = steps[s].key == "start";
            // Skipped steps are not carried out, but s still counts them, because it is also the
            // index into the recorded steps.
            if (!fStart && !IsViewStep(steps[s]))
                continue;
            SCOPED_TRACE(steps[s].key);
            for (const tour::Action& action : steps[s].actions)
                ASSERT_TRUE(program.PostCommand(action.id));
            // The commands are posted, not sent, so the rectangles may be asked for only once the
            // program has worked through them.
            ASSERT_TRUE(program.WaitForIdle());
            // The start step counts as command 0, which matches neither Details command, so the
            // header is expected to be hidden there. For the other steps back() has an element,
            // because IsViewStep refuses an empty list.
            const UINT idLast = fStart ? 0 : steps[s].actions.back().id;
            const bool fDetails = idLast == IDM_VIEW_DETAILS || idLast == IDM_STYLE_REPORT;
            const json& picture = record["configurations"][c]["steps"][s]["picture"];
            ASSERT_TRUE(picture.is_object());
            ASSERT_TRUE(picture["regions"].is_array()) << picture["regions"];
            CReported reported(picture["width"].get<int>(), picture["height"].get<int>());
            // cColumns stays 0 outside Details, which keeps the loop over the further columns from
            // running.
            LRESULT lHeader = 0, cItems = 0, cColumns = 0;
            ASSERT_TRUE(e2e::SendTimeout(hwndListView, LVM_GETHEADER, 0, 0, &lHeader));
            const HWND hwndHeader = reinterpret_cast<HWND>(lHeader);
            ASSERT_TRUE(hwndHeader);
            // The header window must exist in each view compared; only its visibility tells
            // Details from the rest.
            EXPECT_EQ(fDetails, IsWindowVisible(hwndHeader) != FALSE);
            if (fDetails) {
                RECT rcHeader;
                ASSERT_TRUE(GetWindowRect(hwndHeader, &rcHeader));
                // Brings the header from screen coordinates to the list view's client coordinates,
                // which the item rectangles use. The RECT is passed as two points.
                MapWindowPoints(HWND_DESKTOP, hwndListView, reinterpret_cast<POINT*>(&rcHeader), 2);
                reported.Add("header", rcHeader);
                ASSERT_TRUE(e2e::SendTimeout(hwndHeader, HDM_GETITEMCOUNT, 0, 0, &cColumns));
                ASSERT_GT(cColumns, 1);
                ++cDetails;
            }
            ASSERT_TRUE(e2e::SendTimeout(hwndListView, LVM_GETITEMCOUNT, 0, 0, &cItems));
            ASSERT_GT(cItems, 0);
            std::vector<RECT> rowBounds;
            for (int i = 0; i < cItems; ++i) {
                RECT rc;
                ASSERT_TRUE(remote.ItemRect(i, LVIR_ICON, &rc));
                reported.Add("icon", rc);
                ASSERT_TRUE(remote.ItemRect(i, LVIR_LABEL, &rc));
                reported.Add("label", rc);
                // Column 0 is already covered by the item's own label, so this starts at 1. A row
                // of three columns in Details thus gives one icon and three labels.
                for (int iColumn = 1; iColumn < cColumns; ++iColumn) {
                    ASSERT_TRUE(remote.SubItemRect(i, iColumn, LVIR_LABEL, &rc));
                    reported.Add("label", rc);
                }
                // Kept apart from the reported regions, for the check below that no recorded
                // region is a whole row.
                ASSERT_TRUE(remote.ItemRect(i, LVIR_BOUNDS, &rc));
                rowBounds.push_back(rc);
            }
            const std::vector<Region> recorded = Recorded(picture["regions"]);
            const std::vector<Region> expected = reported.Sorted();
            EXPECT_EQ(expected, recorded) << "reported: " << Describe(expected) << "\nrecorded: " << Describe(recorded);
            if (fDetails) {
                // The row's bounds span the selected column's colour: background, never a region.
                for (const RECT& rc : rowBounds) {
                    // The bottom edge is left out of the comparison, so a row cut off by the
                    // picture's lower edge is still recognised.
                    for (const Region& r : recorded)
                        EXPECT_FALSE(std::get<1>(r) == rc.left && std::get<3>(r) == rc.right && std::get<2>(r) == rc.top)
                            << "a region is the row's bounds: " << Describe({r});
                }
            }
            ++cCompared;
        }
        // The nine commands in IsViewStep's set, one step each, and the start make ten.
        EXPECT_EQ(10u, cCompared) << "the start and the nine view and style steps";
        EXPECT_EQ(2u, cDetails) << "View, Details and Styles, Report";
        ASSERT_TRUE(program.CloseMainWindow());
        EXPECT_TRUE(program.WaitForExit(e2e::c_msExitTimeout, nullptr));
    }
}

// Whatever the control reports, the record keeps only what lies in the picture.
TEST(TourRegions, EveryRegionAndChangedPartLiesInItsPicture)
{
    const json record = tour_test::TheRecord();
    ASSERT_TRUE(record.is_object());
    size_t cRegions = 0, cChanged = 0;
    for (const json& configuration : record["configurations"]) {
        SCOPED_TRACE(configuration["key"].get<std::string>());
        bool fFirst = true;
        for (const json& step : configuration["steps"]) {
            SCOPED_TRACE(step["key"].get<std::string>());
            const json& picture = step["picture"];
            ASSERT_TRUE(picture.is_object());
            const long long cx = picture["width"], cy = picture["height"];
            // Right and bottom are exclusive: in a picture 200 wide, a right edge of 200 is inside
            // and 201 is not. Empty rectangles fail too, since left must be less than right and
            // top less than bottom.
            const auto inside = [cx, cy](const json& r) {
                return r["left"] >= 0 && r["left"] < r["right"] && r["right"] <= cx && r["top"] >= 0 &&
                       r["top"] < r["bottom"] && r["bottom"] <= cy;
            };
            ASSERT_TRUE(picture["regions"].is_array());
            for (const json& region : picture["regions"]) {
                EXPECT_TRUE(inside(region)) << region;
                ++cRegions;
            }
            // A configuration's first picture has none before it, so all of it counts as changed.
            // In later steps null is accepted and anything else must lie inside the picture.
            if (fFirst) {
                EXPECT_EQ(picture["changed"], (json{{"left", 0}, {"top", 0}, {"right", cx}, {"bottom", cy}}));
                fFirst = false;
            } else if (!picture["changed"].is_null()) {
                EXPECT_TRUE(inside(picture["changed"])) << picture["changed"];
                ++cChanged;
            }
        }
    }
    // Without these two checks a record with no regions or no changed parts would pass unexamined.
    EXPECT_GT(cRegions, 0u);
    EXPECT_GT(cChanged, 0u);
}

}  // namespace
