// tarnwell-tour: tours tarnwell.exe and writes its record and page, or compares two records.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <exception>

#include "common/text.h"
#include "tour/compare_command.h"
#include "tour/record/folder_tree.h"
#include "tour/options.h"
#include "tour/pages/junit_file.h"
#include "tour/pages/junit_tour.h"
#include "tour/pages/page.h"
#include "tour/run/runner.h"

namespace {

constexpr int c_nBadUsage = 2;

std::wstring FolderOfThisProgram()
{
    WCHAR szPath[MAX_PATH * 2];
    const DWORD cch = GetModuleFileNameW(nullptr, szPath, ARRAYSIZE(szPath));
    std::wstring path(szPath, cch < ARRAYSIZE(szPath) ? cch : 0);
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// The full path, so that the folder can be made and the record name it.
std::wstring FullPath(const std::wstring& path)
{
    WCHAR szFull[MAX_PATH * 2];
    const DWORD cch = GetFullPathNameW(path.c_str(), ARRAYSIZE(szFull), szFull, nullptr);
    if (cch == 0 || cch >= ARRAYSIZE(szFull))
        return path;
    std::wstring full(szFull, cch);
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    return full;
}

int Tour(const tour::TourOptions& options, const std::wstring& outFolder)
{
    const std::wstring exe = FullPath(options.exe.empty() ? FolderOfThisProgram() + L"\\tarnwell.exe" : options.exe);
    if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "tarnwell-tour: no program at %s (name it with /exe:<path>)\n", Narrow(exe).c_str());
        if (!options.junitPath.empty())
            RemoveTourJUnitFile(options.junitPath, {exe});
        return c_nBadUsage;
    }
    if (!tour::MakeFolderTree(outFolder)) {
        std::fprintf(stderr, "tarnwell-tour: cannot make the folder %s\n", Narrow(outFolder).c_str());
        return 1;
    }
    const ULONGLONG started = GetTickCount64();
    tour::TourResult result;
    std::wstring error;
    if (!tour::RunTour(exe, outFolder, &result, &error)) {
        std::fprintf(stderr, "tarnwell-tour: %s\n", Narrow(error).c_str());
        return 1;
    }
    if (!WriteIndexPage(result.record, outFolder, &error) ||
        (!options.junitPath.empty() &&
         !WriteJUnitFile(options.junitPath, TourJUnit(result.record, result.stepSeconds), &error))) {
        std::fprintf(stderr, "tarnwell-tour: %s\n", Narrow(error).c_str());
        return 1;
    }
    std::printf("tarnwell-tour: %s\\record.json and index.html written in %.0f s", Narrow(outFolder).c_str(),
                static_cast<double>(GetTickCount64() - started) / 1000.0);
    if (result.cProblems)
        std::printf("; %d step(s) could not be driven as planned", result.cProblems);
    std::printf("\n");
    return result.cProblems == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::wstring> args(argv + 1, argv + argc);
    tour::TourOptions options;
    std::wstring error;
    if (!tour::ParseOptions(args, &options, &error)) {
        std::fprintf(stderr, "tarnwell-tour: %s\n\n%s", Narrow(error).c_str(), Narrow(tour::HelpText()).c_str());
        return c_nBadUsage;
    }
    if (options.fHelp) {
        std::printf("%s", Narrow(tour::HelpText()).c_str());
        return 0;
    }
    const std::wstring outFolder = FullPath(options.outFolder.empty() ? FolderOfThisProgram() + L"\\tour"
                                                                      : options.outFolder);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fprintf(stderr, "tarnwell-tour: COM did not start\n");
        return 1;
    }
    int nResult = 1;
    try {
        nResult = options.fCompare ? RunComparison(options.compareRecords, outFolder,
                                                   {{options.fBackgroundOnly}, options.junitPath})
                                   : Tour(options, outFolder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarnwell-tour: %s\n", e.what());
        // A comparison that could not be made is no difference between the records.
        if (options.fCompare)
            nResult = 2;
    }
    CoUninitialize();
    return nResult;
}
