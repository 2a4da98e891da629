#include "windows/Pictures.h"
