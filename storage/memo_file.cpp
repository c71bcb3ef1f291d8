// Memo files: the DBT format, memo streams, whole-text transfer and packing.
// (Placeholder: the memo layer replaces this file.)
#include "storage/memo.h"

#include "storage/memo_internal.h"

namespace diduv {

void MemoFileDeleter::operator()(MemoFile* memo) const { delete memo; }

bool OpenMemoFile(WorkArea&) { return true; }
void CloseMemoFile(WorkArea& area) { area.memo.reset(); }
bool PackMemoOf(WorkArea&) { return true; }
bool CreateMemoFileAt(const std::string&) { return true; }

MemoStream::~MemoStream() = default;
void AssignMemo(MemoStream& stream, MemoBlock& field) { stream.field_ = &field; }
bool ReadMemoText(MemoBlock, std::string* text, size_t, int) {
  text->clear();
  return true;
}
MemoBlock WriteMemoText(std::string_view, int) { return 0; }
void CreateMemoFile(std::string_view) {}
void PackMemoFile() {}

}  // namespace diduv
