#include "game/BallStep.h"
