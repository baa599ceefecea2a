// tarnwell_tour_double <unix path of tarnwell.exe> <unix path of the output folder>: the tour as
// tarnwell-tour.exe runs it, record and page, with the list-view double (TARNWELL_LISTVIEW_DOUBLE)
// loaded into every program it starts. Exit 0 when every step was driven.
#include <windows.h>
#include <objbase.h>

#include <cstdio>

#include "common/text.h"
#include "double/client.h"
#include "driver/driver.h"
#include "tour/record/folder_tree.h"
#include "tour/pages/page.h"
#include "tour/run/runner.h"

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    const std::wstring dll = listview_double::DllPath();
    if (argc != 3 || dll.empty()) {
        std::fprintf(stderr, "usage: TARNWELL_LISTVIEW_DOUBLE=<dll> tarnwell_tour_double <tarnwell.exe> <out folder>\n");
        return 2;
    }
    const std::wstring exe = e2e::WindowsPathFromUnix(Widen(argv[1]));
    const std::wstring out = e2e::WindowsPathFromUnix(Widen(argv[2]));
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) || !tour::MakeFolderTree(out))
        return 1;
    const auto loadDouble = [&dll](const PROCESS_INFORMATION& pi, std::string* pError) {
        return listview_double::LoadIntoProcess(pi.hProcess, dll, pError);
    };
    tour::TourResult result;
    std::wstring error;
    const bool fDone = tour::RunTour(exe, out, &result, &error, loadDouble) &&
                       WriteIndexPage(result.record, out, &error);
    CoUninitialize();
    if (!fDone) {
        std::fprintf(stderr, "tarnwell_tour_double: %s\n", Narrow(error).c_str());
        return 1;
    }
    std::printf("tarnwell_tour_double: %d problem(s)\n", result.cProblems);
    return result.cProblems == 0 ? 0 : 1;
}
