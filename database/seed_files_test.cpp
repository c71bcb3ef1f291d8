// Tests of the shipped seed files: every line has the width of its table's record, ends with
// CR LF, and holds numbers where the table has numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/text.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

// Reads the shipped seed files as raw bytes, cuts them into lines and holds each line against a
// list of column widths and kinds. SeedLines does the cutting, CheckSeedFile the comparing, and
// each test supplies the layout of one file.
struct Column {
  size_t width;
  int decimals;  // -1: text; -2: logical
};

std::vector<std::string> SeedLines(const char* name, std::string* bytes) {
  *bytes = testing::ReadBytes(std::string(DIDUV_SOURCE_DIR) + "/resources/" + name);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes->size()) {
    const size_t end = bytes->find("\r\n", start);
    if (end == std::string::npos) {
      // The added text makes the line too wide, so a missing line end fails the width check and
      // shows in the trace.
      lines.push_back(bytes->substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(bytes->substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void CheckSeedFile(const char* name, const std::vector<Column>& columns, size_t at_least) {
  SCOPED_TRACE(name);
  size_t width = 0;
  for (const Column& c : columns) width += c.width;
  std::string bytes;
  const std::vector<std::string> lines = SeedLines(name, &bytes);
  EXPECT_GE(lines.size(), at_least);
  // The 2 is for CR LF: a malt line takes 36 + 2 = 38 bytes.
  EXPECT_EQ(bytes.size(), lines.size() * (width + 2));
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    // Must stop here on a wrong width, as the columns below are cut by position.
    ASSERT_EQ(line.size(), width);
    size_t at = 0;
    for (const Column& c : columns) {
      const std::string field = line.substr(at, c.width);
      at += c.width;
      if (c.decimals == -1) {
        EXPECT_NE(field[0], ' ');
      } else if (c.decimals == -2) {
        EXPECT_TRUE(field == "T" || field == "F");
      } else {
        // Right-aligned with exactly the field's decimals.
        const std::string digits = TrimLeft(field);
        const size_t dot = digits.find('.');
        // For "1.035" the point is at 1, so 5 - 1 - 1 = 3 decimals.
        EXPECT_EQ(dot == std::string::npos ? 0 : digits.size() - dot - 1,
                  static_cast<size_t>(c.decimals));
        EXPECT_EQ(digits.find_first_not_of("0123456789."), std::string::npos);
      }
    }
  }
}

TEST(SeedFileTest, MaltLinesAre36Wide) {
  CheckSeedFile("ZYMSMALT.SDF", {{25, -1}, {5, 3}, {5, 1}, {1, -2}}, 40);
}

TEST(SeedFileTest, StyleLinesAre59Wide) {
  CheckSeedFile("ZYMSAHA.SDF",
                {{25, -1}, {5, 3}, {5, 3}, {4, 1}, {4, 1}, {3, 0}, {3, 0}, {5, 1}, {5, 1}}, 50);
  std::string bytes;
  SeedLines("ZYMSAHA.SDF", &bytes);
  // The leading CR LF ties the name to the start of a line.
  EXPECT_NE(bytes.find("\r\nDortmund/Export          "), std::string::npos);
}

}  // namespace
}  // namespace diduv
