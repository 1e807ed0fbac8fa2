#include "rtl/errors.h"
