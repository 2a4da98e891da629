#include "windows/Unit4.h"
