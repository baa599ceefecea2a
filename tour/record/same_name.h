// Names as the platform compares them: option names, module names and paths, in any case.
#pragma once
#include <string>

namespace tour {

bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b);

}  // namespace tour
