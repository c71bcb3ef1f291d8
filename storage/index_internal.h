// The index layer's per-area state (IndexSet) and its node codec. Internal to storage/.
#pragma once

#include "storage/engine_internal.h"

namespace diduv {

class IndexSet {
 public:
  // Filled in by the index layer.
};

}  // namespace diduv
