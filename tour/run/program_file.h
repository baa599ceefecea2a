// Whether a path names a program the tour can run: a file it may read, not a folder.
#pragma once
#include <string>

namespace tour {

// Empty when exe is a readable file; else why not ("no program to tour at ...", "... is a
// folder, not a program", "... cannot be read").
std::wstring WhyNoProgram(const std::wstring& exe);

}  // namespace tour
