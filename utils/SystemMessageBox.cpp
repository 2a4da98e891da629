#include "utils/SystemMessageBox.h"
