// The register of process-wide state (see process_wide.h).
#include "base/process_wide.h"

#include <cstddef>

namespace diduv {

namespace {

std::vector<ProcessWideEntry*>& Entries() {
  // The list outlives every entry: it is made during the first entry's construction, so it is
  // destroyed after all of them.
  static std::vector<ProcessWideEntry*> entries;
  return entries;
}

}  // namespace

ProcessWideEntry::ProcessWideEntry(const char* name, ResetPhase phase)
    : name_(name), phase_(phase) {
  Entries().push_back(this);
}

const std::vector<ProcessWideEntry*>& ProcessWideEntries() { return Entries(); }

void ResetProcessWide() {
  // By index: a reset may make an object that was not made yet (closing a table reaches the
  // error state), which then joins the end of the list fresh.
  for (ResetPhase phase : {ResetPhase::kClosing, ResetPhase::kValues}) {
    for (std::size_t i = 0; i < Entries().size(); ++i) {
      if (Entries()[i]->phase() == phase) Entries()[i]->Reset();
    }
  }
}

}  // namespace diduv
