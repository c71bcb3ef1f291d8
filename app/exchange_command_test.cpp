// The exchange commands of the command line: the program run as a script runs it, without a
// display, importing into and exporting from temporary data directories; and the refusals, each a
// plain message and an exit status that says it failed.
#include "app/exchange_command.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <sstream>

#include "database/data_lock.h"
#include "testing/program_state.h"
#include "testing/shell_kit.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

const std::string kSwap =
    "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\n"
    "MPale Ale\r\nM//MALT\r\nM6 lb light extract\r\nM//HOPS\r\nM1 oz Cascade\r\n"
    "DStout,Stout,5.0,6,All Grain,1.060,1.018,F,liters,70\r\n";

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// The built program, without a display or any Qt platform named.
Ran RunProgram(const QStringList& args) {
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  program.setProcessEnvironment(env);
  program.start(QCoreApplication::applicationDirPath() + "/diduv", args);
  Ran run;
  if (!program.waitForFinished(60000)) return run;
  run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
  run.out = program.readAllStandardOutput().toStdString();
  run.err = program.readAllStandardError().toStdString();
  return run;
}

Ran RunHere(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  Ran run;
  run.status = RunExchangeCommand(args, out, err);
  run.out = out.str();
  run.err = err.str();
  testing::ResetProgramState();
  return run;
}

TEST(ExchangeCommandTest, ImportThenExportWithoutADisplay) {
  testing::FreshProgramState fresh;
  TempDir data;
  TempDir files;
  const std::string in = files.slash_path() + "swap.zxf";
  testing::WriteBytes(in, kSwap);
  const QString dir = data.path() + "/new";  // made by the import

  Ran run = RunProgram({"import", QString::fromStdString(in), "--data-dir", dir});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported: Pale Ale\nImported: Stout\n2 recipes imported, 0 skipped.\n");
  run = RunProgram({"--data-dir", dir, "import", QString::fromStdString(in)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Skipped: Stout ("), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0 recipes imported, 2 skipped."), std::string::npos) << run.out;

  const std::string back = files.slash_path() + "back.zxf";  // the name as given, lower case
  run = RunProgram({"export", QString::fromStdString(back), "--data-dir=" + dir});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Exported: Pale Ale\nExported: Stout\n2 recipes written to " + back + ".\n");
  EXPECT_EQ(testing::ReadBytes(back), kSwap);

  const std::string text = files.slash_path() + "recipes.txt";
  run = RunProgram({"export", "--text", QString::fromStdString(text), "--data-dir", dir});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string printed = testing::ReadBytes(text);
  EXPECT_EQ(printed.rfind("   Category         : Ale", 0), 0u) << printed;
  EXPECT_NE(printed.find("\r\nHops:\r\n1 oz Cascade\r\n\f\r\n"), std::string::npos) << printed;
}

TEST(ExchangeCommandTest, FailuresArePlainMessagesAndAFailingStatus) {
  testing::FreshProgramState fresh;
  TempDir data;
  TempDir files;
  testing::WriteBytes(files.slash_path() + "notes.zxf", "Shopping list\r\n");
  const std::string dir = data.path().toStdString();
  ASSERT_EQ(RunHere({"import", files.slash_path() + "none.zxf", "--data-dir", dir}).status, 1);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of the message
  };
  const Case cases[] = {
      {"unknown command", {"exprot", "x.zxf"}, 2, "diduv: Unknown command exprot."},
      {"no file", {"export", "--data-dir", dir}, 2, "diduv: Name the file to export to."},
      {"two files", {"import", "a.zxf", "b.zxf"}, 2, "diduv: Only one file"},
      {"unknown option", {"import", "--txt", "a.zxf"}, 2, "diduv: Unknown option --txt"},
      {"export from a directory without tables",
       {"export", "x.zxf", "--data-dir", dir + "/typo"},
       1,
       "There are no recipe tables in "},
      {"a file that is not ZXF",
       {"import", files.slash_path() + "notes.zxf", "--data-dir", dir},
       1,
       files.slash_path() + "notes.zxf is not an ZXF file."},
      {"a missing file",
       {"import", files.slash_path() + "none.zxf", "--data-dir", dir},
       1,
       "Cannot open " + files.slash_path() + "none.zxf: No such file or directory"},
      {"a file that cannot be created",
       {"export", files.slash_path() + "no/such.zxf", "--data-dir", dir},
       1,
       "Cannot create " + files.slash_path() + "no/such.zxf: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(IsExchangeCommand(c.args) || c.status == 2);
    const Ran run = RunHere(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
  }

  // A running copy holds the data directory.
  DataDirectoryLock running;
  ASSERT_EQ(running.Acquire(dir), "");
  const Ran locked = RunHere({"import", files.slash_path() + "notes.zxf", "--data-dir", dir});
  EXPECT_EQ(locked.status, 1);
  EXPECT_NE(locked.err.find("already running"), std::string::npos) << locked.err;
}

TEST(ExchangeCommandTest, OnlyExportAndImportAreExchangeCommands) {
  EXPECT_TRUE(IsExchangeCommand({"export", "F.ZXF"}));
  EXPECT_TRUE(IsExchangeCommand({"--data-dir", "D", "import", "F.ZXF"}));
  EXPECT_TRUE(IsExchangeCommand({"--data-dir=D", "export", "--text", "F.TXT"}));
  EXPECT_FALSE(IsExchangeCommand({"--data-dir", "export"}));
  EXPECT_FALSE(IsExchangeCommand({"--help"}));
  EXPECT_FALSE(IsExchangeCommand({}));
}

TEST(ExchangeCommandTest, HelpListsTheCommands) {
  QProcess program;
  program.start(QCoreApplication::applicationDirPath() + "/diduv", {"--help"});
  ASSERT_TRUE(program.waitForFinished());
  const QByteArray help = program.readAllStandardOutput();
  EXPECT_TRUE(help.contains("export [--text | --beerxml] FILE")) << help.data();
  EXPECT_TRUE(help.contains("import FILE"));
}

}  // namespace
}  // namespace diduv
