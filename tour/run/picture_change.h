// What a step did to the picture: the rectangle of the pixels that differ from the picture of
// the step before it in the same configuration.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace tour {

class CPictureChange {
public:
    // {"left", "top", "right", "bottom"} around every pixel that differs from the picture given
    // last (right and bottom exclusive); the whole picture for the first one or one of another
    // size; null when none differs. Then keeps this picture for the next call.
    nlohmann::json Since(int cx, int cy, const std::vector<uint32_t>& pixels);

private:
    int m_cx = 0;
    int m_cy = 0;
    std::vector<uint32_t> m_pixels;
};

}  // namespace tour
