#pragma once
// Small numeric helpers of the numeric fields. They use nothing but the standard library,
// so any layer may include them.
#include <cmath>

namespace korvane {

// a when a > b, otherwise b: equal or unordered (NaN) inputs give b.
constexpr double MaxOf(double a, double b) { return a > b ? a : b; }
// a when a < b, otherwise b.
constexpr double MinOf(double a, double b) { return a < b ? a : b; }

// x rounded to n decimals (n below 0 counts as 0), halves upward: 2.5 gives 3, -2.5 gives -2.
inline double RoundToDecimals(int n, double x) {
    const double p = std::pow(10.0, MaxOf(0, n));
    const double f = std::floor(p * x);
    return (p * x - f < 0.5 ? f : f + 1) / p;
}

}  // namespace korvane
