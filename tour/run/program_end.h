// What a toured program's exit code says about how it ended.
#pragma once

#include <windows.h>

#include <string>

namespace tour {

// "the program crashed with exception code 0xC0000005" for the code of an exception that
// nothing handled, else "the program ended with exit code 7" (or -1: the code as the signed
// number the program passed).
std::string ProgramEnding(DWORD dwExitCode);

}  // namespace tour
