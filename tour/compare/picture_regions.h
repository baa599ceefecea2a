// Where a picture shows the control's content (its header, each item's icon and label), as
// the record keeps it on a step's picture: "regions": [{"kind", "left", "top", "right",
// "bottom"}], right and bottom exclusive. Everything outside them is the background.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct PictureRegion {
    std::string kind;  // "header", "icon" or "label"
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The regions of a step's picture, clipped to cx x cy; false when the picture has none to give
// (a record of format 1 or 2), so that its content is unknown rather than absent. A region of
// another shape is left out: the record's reader refuses such a record before it gets here.
bool RegionsOf(const nlohmann::json& picture, int cx, int cy, std::vector<PictureRegion>* pRegions);
