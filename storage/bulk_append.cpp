// AppendFrom and AppendFromSDF: filling a table from another DBF or from a fixed-width text file.
// (Placeholder: the memo layer replaces this file.)
#include "storage/engine_internal.h"

namespace diduv {

void AppendFrom(std::string_view, RecordPredicate) {}
void AppendFromSDF(std::string_view, RecordPredicate) {}

}  // namespace diduv
