#include "utils/MessageBox.h"
