#include "tour/run/program_end.h"

#include <cstdio>

namespace tour {

std::string ProgramEnding(DWORD dwExitCode)
{
    // A process that an unhandled exception ends exits with the exception's status code: the
    // severity bits say error or warning, and the customer bit is clear. Exit codes a program
    // chooses (-1 among them) lack that form, bar a program that exits with such a status.
    const DWORD dwSeverity = dwExitCode & 0xC0000000u;
    const bool fException = (dwSeverity == 0xC0000000u || dwSeverity == 0x80000000u) && !(dwExitCode & 0x20000000u);
    // The code as the program chose it: ExitProcess(-1) is -1, as a command prompt shows it.
    if (!fException)
        return "the program ended with exit code " + std::to_string(static_cast<LONG>(dwExitCode));
    char szCode[16];
    std::snprintf(szCode, sizeof(szCode), "0x%08lX", static_cast<unsigned long>(dwExitCode));
    return std::string("the program crashed with exception code ") + szCode;
}

}  // namespace tour
