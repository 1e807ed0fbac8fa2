#include "rtl/errors.h"

#include <cstring>

namespace rtl {

void RaiseLastOSError(int err, const std::string &context)
{
    std::string msg = std::strerror(err);
    if (!context.empty())
        msg = context + ": " + msg;
    throw EOSError(msg, err);
}

} // namespace rtl
