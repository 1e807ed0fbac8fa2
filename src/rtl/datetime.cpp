#include "rtl/datetime.h"
