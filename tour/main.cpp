// tarnwell-tour: tours tarnwell.exe and writes its record and page, or compares two records.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <exception>

#include "common/text.h"
#include "tour/compare/compare.h"
#include "tour/compare_command.h"
#include "tour/console_end.h"
#include "tour/open_page.h"
#include "tour/pages/junit_file.h"
#include "tour/pages/junit_tour.h"
#include "tour/record/folder_tree.h"
#include "tour/options.h"
#include "tour/pages/page.h"
#include "tour/run/program_file.h"
#include "tour/run/runner.h"

namespace {

// Also returned when the program to tour is not there, since that is a wrong or missing /exe.
constexpr int c_nBadUsage = 2;

std::wstring FolderOfThisProgram()
{
    WCHAR szPath[MAX_PATH * 2];
    const DWORD cch = GetModuleFileNameW(nullptr, szPath, ARRAYSIZE(szPath));
    // A return equal to the buffer size means the path was cut off; it is then dropped, and the
    // result falls back to ".".
    std::wstring path(szPath, cch < ARRAYSIZE(szPath) ? cch : 0);
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// The full path, so that the folder can be made and the record name it.
std::wstring FullPath(const std::wstring& path)
{
    WCHAR szFull[MAX_PATH * 2];
    const DWORD cch = GetFullPathNameW(path.c_str(), ARRAYSIZE(szFull), szFull, nullptr);
    // On failure, or when the buffer is too small, the path is used as it was given.
    if (cch == 0 || cch >= ARRAYSIZE(szFull))
        return path;
    std::wstring full(szFull, cch);
    // Trailing separators go, so "C:\out\" becomes "C:\out", but three characters are kept because
    // "C:\" without its backslash is no longer the root.
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    return full;
}

std::wstring DefaultOutFolder()
{
    return FullPath(FolderOfThisProgram() + L"\\tour");
}

// pPage: the index page's path once it is written.
int Tour(const tour::TourOptions& options, const std::wstring& outFolder, std::wstring* pPage)
{
    const std::wstring exe = FullPath(options.exe.empty() ? FolderOfThisProgram() + L"\\tarnwell.exe" : options.exe);
    const std::wstring whyNot = tour::WhyNoProgram(exe);
    if (!whyNot.empty()) {
        std::fprintf(stderr, "tarnwell-tour: %s (name the program with /exe:<path>)\n", Narrow(whyNot).c_str());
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
    *pPage = outFolder + L"\\index.html";
    std::printf("tarnwell-tour: %s\\record.json and index.html written in %.0f s", Narrow(outFolder).c_str(),
                static_cast<double>(GetTickCount64() - started) / 1000.0);
    if (result.cProblems)
        std::printf("; %d step(s) could not be driven as planned", result.cProblems);
    std::printf("\n");
    return result.cProblems == 0 ? 0 : 1;
}

// The result in words, for a console window that would otherwise close on it.
std::wstring ResultText(const tour::TourOptions& options, int nResult)
{
    const wchar_t* pszWords = L"";
    if (options.fCompare) {
        pszWords = nResult == c_nRecordsAgree          ? L"the records agree"
                   : nResult == c_nAnswersDiffer      ? L"the records differ"
                   : nResult == c_nOnlyPicturesDiffer ? L"only pictures differ"
                                                      : L"no comparison was made";
    } else {
        pszWords = nResult == 0             ? L"every step was driven"
                   : nResult == c_nBadUsage ? L"bad usage"
                                            : L"not every step was driven, or nothing could be written";
    }
    return std::wstring(pszWords) + L" (exit code " + std::to_wstring(nResult) + L")";
}

void FlushOutput()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

// Opens the page where /open asks, then waits where Explorer started the tour. The wait writes
// to the console itself, so what the C streams hold goes out first.
int Finish(const tour::TourOptions& options, bool fWaitAtEnd, int nResult, const std::wstring& page)
{
    FlushOutput();
    std::wstring error;
    if (options.fOpen && !page.empty() && !tour::OpenPage(page, &error)) {
        std::fprintf(stderr, "tarnwell-tour: %s\n", Narrow(error).c_str());
        FlushOutput();
    }
    if (fWaitAtEnd)
        tour::WaitForEnter(options.fHelp ? std::wstring() : ResultText(options, nResult), page);
    return nResult;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Asked before the tour starts any program of its own.
    const bool fWaitAtEnd = tour::StartedInConsoleOfItsOwn();
    std::vector<std::wstring> args(argv + 1, argv + argc);
    tour::TourOptions options;
    std::wstring error;
    if (!tour::ParseOptions(args, &options, &error)) {
        std::fprintf(stderr, "tarnwell-tour: %s\n\n%s", Narrow(error).c_str(), Narrow(tour::HelpText()).c_str());
        // Bad usage of /compare is an exit 2 as any other: no earlier page is left to claim a result.
        std::vector<std::wstring> records;
        std::wstring outFolder;
        std::wstring junitPath;
        if (tour::AsksForComparison(args, &records, &outFolder, &junitPath))
            RemoveEarlierComparePage(records, outFolder.empty() ? DefaultOutFolder() : FullPath(outFolder), junitPath);
        return Finish(options, fWaitAtEnd, c_nBadUsage, std::wstring());
    }
    if (options.fHelp) {
        std::printf("%s", Narrow(tour::HelpText()).c_str());
        return Finish(options, fWaitAtEnd, 0, std::wstring());
    }
    const std::wstring outFolder = options.outFolder.empty() ? DefaultOutFolder() : FullPath(options.outFolder);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fprintf(stderr, "tarnwell-tour: COM did not start\n");
        return Finish(options, fWaitAtEnd, 1, std::wstring());
    }
    int nResult = 1;
    std::wstring page;
    try {
        if (options.fCompare) {
            nResult = RunComparison(options.compareRecords, outFolder, {{options.fBackgroundOnly}, options.junitPath});
            if (nResult != c_nBadUsage)
                page = outFolder + L"\\compare.html";
        } else {
            nResult = Tour(options, outFolder, &page);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarnwell-tour: %s\n", e.what());
        // A comparison that could not be made is no difference between the records.
        if (options.fCompare)
            nResult = c_nBadUsage;
    }
    nResult = Finish(options, fWaitAtEnd, nResult, page);
    CoUninitialize();
    return nResult;
}
