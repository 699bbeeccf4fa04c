/*
 * Turns the error number of a failed system call into a short reason for a failure message, with
 * related numbers sharing one phrase.
 */
#include "store/xbase/result.h"

#include <cerrno>

#include "core/cp850.h"

namespace xbase {

std::string system_reason(int error_number) {
  switch (error_number) {
    case ENOENT: return "no existe";
    case EACCES:
    case EPERM:
    case EROFS: return "permiso denegado";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "disco lleno";
    // EWOULDBLOCK may equal EAGAIN, and two equal case labels would not compile, so it gets its
    // own case only where it differs.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EDEADLK:
    case ETXTBSY: return "bloqueado";
    case EIO: return text::cp850("dañado");
    default: return "error del sistema " + std::to_string(error_number);
  }
}

}  // namespace xbase
