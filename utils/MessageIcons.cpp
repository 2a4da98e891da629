#include "utils/MessageIcons.h"
