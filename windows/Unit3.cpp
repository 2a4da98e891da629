#include "windows/Unit3.h"
