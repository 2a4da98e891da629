#include "windows/ErrorHandler.h"
