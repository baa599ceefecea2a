// Every unit-test executable starts here: the program's instance is the test executable,
// which carries the program's resources.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/program.h"

int main(int argc, char** argv)
{
    g_hInstance = GetModuleHandleW(nullptr);
    // A crash must end the test, not wait for a debugger dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
