// Trigonometry from basic arithmetic only.
#include "assets/det_math.h"

namespace assets {
namespace {

// Reduces x to [-pi/4, pi/4] and the quadrant; exact enough for the angles of a generator.
double reduce(double x, int& quadrant) {
    const double halfPi = kPi / 2;
    double k = x / halfPi;
    // The cast drops the fraction, so adding 0.5 to the magnitude rounds to the nearest integer
    // for both signs: x = -2 gives k = -1.27, then -1, and leaves r = -0.43.
    k = k >= 0 ? static_cast<double>(static_cast<long long>(k + 0.5)) : -static_cast<double>(static_cast<long long>(-k + 0.5));
    // The mask brings negative counts into 0..3 too: -1 becomes 3, so detSin(-2) takes the default
    // case and returns -cos(-0.43) = -0.91.
    quadrant = static_cast<int>(static_cast<long long>(k) & 3);
    return x - k * halfPi;
}

double sinSeries(double r) {
    const double r2 = r * r;
    double term = r, sum = r;
    for (int n = 1; n < 12; ++n) {
        // Each term is made from the one before, dividing by 2 * 3, then 4 * 5. With |r| at most
        // about 0.79 the last term is below 1e-20.
        term *= -r2 / ((2.0 * n) * (2.0 * n + 1));
        sum += term;
    }
    return sum;
}

double cosSeries(double r) {
    const double r2 = r * r;
    double term = 1, sum = 1;
    for (int n = 1; n < 12; ++n) {
        term *= -r2 / ((2.0 * n - 1) * (2.0 * n));
        sum += term;
    }
    return sum;
}

}  // namespace

double detSin(double x) {
    int q;
    const double r = reduce(x, q);
    switch (q) {
        case 0: return sinSeries(r);
        case 1: return cosSeries(r);
        case 2: return -sinSeries(r);
        default: return -cosSeries(r);
    }
}

double detCos(double x) {
    int q;
    const double r = reduce(x, q);
    switch (q) {
        case 0: return cosSeries(r);
        case 1: return -sinSeries(r);
        case 2: return -cosSeries(r);
        default: return sinSeries(r);
    }
}

}  // namespace assets
