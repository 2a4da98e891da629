#include "windows/MainWindowLogic.h"
