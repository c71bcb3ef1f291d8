// The Options menu's BeerXML and reference-list commands reached through the main window: the
// file asked for, the import and export run, the user told what happened; the maintenance
// dialogs opened by their rows.
#include <gtest/gtest.h>

#include <QFile>
#include <fstream>

#include "app/app_test_util.h"
#include "app/main_window.h"
#include "base/msgbox.h"
#include "database/lists.h"
#include "recipes/recipe_windows.h"
#include "reference/reference_windows.h"
#include "shell/command_ids.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

// Each test starts with the program running and empty records of message boxes and dialogs, so its
// counts and indexes refer only to the commands it dispatches itself.
class OptionsCommandsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartProgram();
    // Clearing has to follow StartProgram, or anything recorded during the start would shift the
    // indexes the tests use.
    boxes_.shown.clear();
    dialogs_.seen.clear();
  }

  std::string Path(const char* name) const { return data_.slash_path() + name; }

  ScriptedFiles files_;
};

TEST_F(OptionsCommandsTest, BeerXmlFileIsImportedAndTheRecipeListExported) {
  std::ofstream(Path("in.xml")) << "<RECIPE><NAME>Mild</NAME><BATCH_SIZE>19</BATCH_SIZE>"
                                   "<HOPS><HOP><NAME>Fuggle</NAME><ALPHA>4.5</ALPHA>"
                                   "<AMOUNT>0.03</AMOUNT><TIME>60</TIME></HOP></HOPS></RECIPE>";
  // The name ends in .xml but the content is plain text, so the second import must fail on what
  // the file holds.
  std::ofstream(Path("notes.xml")) << "Mild, 19 liters";
  // One answer is used per request, in order: the good import, the failing import, then the
  // export. The last has no extension, yet the export is expected to write out.xml.
  files_.answers = {QString::fromStdString(Path("in.xml")),
                    QString::fromStdString(Path("notes.xml")), QString::fromStdString(Path("out"))};

  w_->DispatchCommand(kCmImportBeerXml);
  ASSERT_EQ(files_.requests.size(), 1u);
  EXPECT_FALSE(files_.requests[0].save);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "BeerXML Import");
  EXPECT_EQ(boxes_.shown[0].text,
            "Imported: Mild\n1 recipe imported, 0 skipped.\nAdded to the hop list: Fuggle\n");
  EXPECT_TRUE(HopNameList().Contains("Fuggle"));

  w_->DispatchCommand(kCmImportBeerXml);
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].caption, "File error");
  EXPECT_EQ(boxes_.shown[1].style, (MsgStyle{MsgButtons::kOk, MsgIcon::kExclamation}));
  // rfind with position 0 matches only at the start of the text, so this checks the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(boxes_.shown[1].text.rfind("notes.xml:\nThe file is not XML", 0), 0u)
      << boxes_.shown[1].text;
  EXPECT_NE(boxes_.shown[1].text.find("Nothing was imported."), std::string::npos);

  w_->DispatchCommand(kCmExportBeerXml);
  ASSERT_EQ(files_.requests.size(), 3u);
  EXPECT_TRUE(files_.requests[2].save);
  ASSERT_EQ(boxes_.shown.size(), 3u);
  // The count of 1 is Mild from the first import; the failed one added nothing.
  EXPECT_EQ(boxes_.shown[2].text, "Exported 1 recipe to out.xml.");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("out.xml"))));
}

TEST_F(OptionsCommandsTest, MaintenanceRowsOpenTheirDialogs) {
  for (int command : {kCmHopMaintenance, kCmMaltMaintenance, kCmStyleMaintenance}) {
    w_->DispatchCommand(command);
  }
  ASSERT_EQ(dialogs_.seen.size(), 3u);
  EXPECT_EQ(dialogs_.seen[0].title, "Hop Maintenance");
  EXPECT_EQ(dialogs_.seen[1].title, "Malt/Sugar Maintenance");
  EXPECT_EQ(dialogs_.seen[2].title, "Recipe Style Maintenance");
  // After the three dialogs the help context must be the main window's, not one left by a dialog.
  EXPECT_EQ(w_->HelpContext(), kHelpMainWindow);
}

}  // namespace
}  // namespace diduv
