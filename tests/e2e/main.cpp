// tarnwell_e2e <unix path of tarnwell.exe> [gtest options]: the end-to-end suite.
// tarnwell_e2e --run-and-capture <bmp> <exe> [options...]: the run mode of scripts/run.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/capture.h"
#include "driver/driver.h"
#include "e2e/suite.h"

namespace {

// The arguments as the wide command line holds them: options may carry any character.
std::vector<std::wstring> WideArguments()
{
    return SplitCommandLine(GetCommandLineW());
}

}  // namespace

int main(int argc, char** argv)
{
    // A crash of the driver must end the run, not wait for a debugger dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);

    const std::vector<std::wstring> wideArgs = WideArguments();
    if (wideArgs.size() >= 2 && wideArgs[1] == L"--run-and-capture") {
        if (wideArgs.size() < 4) {
            std::fprintf(stderr, "usage: tarnwell_e2e --run-and-capture <bmp> <exe> [options...]\n");
            return e2e::c_nDriverFailure;
        }
        const std::vector<std::wstring> options(wideArgs.begin() + 4, wideArgs.end());
        return e2e::RunAndCapture(e2e::WindowsPathFromUnix(wideArgs[2]), e2e::WindowsPathFromUnix(wideArgs[3]),
                                  options);
    }

    testing::InitGoogleTest(&argc, argv);
    // The first argument that is no option of GoogleTest's names the program.
    std::wstring program;
    for (size_t i = 1; i < wideArgs.size() && program.empty(); ++i) {
        if (wideArgs[i].compare(0, 2, L"--") != 0)
            program = wideArgs[i];
    }
    if (program.empty()) {
        std::fprintf(stderr, "usage: tarnwell_e2e <path of tarnwell.exe> [gtest options]\n");
        return 2;
    }
    e2e::SetProgramPath(e2e::WindowsPathFromUnix(program));
    return RUN_ALL_TESTS();
}
