#pragma once
// The tick of the window's timer, with the ball's step and its scores.

namespace core {

struct GameState;
class GameActions;

// The welcome texts, the pause mark or the ball's step, then the score panel.
void Tick(GameState &state, GameActions &actions);

// Rounds numerator / denominator to the nearest integer, an exact half to the
// even neighbour (both non-negative, denominator > 0).
int RoundHalfEven(long long numerator, long long denominator);
// What a cube is worth, and the bonus of a won tour, on the state's field.
int CubeScore(const GameState &state);
int TourBonus(const GameState &state);

} // namespace core
