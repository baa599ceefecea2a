// Where the control drew content in a picture of its client area: its header and each item's
// icon and label, read from the running control. Everything outside them is background.
#pragma once

#include <windows.h>

#include <nlohmann/json.hpp>

namespace tour {

// [{"kind": "header" | "icon" | "label", "left", "top", "right", "bottom"}, ...] in the
// picture's pixels (the list view's client coordinates), clipped to cx x cy, right and bottom
// exclusive; empty ones left out. In Details view each column's label stands alone: the
// item's whole bounds span the selected column's colour, which is background. At most
// c_cRegionsMax of them. Null when the control did not answer.
nlohmann::json PictureRegions(HANDLE hProcess, HWND hwndListView, int cx, int cy);

}  // namespace tour
