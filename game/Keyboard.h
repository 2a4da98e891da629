#pragma once
// The player's keys and clicks on the field, and the stop for the menu's
// dialogs.

namespace core {

struct GameState;
class GameActions;

// The keys the game tells apart; every other key is Other. F1 and F5 reach
// the game from their menu commands.
enum class Key { Left, Right, NewGame /* F2 */, Pause /* F3 */, Help /* F1 */, Options /* F5 */, Other };

// Without a name any key shows the no-name message and closes; in a game the
// arrows move the paddle; F2 starts a new game, F3 pauses and resumes.
void PressKey(GameState &state, GameActions &actions, Key key);
// A click on the field: the cubes come back during a game or a pause.
void ClickField(GameState &state);
// The menu's options and help drop any game: Stopped.
void StopForDialog(GameState &state);

} // namespace core
