/*
 * Sorts timing samples to find their median and an interval around it, then compares that interval
 * with a target. The samples come by value, so sorting leaves the caller's order alone.
 */
#include "bench/target_verdict.h"

#include <algorithm>
#include <cmath>

double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t cSamples = samples.size();
    return cSamples % 2 ? samples[cSamples / 2] : (samples[cSamples / 2 - 1] + samples[cSamples / 2]) / 2;
}

MedianInterval MedianWithInterval(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t cSamples = samples.size();
    const double n = static_cast<double>(cSamples);
    MedianInterval interval;
    interval.median = Median(samples);
    // Clamped to the sample range: 100 samples give indexes 40 and 60, and a single sample gives 0
    // for both.
    const size_t iLow = static_cast<size_t>(std::max(0.0, std::floor(n / 2 - 0.98 * std::sqrt(n))));
    const size_t iHigh = static_cast<size_t>(std::min(n - 1, std::ceil(n / 2 + 0.98 * std::sqrt(n))));
    interval.low = samples[iLow];
    interval.high = samples[iHigh];
    return interval;
}

const char* TimingVerdict(const MedianInterval& interval, double target)
{
    if (interval.high <= target)
        return "met";
    if (interval.low > target)
        return "MISSED";
    return "within noise";
}
