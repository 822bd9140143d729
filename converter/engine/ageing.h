// How a sounding note's counter grows in the modes where every note ages
// 1 + 1/m per step (m notes sounding), one step at a time or many at once.
#pragma once

#include <cstdint>

namespace tonkari {

// A counter after one step with `sounding` notes active:
// old + 1 + 1/sounding, rounded to 15 significant digits.
double AgeCounter(double counter, int sounding);

// The counter after `steps` such steps with the same number sounding:
// exactly what as many AgeCounter calls give, without one call a step
// wherever the steps provably all add the same amount.
double AgeCounterSteps(double counter, int sounding, int64_t steps);

}  // namespace tonkari
