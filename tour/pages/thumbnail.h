// A step's picture on the tour's page: the part that changed from the step before, cut from
// the same picture file by the style sheet, as a link to the whole picture at 1:1.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

struct PictureRect {
    int left;
    int top;
    int right;  // exclusive, as are bottom
    int bottom;
};

// What the thumbnail shows of a cx x cy picture around the changed rectangle: the change and a
// margin, at least a few dozen pixels each way and of a shape a column can show (neither far
// taller than wide nor far wider than tall), always inside the picture.
PictureRect ThumbnailCrop(int cx, int cy, const PictureRect& changed);

// The thumbnail and a line on what changed. A picture of a record older than format 3 has no
// changed part: it is shown whole, as a page of that record always showed it.
std::string ThumbnailHtml(const nlohmann::json& picture, const std::string& file, const std::string& alt);
