#include "windows/OptionsRules.h"
