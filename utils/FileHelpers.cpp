#include "utils/FileHelpers.h"
