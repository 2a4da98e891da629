#include "game/GameHost.h"

#include "game/GameVariables.h"
#include "platform/WaitClock.h"

namespace core {

namespace {
GameHost silentHost;
GameHost *current = &silentHost;
} // namespace

GameHost &Host() { return *current; }

void SetGameHost(GameHost *host) { current = host ? host : &silentHost; }

void RepaintMainWindow()
{
    Label1Canvas.Clear(Label1Color);
    current->RepaintWindow();
}

void Hold(int milliseconds)
{
    current->PresentBeforeHold();
    BlockingWait(milliseconds);
}

} // namespace core
