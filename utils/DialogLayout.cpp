#include "utils/DialogLayout.h"
