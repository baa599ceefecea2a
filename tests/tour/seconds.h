// How long a piece of work takes, by the performance counter: for timings held against each
// other in one run.
#pragma once
#include <windows.h>

#include <functional>

inline double Seconds(const std::function<void()>& run)
{
    LARGE_INTEGER frequency = {}, start = {}, end = {};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    run();
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}
