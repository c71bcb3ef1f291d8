// What kind of recipe file a file is, by what it holds rather than by its name: the command
// line's import and a file handed to the program (a double-click) go to the import that reads it.
#pragma once

#include <string>
#include <string_view>

namespace diduv {

enum class ExchangeFileKind {
  kZxf,      // a ZXF exchange file, or a file that is neither (the ZXF import says so)
  kBeerXml,  // an XML document, which the BeerXML import reads
};

// How many bytes of a file's start ExchangeKindOfBytes looks at.
inline constexpr size_t kExchangeSniffLength = 512;

// The kind of a file whose first bytes are start and whose name is name. After a UTF-8 byte
// order mark and blanks, a "<" starts an XML document: BeerXML. A line starting with "D" (a
// recipe line) or nothing at all is ZXF. Anything else goes by the name: ".xml" or ".beerxml" (any
// letter case) BeerXML, else ZXF.
ExchangeFileKind ExchangeKindOfBytes(std::string_view start, std::string_view name);

// The kind of the file at path, by its first bytes and its name. Only a regular file is read
// (never a pipe or a device, which the import refuses with its own message); one that cannot be
// read goes by its name.
ExchangeFileKind ExchangeKindOfFile(const std::string& path);

}  // namespace diduv
