// A recipe file handed to the program: imported at the start through the menu's own import, the
// BeerXML one by its XML whatever its name, the ZXF one by its first line; the file chooser is
// the user's again afterwards.
#include "app/open_file.h"

#include <gtest/gtest.h>

#include "app/app_test_util.h"
#include "database/listings.h"
#include "shell/command_ids.h"
#include "shell/seams.h"

namespace diduv {
namespace {

class OpenFileTest : public MainWindowFixture {};

TEST_F(OpenFileTest, TheFileIsImportedAsIfChosenInTheMenu) {
  StartProgram();
  TempDir files;
  struct Case {
    const char* file;
    const char* bytes;
    int command;
    const char* recipe;
  };
  const Case cases[] = {
      {"pale.beerxml",
       "<?xml version=\"1.0\"?>\n<RECIPES><RECIPE><NAME>Pale</NAME>"
       "<TYPE>All Grain</TYPE></RECIPE></RECIPES>",
       kCmImportBeerXml, "Pale"},
      {"swap.dat", "DStout,Stout,5.0,6,All Grain,1.060,1.018,T,gallons,70\r\nMStout\r\n",
       kCmImportZxf, "Stout"},
  };
  int asked = 0;
  SetFileChooser([&asked](const FileRequest&) {
    ++asked;
    return QString();
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = files.path() + "/" + c.file;
    testing::WriteBytes(path.toStdString(), c.bytes);
    EXPECT_EQ(OpenFileInWindows(*w_, path), c.command);
    bool stored = false;
    for (const RecipeRow& row : RecipeRows()) stored = stored || row.name == c.recipe;
    EXPECT_TRUE(stored);
  }
  // The menu's imports ask the chooser of before again.
  w_->DispatchCommand(kCmImportZxf);
  EXPECT_EQ(asked, 1);
  SetFileChooser(nullptr);
}

}  // namespace
}  // namespace diduv
