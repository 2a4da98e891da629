#include "files/EventLog.h"
