// libFuzzer entry for the BeerXML reader: the input is the bytes of a recipe file. A file that
// reads must write a document that reads back with as many recipes; nothing may crash, hang or
// trip a sanitizer on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "interchange/beerxml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const diduv::BeerXmlReadResult read = diduv::ReadBeerXml(bytes);
  if (!read.ok) return 0;
  const std::string written = diduv::WriteBeerXml(read.recipes);
  const diduv::BeerXmlReadResult back = diduv::ReadBeerXml(written);
  if (!back.ok || back.recipes.size() != read.recipes.size()) std::abort();
  return 0;
}
