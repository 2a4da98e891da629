#include "windows/FieldView.h"
