#include "rtl/numfmt.h"
