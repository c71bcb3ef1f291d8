// Index files: building, opening, searching and maintaining IND files.
// (Placeholder: every service reports "no index"; the index layer replaces this file.)
#include "storage/index.h"

#include "storage/index_internal.h"

namespace diduv {

void IndexSetDeleter::operator()(IndexSet* set) const { delete set; }

bool IndexControls(WorkArea&) { return false; }
int32_t IndexFirst(WorkArea&) { return 0; }
int32_t IndexLast(WorkArea&) { return 0; }
int32_t IndexNext(WorkArea& area) { return area.recno; }
int32_t IndexPrev(WorkArea& area) { return area.recno; }
bool IndexAddKeys(WorkArea&) { return true; }
bool IndexReplaceKeys(WorkArea&) { return true; }
void IndexSaveKeys(WorkArea&) {}
void IndexReposition(WorkArea&) {}
void CloseIndexes(WorkArea& area) { area.indexes.reset(); }
void ReindexArea(WorkArea&) {}

void Index_On(const KeyMaker&, std::string_view) {}
void SET_INDEX_TO(std::string_view, const KeyMaker&, int) {}
void SET_ORDER_TO(int) {}
int CurrentOrder() { return 0; }
void FIND(std::string_view) {}
bool Found() { return TheEngine().found; }
void REINDEX() {}
std::string Soundex(std::string_view) { return "0000"; }

}  // namespace diduv
