#pragma once
// The scores of the tick (Game::Tick, defined in BallStep.cpp).

namespace core {

struct GameState;

// Rounds numerator / denominator to the nearest integer, an exact half to the
// even neighbour (both non-negative, denominator > 0).
int RoundHalfEven(long long numerator, long long denominator);
// What a cube is worth, and the bonus of a won tour, on the state's field.
int CubeScore(const GameState &state);
int TourBonus(const GameState &state);

} // namespace core
