#include "files/StandardFigures.h"
