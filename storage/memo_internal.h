// The memo layer's open DBT (MemoFile) and its block codec. Internal to storage/.
#pragma once

#include "storage/engine_internal.h"

namespace diduv {

class MemoFile {
 public:
  // Filled in by the memo layer.
};

}  // namespace diduv
