#include "utils/InputDialog.h"
