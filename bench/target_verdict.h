// A timing target judged by the 95 % interval of the median it is set on: a run on a shared
// machine lands a little above or below a target by chance, and one run must not say both.
#pragma once

#include <vector>

struct MedianInterval {
    double median = 0;
    double low = 0;  // the 95 % confidence interval of the median
    double high = 0;
};

// The middle sample, or the mean of the middle two. At least one sample.
double Median(std::vector<double> samples);

// From the order statistics, with no assumption of shape: ranks n/2 -+ 0.98 sqrt(n).
// At least one sample.
MedianInterval MedianWithInterval(std::vector<double> samples);

// "met" when the interval's upper end is within the target, "MISSED" when its lower end is
// past it, otherwise "within noise": this run cannot tell, which is no failure.
const char* TimingVerdict(const MedianInterval& interval, double target);
