#include "utils/SoundPlayer.h"
