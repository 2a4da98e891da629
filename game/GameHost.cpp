#include "game/GameHost.h"

#include "game/GameVariables.h"

namespace {
GameHost silentHost;
GameHost *current = &silentHost;
} // namespace

GameHost &Host() { return *current; }

void SetGameHost(GameHost *host) { current = host ? host : &silentHost; }

void RepaintMainWindow()
{
    Label1Canvas.Clear(Label1Color);
    current->RepaintMainWindow();
}
