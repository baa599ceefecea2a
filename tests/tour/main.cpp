// tarnwell_tour_test <unix path of the tour's output folder> <unix path of tarnwell.exe>
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstdio>

#include "common/text.h"
#include "driver/driver.h"
#include "text_file.h"
#include "tour/suite.h"

namespace {

std::wstring g_recordFolder;
std::wstring g_programPath;

}  // namespace

namespace tour_test {

const std::wstring& RecordFolder() { return g_recordFolder; }
const std::wstring& ProgramPath() { return g_programPath; }

nlohmann::json TheRecord()
{
    return nlohmann::json::parse(ReadText(g_recordFolder + L"\\record.json"), nullptr, false);
}

}  // namespace tour_test

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarnwell_tour_test <tour output folder> <tarnwell.exe>\n");
        return 2;
    }
    g_recordFolder = e2e::WindowsPathFromUnix(Widen(argv[1]));
    g_programPath = e2e::WindowsPathFromUnix(Widen(argv[2]));
    // WIC is COM; the tour's main does the same.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    const int nResult = RUN_ALL_TESTS();
    CoUninitialize();
    return nResult;
}
