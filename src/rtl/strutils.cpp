#include "rtl/strutils.h"
