// A timing target judged by the interval of its median, on samples made up for each verdict.
#include <gtest/gtest.h>

#include <vector>

#include "bench/target_verdict.h"

namespace {

// n samples spread evenly from first to last, in a shuffled order (the bench's come unsorted).
std::vector<double> Spread(double first, double last, int n)
{
    std::vector<double> samples;
    for (int i = 0; i < n; ++i)
        samples.push_back(first + (last - first) * ((i * 37) % n) / (n - 1));
    return samples;
}

TEST(TimingVerdict, MetMissedOrWithinNoiseByTheIntervalsEnds)
{
    const struct {
        const char* pszName;
        std::vector<double> samples;
        double target;
        const char* pszVerdict;
    } cases[] = {
        {"all well below", Spread(0.90, 1.00, 100), 1.02, "met"},
        // Samples 0 to 100: the interval is the 40th to the 61st.
        {"upper end on the target", Spread(0, 100, 101), 61, "met"},
        {"upper end just past", Spread(0, 100, 101), 60.5, "within noise"},
        {"lower end on the target", Spread(0, 100, 101), 40, "within noise"},
        {"lower end just past", Spread(0, 100, 101), 39.5, "MISSED"},
        {"all well above", Spread(1.05, 1.15, 100), 1.02, "MISSED"},
        // The median past the target, the lower end of its interval within it: the row that
        // passed once and failed once on the same tree (1.022 against 1.02, CI 1.000 .. 1.041).
        {"median just past", Spread(0.985, 1.065, 100), 1.02, "within noise"},
        {"median just within", Spread(0.975, 1.055, 100), 1.02, "within noise"},
        // The paint's 20 batch pairs (it ranged 1.20 to 1.35 over five runs against 1.3).
        {"paint, wide", Spread(1.20, 1.40, 20), 1.3, "within noise"},
        {"paint, narrow", Spread(1.10, 1.20, 20), 1.3, "met"},
    };
    for (const auto& c : cases) {
        const MedianInterval interval = MedianWithInterval(c.samples);
        EXPECT_STREQ(TimingVerdict(interval, c.target), c.pszVerdict)
            << c.pszName << ": median " << interval.median << ", CI " << interval.low << " .. " << interval.high;
    }
}

TEST(TimingVerdict, TheIntervalHoldsTheMedianAndNarrowsWithMoreSamples)
{
    const MedianInterval few = MedianWithInterval(Spread(1.0, 2.0, 21));
    const MedianInterval many = MedianWithInterval(Spread(1.0, 2.0, 401));
    for (const MedianInterval& interval : {few, many}) {
        EXPECT_DOUBLE_EQ(interval.median, 1.5);
        EXPECT_LT(interval.low, interval.median);
        EXPECT_GT(interval.high, interval.median);
    }
    EXPECT_LT(many.high - many.low, (few.high - few.low) / 2);
    // Ranks n/2 -+ 0.98 sqrt(n): for 100 samples 0..99, the 40th and the 60th.
    std::vector<double> ranks;
    for (int i = 99; i >= 0; --i)
        ranks.push_back(i);
    const MedianInterval hundred = MedianWithInterval(ranks);
    EXPECT_DOUBLE_EQ(hundred.median, 49.5);
    EXPECT_DOUBLE_EQ(hundred.low, 40);
    EXPECT_DOUBLE_EQ(hundred.high, 60);
    // One sample, or all alike: the interval is that value.
    const MedianInterval one = MedianWithInterval({1.01});
    EXPECT_DOUBLE_EQ(one.low, 1.01);
    EXPECT_DOUBLE_EQ(one.high, 1.01);
    EXPECT_STREQ(TimingVerdict(one, 1.01), "met");
    EXPECT_STREQ(TimingVerdict(MedianWithInterval(std::vector<double>(50, 1.03)), 1.02), "MISSED");
}

}  // namespace
