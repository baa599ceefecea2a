/*
 * Narrows the difference between two pictures to one rectangle by scanning them row by row, then
 * stores the new picture as the one to compare with next. Calls must therefore come in the order
 * the pictures were taken.
 */
#include "tour/run/picture_change.h"

#include <algorithm>

#include "tour/record/record_format.h"

namespace tour {

nlohmann::json CPictureChange::Since(int cx, int cy, const std::vector<uint32_t>& pixels)
{
    nlohmann::json changed;
    if (cx != m_cx || cy != m_cy || m_pixels.size() != pixels.size()) {
        changed = {{field::c_szLeft, 0}, {field::c_szTop, 0}, {field::c_szRight, cx}, {field::c_szBottom, cy}};
    } else {
        int left = cx, top = cy, right = 0, bottom = 0;
        for (int y = 0; y < cy; ++y) {
            const size_t iRow = static_cast<size_t>(y) * static_cast<size_t>(cx);
            const auto rowBegin = pixels.begin() + static_cast<std::ptrdiff_t>(iRow);
            const auto rowEnd = rowBegin + cx;
            const auto mismatch = std::mismatch(rowBegin, rowEnd, m_pixels.begin() + static_cast<std::ptrdiff_t>(iRow));
            if (mismatch.first == rowEnd)
                continue;
            // The row's last differing pixel, found from its end.
            int xLast = cx - 1;
            // Needs no lower bound: the row is known to hold a differing pixel, so the walk stops
            // there at the latest.
            while (pixels[iRow + static_cast<size_t>(xLast)] == m_pixels[iRow + static_cast<size_t>(xLast)])
                --xLast;
            left = std::min(left, static_cast<int>(mismatch.first - rowBegin));
            right = std::max(right, xLast + 1);
            top = std::min(top, y);
            // Rows are visited downwards, so the last differing one sets this: with rows 3 and 7
            // differing, top is 3 and bottom 8.
            bottom = y + 1;
        }
        if (left < right)
            changed = {{field::c_szLeft, left}, {field::c_szTop, top}, {field::c_szRight, right}, {field::c_szBottom, bottom}};
    }
    m_cx = cx;
    m_cy = cy;
    m_pixels = pixels;
    return changed;
}

}  // namespace tour
