#include "tour/pages/wide_table.h"

namespace {

// A 1280-pixel window less the body's margins: the width the pages are laid out for.
constexpr long long c_cxPage = 1256;
// Room for a colour swatch, a word and a picture's mark in a cell, with its padding.
constexpr long long c_cxColumnMin = 64;

}  // namespace

std::string WideTableStart(const std::string& className, int nFirstPercent, size_t cColumns)
{
    const long long cxColumns = static_cast<long long>(cColumns) * c_cxColumnMin;
    std::string first = std::to_string(nFirstPercent) + "%", style;
    // Columns that do not fit at their least width: the table is as wide as they need, the
    // first column as wide as it is on the page.
    if (cxColumns * 100 > c_cxPage * (100 - nFirstPercent)) {
        const long long cxFirst = c_cxPage * nFirstPercent / 100;
        first = std::to_string(cxFirst) + "px";
        style = " style=\"min-width:" + std::to_string(cxFirst + cxColumns) + "px\"";
    }
    return "<div class=\"wide\"><table class=\"" + className + "\"" + style + "><colgroup><col style=\"width:" + first +
           "\"></colgroup>";
}

std::string WideTableEnd() { return "</table></div>"; }
