// Trigonometry from basic arithmetic only, so that the generated files are the same bytes
// whichever maths library the machine has (its sin and cos may round differently).
#pragma once

namespace assets {

constexpr double kPi = 3.14159265358979323846;

// sin and cos for any angle in radians, good to about 1e-15.
double detSin(double x);
double detCos(double x);

}  // namespace assets
