// The BeerXML import command driven as a person drives it: the file chosen, the report box read.
#include "recipes/beerxml_commands.h"

#include <gtest/gtest.h>

#include "base/msgbox.h"
#include "storage/engine.h"
#include "testing/database_fixture.h"
#include "testing/fault_file_system.h"
#include "testing/shell_kit.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

class BeerXmlCommandsTest : public testing::DatabaseTest {
 protected:
  FakeShell shell_;
  ScriptedFiles files_;
  ScriptedBoxes boxes_;
};

// The box's icon tells whether the import went through: an import that stopped half-way (the
// data directory's disk full) shows the exclamation mark as one that could not read its file,
// under the import's title, since what it stored is in the tables and its report names it.
TEST_F(BeerXmlCommandsTest, AStoppedImportIsToldWithTheExclamationMark) {
  for (const char* name : {"Mild", "Stout"}) {
    testing::WriteBytes(File(std::string(name) + ".XML"),
                        std::string("<RECIPES><RECIPE><NAME>") + name +
                            "</NAME><VERSION>1</VERSION><TYPE>All Grain</TYPE>"
                            "<BATCH_SIZE>20</BATCH_SIZE></RECIPE></RECIPES>");
  }
  testing::WriteBytes(File("NOTES.XML"), "Shopping list");
  struct Case {
    const char* name;
    std::string file;
    uint64_t disk_space;
    std::string caption;
    MsgIcon icon;
    std::string says;  // what the box's text holds
  } const cases[] = {
      {"imported", "Mild.XML", UINT64_MAX, "BeerXML Import", MsgIcon::kInformation,
       "Imported: Mild"},
      {"not a BeerXML file", "NOTES.XML", UINT64_MAX, "File error", MsgIcon::kExclamation,
       "Nothing was imported."},
      {"stopped by a full disk", "Stout.XML", 0, "BeerXML Import", MsgIcon::kExclamation,
       "0 recipes imported, 0 skipped.\nThe recipe Stout could not be stored: Disk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    FaultFileSystem fs(DefaultFileSystem());
    InitEngine(&fs);
    Open();
    if (c.disk_space != UINT64_MAX) fs.SetDiskSpace(c.disk_space);
    boxes_.shown.clear();
    files_.answers.push_back(QString::fromStdString(File(c.file)));
    ImportBeerXmlRecipes(shell_);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    const ShownBox& box = boxes_.shown[0];
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.style.icon, c.icon);
    EXPECT_NE(box.text.find(c.says), std::string::npos) << box.text;
    fs.ClearFaults();
    Close();
    InitEngine();
  }
}

}  // namespace
}  // namespace diduv
