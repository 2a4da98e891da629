#include "game/GameEnd.h"
