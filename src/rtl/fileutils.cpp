#include "rtl/fileutils.h"
