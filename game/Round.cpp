#include "game/Round.h"
