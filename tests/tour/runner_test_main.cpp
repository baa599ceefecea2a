// tarnwell_tour_runner_test <unix path of the faulting stand-in program>
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstdio>

#include "common/text.h"
#include "driver/driver.h"
#include "tour/suite.h"

namespace {

std::wstring g_faultingProgramPath;

}  // namespace

namespace tour_test {

const std::wstring& FaultingProgramPath() { return g_faultingProgramPath; }

}  // namespace tour_test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnwell_tour_runner_test <faulting program>\n");
        return 2;
    }
    g_faultingProgramPath = e2e::WindowsPathFromUnix(Widen(argv[1]));
    // The pictures go through WIC, which is COM; the tour's main does the same.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    const int nResult = RUN_ALL_TESTS();
    CoUninitialize();
    return nResult;
}
