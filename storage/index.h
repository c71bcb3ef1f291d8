// Index files of the system's own IND format: (key, record number) pairs in a binary search tree
// of fixed-size records. The program supplies a KeyMaker per index; the engine keeps every open
// index of a work area current on Append and Replace, lets the one in slot 1 control the order of
// GoTop, GoBottom and SKIP, and searches it with FIND.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace diduv {

// Reads the current area's record buffer and returns the key text (the same length for every
// record; at most 100 characters are used).
using KeyMaker = std::function<std::string()>;

// Builds the index file for the table of the current area from all its records; does not open it.
// The name may carry the options " DESCENDING" and " SOUNDEX" (" NOCACHE" is ignored here).
// While ConvertOnlyFields limits the area (engine.h), each record is converted only as far as the
// limit says before the key maker reads it, here and in the REINDEX of a Pack: the caller then
// names every field the key makers of the area read (the keys of the others would be made from
// what the buffer held before).
void Index_On(const KeyMaker& key_maker, std::string_view name);
// Closes the index in slot `order` (1..16), then opens the named file there; order 1 makes it
// the controlling index. An empty name only closes the slot.
void SET_INDEX_TO(std::string_view name, const KeyMaker& key_maker, int order);
// Makes the index opened under `order` the controlling one; the current record does not change.
void SET_ORDER_TO(int order);
// The order number of the controlling index; 0 when no index is open.
int CurrentOrder();
// Searches the controlling index for the first visible record whose key begins with key (cut to
// 100 characters and then to the key length, the index's options applied) and makes it current;
// landing on the very first key leaves dBOF true. Not found: end of file, buffer cleared. An
// empty key or an empty table moves nothing. Sets Found().
void FIND(std::string_view key);
// The result of the last FIND.
bool Found();
// Whether the controlling index holds a key that begins with key, searched as FIND searches, for
// any record (deleted or filtered ones too); nothing moves and the buffer stays as it is. When
// false, FIND would find nothing.
bool IndexHoldsKey(std::string_view key);
// Rebuilds every open index of the current area and reopens them in their slots.
void REINDEX();

// The key as an index opened or built under name (with its options, "RCPLID DESCENDING") stores
// it: cut to 100 characters, then replaced by its Soundex code or complemented byte by byte. A
// complemented key given back gives the key it was made from.
std::string StoredIndexKey(std::string_view key, std::string_view name);

// The 4-character Soundex code of a text ("S530" for Smith and Smyth).
std::string Soundex(std::string_view text);

}  // namespace diduv
