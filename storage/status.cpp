// Status texts and the mapping of errno values to the codes the engine reports.
#include "storage/status.h"

#include <cerrno>

namespace diduv {

std::string Status::ToString() const {
  if (ok()) return "OK";
  return message_ + " (code " + std::to_string(code_) + ")";
}

uint16_t SystemCodeFromErrno(int err) {
  switch (err) {
    case 0:
      return 0;
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    case EBADF:
      return 6;
    case ENOMEM:
      return 8;
    case EINVAL:
      return 13;
    case EXDEV:
      return 17;
    case EBUSY:
    case ETXTBSY:
      return 32;
    case EIO:
      return 31;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 101;
    default:
      return 31;  // "General failure"
  }
}

}  // namespace diduv
