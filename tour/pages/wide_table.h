// The tables of a column per configuration (and per record in it) in a box of their own. Their
// columns share the page's width down to a least width each; past that the table keeps it and
// the box scrolls sideways, never the page.
#pragma once
#include <cstddef>
#include <string>

// "<div class="wide"><table class="className"...><colgroup>" with the first column (the row
// names) nFirstPercent of the width, then cColumns columns of at least the least width.
std::string WideTableStart(const std::string& className, int nFirstPercent, size_t cColumns);
// "</table></div>"
std::string WideTableEnd();
