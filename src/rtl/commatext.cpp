#include "rtl/commatext.h"
