/*
 * Rethrows an error as the same kind with a longer message, testing derived kinds before their
 * bases: EFOpenError and EFCreateError must come before EInOutError, which would also match them.
 */
#include "rtl/errors.h"

namespace rtl {

void RaiseExtended(const Exception &e, const std::string &suffix)
{
    const std::string msg = e.Message() + suffix;
    if (dynamic_cast<const EConvertError *>(&e))
        throw EConvertError(msg);
    if (dynamic_cast<const ERangeError *>(&e))
        throw ERangeError(msg);
    if (const auto *f = dynamic_cast<const EFOpenError *>(&e))
        throw EFOpenError(msg, f->ErrorCode);
    if (const auto *f = dynamic_cast<const EFCreateError *>(&e))
        throw EFCreateError(msg, f->ErrorCode);
    // Any other EInOutError descendant, ELineTooLong among them, comes out as a plain EInOutError
    // with its code.
    if (const auto *io = dynamic_cast<const EInOutError *>(&e))
        throw EInOutError(msg, io->ErrorCode);
    if (const auto *os = dynamic_cast<const EOSError *>(&e))
        throw EOSError(msg, os->ErrorCode);
    if (dynamic_cast<const EAssertionFailed *>(&e))
        throw EAssertionFailed(msg);
    throw Exception(msg);
}

} // namespace rtl
