// A step's picture: the list view as the screen shows it once painting has settled, kept in the
// tour's picture store and described for the step's record.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver/driver.h"
#include "driver/screen_reader.h"
#include "tour/run/picture_change.h"
#include "tour/run/picture_store.h"

namespace tour {

class CListViewPicture {
public:
    explicit CListViewPicture(CPictureStore* pPictures) : m_pPictures(pPictures) {}

    // The step's "picture": its file, size and hash, where the control drew its content and what
    // changed since the picture before; null, with *pProblem, when the list view
    // cannot be seen whole on the screen or the picture cannot be kept.
    nlohmann::json Take(const e2e::Program& program, std::string* pProblem);

private:
    bool IsInSight(const e2e::Program& program, HWND hwndListView) const;
    static bool IsPaintPending(HWND hwndListView);

    CPictureStore* m_pPictures;
    // The screen's bitmap and the last two reads of it, kept from picture to picture: the list
    // view keeps its size through a configuration.
    e2e::ScreenReader m_screen;
    std::vector<uint32_t> m_shown;
    std::vector<uint32_t> m_previous;
    CPictureChange m_change;
};

}  // namespace tour
