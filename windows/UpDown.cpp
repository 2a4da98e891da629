#include "windows/UpDown.h"
