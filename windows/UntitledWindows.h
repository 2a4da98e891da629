#pragma once
// Qt names a window without a title of its own (a menu, a tooltip, a list
// that drops down) after the executable. From this call on, such a window
// takes the game's name "Брамвель" when it is shown; titled windows keep
// theirs.
void NameUntitledWindowsAfterTheGame();
