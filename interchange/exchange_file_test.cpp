// Recipe files told apart by what they hold: BeerXML by its XML whatever its name, ZXF by its
// first line, and the name only where the bytes say nothing.
#include "interchange/exchange_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/temp_files.h"

namespace diduv {
namespace {

TEST(ExchangeFileTest, KindByContentThenByName) {
  using K = ExchangeFileKind;
  struct Case {
    const char* name;
    std::string bytes;
    const char* file;
    K want;
  };
  const std::vector<Case> cases = {
      {"BeerXML named .beerxml", "<?xml version=\"1.0\"?>\n<RECIPES>", "pale.beerxml", K::kBeerXml},
      {"BeerXML with any name", "<RECIPES><RECIPE>", "pale.zxf", K::kBeerXml},
      {"after a byte order mark and blanks", "\xEF\xBB\xBF \r\n\t<?xml", "x", K::kBeerXml},
      {"a ZXF recipe line named .xml", "DPale Ale,Ale,5.0\r\n", "pale.xml", K::kZxf},
      {"an empty file is an empty ZXF file", "", "notes.XML", K::kZxf},
      {"neither: .XML by its name", "Shopping list\r\n", "list.XML", K::kBeerXml},
      {"neither: .BeerXML by its name", "Shopping list\r\n", "list.BeerXML", K::kBeerXml},
      {"neither: any other name", "Shopping list\r\n", "list.txt", K::kZxf},
  };
  testing::TempDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExchangeKindOfBytes(c.bytes, c.file), c.want);
    testing::WriteBytes(dir / c.file, c.bytes);
    EXPECT_EQ(ExchangeKindOfFile(dir / c.file), c.want);
  }
  // What cannot be read, or is no regular file, goes by its name, without waiting for a writer.
  EXPECT_EQ(ExchangeKindOfFile(dir / "missing.xml"), K::kBeerXml);
  const std::string fifo = dir / "pipe.beerxml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ExchangeKindOfFile(fifo), K::kBeerXml);
}

}  // namespace
}  // namespace diduv
