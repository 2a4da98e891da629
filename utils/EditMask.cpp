#include "utils/EditMask.h"
