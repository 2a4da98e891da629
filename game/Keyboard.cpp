#include "game/Keyboard.h"
