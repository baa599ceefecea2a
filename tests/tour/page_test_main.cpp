// The page and comparison tests: COM for the PNG coder, and the folders of the tour run's record
// for the tests that read it (--record=, --reference=, --tour-exe=, --work=, Unix or Windows paths).
#include <gtest/gtest.h>

#include <windows.h>

#include "driver/driver.h"
#include "tour_paths.h"

TourPaths g_tourPaths;

int wmain(int argc, wchar_t** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        const auto value = [&arg](const wchar_t* pszName) {
            return arg.rfind(pszName, 0) == 0 ? e2e::WindowsPathFromUnix(arg.substr(wcslen(pszName))) : std::wstring();
        };
        if (arg.rfind(L"--record=", 0) == 0)
            g_tourPaths.record = value(L"--record=");
        else if (arg.rfind(L"--reference=", 0) == 0)
            g_tourPaths.reference = value(L"--reference=");
        else if (arg.rfind(L"--tour-exe=", 0) == 0)
            g_tourPaths.tourExe = value(L"--tour-exe=");
        else if (arg.rfind(L"--work=", 0) == 0)
            g_tourPaths.work = value(L"--work=");
        else if (arg.rfind(L"--double-a=", 0) == 0)
            g_tourPaths.doubleA = value(L"--double-a=");
        else if (arg.rfind(L"--double-b=", 0) == 0)
            g_tourPaths.doubleB = value(L"--double-b=");
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    const int result = RUN_ALL_TESTS();
    CoUninitialize();
    return result;
}
