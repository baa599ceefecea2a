// Start-up and footprint of a program against the baseline, measured from outside as a user
// meets them: from CreateProcess to the main window's first complete paint, and the process's
// memory and objects once it is up (and after a short tour of menu commands).
//
//   tarnwell_bench_startup --runs N --config LABEL CMDLINE [--tour-config LABEL CMDLINE]
//                          [--against LABEL TARGET]...
//
// The first configuration is the bare baseline; each round starts every configuration once, in
// an order that rotates from round to round. Every other configuration gets its ratio to the
// baseline; --against also judges the one before it against an earlier one, with a target.
// Prints the rows of the table's sections 1 and 3.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/target_verdict.h"
#include "res/resource.h"

namespace {

struct Config {
    std::wstring label;
    std::wstring cmdline;
    bool fTour = false;
    int iAgainst = -1;    // the configuration its ratio is judged against; -1 for none
    double target = 0;    // the most that ratio may be; 0 for none
    std::vector<double> msStartup;
    std::vector<double> msByRound;  // one per round, NaN where the start failed
};

struct Footprint {
    bool fOk = false;
    SIZE_T cbPrivate = 0;
    SIZE_T cbWorkingSet = 0;
    DWORD cGdi = 0;
    DWORD cUser = 0;
};

double g_msPerTick = 0;

double Now()
{
    LARGE_INTEGER li;
    QueryPerformanceCounter(&li);
    return static_cast<double>(li.QuadPart) * g_msPerTick;
}

struct FindData {
    DWORD pid;
    HWND hwnd;
};

BOOL CALLBACK FindTopWindow(HWND hwnd, LPARAM lParam)
{
    FindData* pData = reinterpret_cast<FindData*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == pData->pid && IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER)) {
        pData->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindUnpainted(HWND hwnd, LPARAM lParam)
{
    if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}

// Painted: neither the window nor any visible child has anything left to paint.
bool IsPainted(HWND hwnd)
{
    if (GetUpdateRect(hwnd, nullptr, FALSE))
        return false;
    bool fUnpainted = false;
    EnumChildWindows(hwnd, FindUnpainted, reinterpret_cast<LPARAM>(&fUnpainted));
    return !fUnpainted;
}

// Waits until the process has gone idle with its main window shown and completely painted.
HWND WaitForFirstPaint(const PROCESS_INFORMATION& pi, DWORD msTimeout)
{
    const double msEnd = Now() + msTimeout;
    while (Now() < msEnd) {
        const DWORD dwIdle = WaitForInputIdle(pi.hProcess, 100);
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0)
            return nullptr;
        if (dwIdle == 0) {
            FindData data = {pi.dwProcessId, nullptr};
            EnumWindows(FindTopWindow, reinterpret_cast<LPARAM>(&data));
            if (data.hwnd && IsPainted(data.hwnd))
                return data.hwnd;
        }
        Sleep(1);
    }
    return nullptr;
}

bool Launch(const Config& config, PROCESS_INFORMATION* ppi)
{
    std::vector<WCHAR> cmdline(config.cmdline.begin(), config.cmdline.end());
    cmdline.push_back(L'\0');
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    return CreateProcessW(nullptr, cmdline.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, ppi) != FALSE;
}

void Close(const PROCESS_INFORMATION& pi, HWND hwnd)
{
    if (hwnd)
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 5000);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

// One timed start: from just before CreateProcess to the first complete paint.
bool TimeOneStart(Config& config)
{
    PROCESS_INFORMATION pi;
    const double msStart = Now();
    if (!Launch(config, &pi))
        return false;
    HWND hwnd = WaitForFirstPaint(pi, 30000);
    const double msPainted = Now();
    Close(pi, hwnd);
    if (!hwnd)
        return false;
    config.msStartup.push_back(msPainted - msStart);
    return true;
}

Footprint Measure(HANDLE hProcess)
{
    Footprint fp;
    PROCESS_MEMORY_COUNTERS_EX pmc = {};
    pmc.cb = sizeof(pmc);
    if (GetProcessMemoryInfo(hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc))) {
        fp.fOk = true;
        // PagefileUsage is the commit charge, the same figure; Wine fills only the short record.
        fp.cbPrivate = pmc.cb >= sizeof(pmc) ? pmc.PrivateUsage : pmc.PagefileUsage;
        fp.cbWorkingSet = pmc.WorkingSetSize;
    }
    fp.cGdi = GetGuiResources(hProcess, GR_GDIOBJECTS);
    fp.cUser = GetGuiResources(hProcess, GR_USEROBJECTS);
    return fp;
}

// Menu commands that open no box: views, styles, the transparent background, the cleared
// background colour, the disabled and enabled control, and redraws in between.
const WORD c_rgTour[] = {
    IDM_VIEW_DETAILS, IDM_WINDOW_REDRAW, IDM_VIEW_SMALLICONS, IDM_VIEW_LIST, IDM_VIEW_ICONS,
    IDM_STYLE_REPORT, IDM_STYLE_SMALLICONS, IDM_STYLE_LIST, IDM_STYLE_ICONS, IDM_TRANSPARENT_SET,
    IDM_WINDOW_REDRAW, IDM_TRANSPARENT_CLEAR, IDM_BKCOLOR_CLEAR, IDM_WINDOW_DISABLE, IDM_WINDOW_ENABLE,
    IDM_WINDOW_REDRAW,
};

bool RunTour(const PROCESS_INFORMATION& pi, HWND hwnd)
{
    for (WORD id : c_rgTour) {
        DWORD_PTR dwResult;
        if (!SendMessageTimeoutW(hwnd, WM_COMMAND, id, 0, SMTO_ABORTIFHUNG, 5000, &dwResult))
            return false;
        if (WaitForFirstPaint(pi, 5000) != hwnd)
            return false;
    }
    return true;
}

double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    const double frac = pos - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
}

std::string Narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

void PrintObjects(const char* pszWhat, const std::vector<Config>& configs, const std::vector<Footprint>& fps,
                  DWORD Footprint::*pField)
{
    bool fAny = false;
    for (const Footprint& fp : fps)
        fAny = fAny || fp.*pField != 0;
    if (!fAny) {
        std::printf("  %-44s not measurable here (GetGuiResources answers 0 under Wine)\n", pszWhat);
        return;
    }
    for (size_t i = 0; i < configs.size(); ++i)
        std::printf("  %-44s %-28s %lu\n", pszWhat, Narrow(configs[i].label).c_str(), fps[i].*pField);
}

void PrintMemory(const char* pszWhat, const std::vector<Config>& configs, const std::vector<Footprint>& fps,
                 SIZE_T Footprint::*pField, const char* pszCounter)
{
    bool fAny = false;
    for (const Footprint& fp : fps)
        fAny = fAny || (fp.fOk && fp.*pField != 0);
    if (!fAny) {
        std::printf("  %-44s not measurable here (%s answers 0 under Wine)\n", pszWhat, pszCounter);
        return;
    }
    for (size_t i = 0; i < configs.size(); ++i) {
        std::printf("  %-44s %-28s", pszWhat, Narrow(configs[i].label).c_str());
        if (!fps[i].fOk) {
            std::printf(" not measurable here\n");
            continue;
        }
        std::printf(" %8.0f KiB", fps[i].*pField / 1024.0);
        if (i > 0 && fps[0].fOk && fps[0].*pField)
            std::printf("  ratio %.3f", static_cast<double>(fps[i].*pField) / static_cast<double>(fps[0].*pField));
        std::printf("\n");
    }
}

// The ratio of one configuration's start-up to another's: of the medians, and the median of the
// round-by-round ratios (the runs of one round are neighbours in time, so this one is the firmer),
// with its interval, by which the target is judged.
void PrintRatio(const Config& config, const Config& against, double target)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < config.msByRound.size() && i < against.msByRound.size(); ++i) {
        if (!std::isnan(config.msByRound[i]) && !std::isnan(against.msByRound[i]))
            ratios.push_back(config.msByRound[i] / against.msByRound[i]);
    }
    if (ratios.empty())
        return;
    const std::string what = Narrow(config.label) + " / " + Narrow(against.label);
    const MedianInterval interval = MedianWithInterval(ratios);
    std::printf("  %-44s %.3f  95%% CI %.3f .. %.3f  IQR %.3f .. %.3f  (of the medians %.3f, %zu pairs)", what.c_str(),
                interval.median, interval.low, interval.high, Quantile(ratios, 0.25), Quantile(ratios, 0.75),
                Median(config.msStartup) / Median(against.msStartup), ratios.size());
    if (target > 0)
        std::printf("  target <= %.2f: %s", target, TimingVerdict(interval, target));
    else if (config.iAgainst < 0)
        std::printf("  the platform's share");
    std::printf("\n");
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    LARGE_INTEGER liFreq;
    QueryPerformanceFrequency(&liFreq);
    g_msPerTick = 1000.0 / static_cast<double>(liFreq.QuadPart);

    int cRuns = 20;
    std::vector<Config> configs;
    for (int i = 1; i < argc; ++i) {
        if (!wcscmp(argv[i], L"--runs") && i + 1 < argc) {
            cRuns = _wtoi(argv[++i]);
        } else if ((!wcscmp(argv[i], L"--config") || !wcscmp(argv[i], L"--tour-config")) && i + 2 < argc) {
            Config config;
            config.fTour = !wcscmp(argv[i], L"--tour-config");
            config.label = argv[i + 1];
            config.cmdline = argv[i + 2];
            configs.push_back(config);
            i += 2;
        } else if (!wcscmp(argv[i], L"--against") && i + 2 < argc && !configs.empty()) {
            for (size_t j = 0; j + 1 < configs.size(); ++j) {
                if (configs[j].label == argv[i + 1])
                    configs.back().iAgainst = static_cast<int>(j);
            }
            configs.back().target = _wtof(argv[i + 2]);
            if (configs.back().iAgainst < 0) {
                std::fprintf(stderr, "bench: --against names no earlier configuration: %ls\n", argv[i + 1]);
                return 2;
            }
            i += 2;
        } else {
            std::fprintf(stderr, "usage: tarnwell_bench_startup --runs N --config LABEL CMDLINE "
                                 "[--tour-config LABEL CMDLINE] [--against LABEL TARGET]...\n");
            return 2;
        }
    }
    if (configs.empty() || cRuns < 1)
        return 2;

    // One untimed round first: the first start of each image pays for the disk cache.
    for (Config& config : configs) {
        if (!TimeOneStart(config)) {
            std::printf("  %-44s did not show a painted window\n", Narrow(config.label).c_str());
            return 1;
        }
        config.msStartup.clear();
    }
    const size_t cConfigs = configs.size();
    for (int iRun = 0; iRun < cRuns; ++iRun) {
        for (size_t j = 0; j < cConfigs; ++j) {
            Config& config = configs[(static_cast<size_t>(iRun) + j) % cConfigs];
            const bool fTimed = TimeOneStart(config);
            if (!fTimed)
                std::fprintf(stderr, "bench: run %d of %ls showed no painted window\n", iRun, config.label.c_str());
            config.msByRound.push_back(fTimed ? config.msStartup.back() : NAN);
        }
    }

    std::printf("1. Start-up: CreateProcess to first complete paint (%d alternated runs each)\n", cRuns);
    for (const Config& config : configs) {
        if (config.msStartup.empty()) {
            std::printf("  %-44s no successful run\n", Narrow(config.label).c_str());
            continue;
        }
        std::printf("  %-44s median %7.1f ms  IQR %6.1f .. %6.1f  min..max %6.1f .. %6.1f  n=%zu\n",
                    Narrow(config.label).c_str(), Median(config.msStartup), Quantile(config.msStartup, 0.25),
                    Quantile(config.msStartup, 0.75), Quantile(config.msStartup, 0), Quantile(config.msStartup, 1),
                    config.msStartup.size());
    }
    for (const Config& config : configs) {
        if (&config == &configs[0])
            continue;
        if (config.iAgainst > 0)
            PrintRatio(config, configs[static_cast<size_t>(config.iAgainst)], config.target);
        PrintRatio(config, configs[0], config.iAgainst == 0 ? config.target : 0);
    }

    // Footprint: one more start of each, measured once it is painted and idle.
    std::vector<Footprint> fpStart(cConfigs), fpTour(cConfigs);
    std::vector<int> tourState(cConfigs, 0);  // 0 none, 1 done, -1 failed
    for (size_t i = 0; i < cConfigs; ++i) {
        PROCESS_INFORMATION pi;
        if (!Launch(configs[i], &pi))
            continue;
        HWND hwnd = WaitForFirstPaint(pi, 30000);
        if (hwnd) {
            fpStart[i] = Measure(pi.hProcess);
            if (configs[i].fTour) {
                tourState[i] = RunTour(pi, hwnd) ? 1 : -1;
                if (tourState[i] == 1)
                    fpTour[i] = Measure(pi.hProcess);
            }
        }
        Close(pi, hwnd);
    }

    std::printf("3. Footprint of the running process (i.e. with Wine's own share)\n");
    PrintMemory("private memory after start-up", configs, fpStart, &Footprint::cbPrivate, "PrivateUsage/PagefileUsage");
    PrintMemory("working set after start-up", configs, fpStart, &Footprint::cbWorkingSet, "WorkingSetSize");
    for (size_t i = 0; i < cConfigs; ++i) {
        if (!configs[i].fTour)
            continue;
        if (tourState[i] != 1 || !fpTour[i].fOk) {
            std::printf("  %-44s %-28s not measured: the tour did not complete\n", "after the tour",
                        Narrow(configs[i].label).c_str());
            continue;
        }
        std::printf("  %-44s %-28s", "working set after the tour", Narrow(configs[i].label).c_str());
        std::printf(" %8.0f KiB  (%+.0f KiB)\n", fpTour[i].cbWorkingSet / 1024.0,
                    (static_cast<double>(fpTour[i].cbWorkingSet) - static_cast<double>(fpStart[i].cbWorkingSet)) /
                        1024.0);
        if (fpTour[i].cbPrivate)
            std::printf("  %-44s %-28s %8.0f KiB  (%+.0f KiB)\n", "private memory after the tour",
                        Narrow(configs[i].label).c_str(), fpTour[i].cbPrivate / 1024.0,
                        (static_cast<double>(fpTour[i].cbPrivate) - static_cast<double>(fpStart[i].cbPrivate)) /
                            1024.0);
    }
    PrintObjects("GDI objects after start-up", configs, fpStart, &Footprint::cGdi);
    PrintObjects("USER objects after start-up", configs, fpStart, &Footprint::cUser);
    return 0;
}
