#include "windows/ProgramDir.h"
