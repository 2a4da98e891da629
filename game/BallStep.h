#pragma once

namespace core {
// The timer tick: welcome screen, pause mark or ball step, then the status.

// Rounds numerator / denominator to the nearest integer, an exact half to the
// even neighbour (both non-negative, denominator > 0).
int RoundHalfEven(long long numerator, long long denominator);
int CubeScore();
int TourBonus();

void Timer1Timer();

} // namespace core
