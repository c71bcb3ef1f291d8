// The exchange commands of the command line: the program run as a script runs it, without a
// display, importing into and exporting from temporary data directories; and the refusals, each a
// plain message and an exit status that says it failed.
#include "app/exchange_command.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/app_test_util.h"
#include "database/data_lock.h"
#include "database/open_database.h"
#include "database/records.h"
#include "database/tables.h"
#include "interchange/zxf_progress.h"
#include "interchange/zxf_test_util.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/text.h"
#include "testing/fault_file_system.h"
#include "testing/program_state.h"
#include "testing/shell_kit.h"
#include "testing/table_files.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

// Checks imports, exports and refused command lines by their output, messages and exit status.
// RunProgram starts the built program as its own process, while RunHere calls RunExchangeCommand
// inside the test process; both give back a Ran. The text below holds one recipe with M lines and
// one without, and the first test expects an export to reproduce it byte for byte, so a change to
// it must keep to the form the exporter writes.
const std::string kSwap =
    "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\n"
    "MPale Ale\r\nM//MALT\r\nM6 lb light extract\r\nM//HOPS\r\nM1 oz Cascade\r\n"
    "DStout,Stout,5.0,6,All Grain,1.060,1.018,F,liters,70\r\n";

using Ran = ProgramRun;

Ran RunProgram(const QStringList& args) {
  Ran run = RunBuiltProgram(args);
  EXPECT_EQ(run.err, "") << "nothing on standard error when the command succeeds";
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
  run = RunProgram({"export", "--text=" + QString::fromStdString(text), "--data-dir", dir});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string printed = testing::ReadBytes(text);
  EXPECT_EQ(printed.rfind("   Category         : Ale", 0), 0u) << printed;
  EXPECT_NE(printed.find("\r\nHops:\r\n1 oz Cascade\r\n\f\r\n"), std::string::npos) << printed;

  // BeerXML out, and in again from a file whose name no import knows: read by what it holds.
  const QString xml = files.path() + "/pale.beerxml";
  run = RunProgram({"export", "--beerxml=" + xml, "--data-dir", dir});
  ASSERT_EQ(run.status, 0) << run.err;
  const QString other = data.path() + "/other";
  run = RunProgram({"import", xml, "--data-dir", other});
  ASSERT_EQ(run.status, 0) << run.out;
  run = RunProgram({"list", "recipes", "--data-dir", other});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("1\tPale Ale\tAle\t", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\n2\tStout\tStout\t"), std::string::npos) << run.out;
}

// Names a file brings with control characters in them (a TAB, an escape sequence of the
// terminal's, NUL bytes): stored with blanks for them, so that every export finds the recipes
// again, and nothing of them reaches the terminal.
TEST(ExchangeCommandTest, NamesWithControlCharactersAreStoredFoundAndShownWithBlanks) {
  testing::FreshProgramState fresh;
  TempDir data;
  TempDir files;
  const std::string zxf = files.slash_path() + "odd.zxf";
  testing::WriteBytes(zxf,
                      std::string("DEvil\x1b[31mRed,Ale\r\nDTab\there,Ale\r\nD\0\0,Ale\r\n", 43));
  const std::string dir = data.path().toStdString();
  Ran run = RunHere({"import", zxf, "--data-dir", dir});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Imported: Evil [31mRed\nImported: Tab here\nSkipped:  (it has no name)\n"
            "2 recipes imported, 1 skipped.\n");
  run = RunHere({"export", files.slash_path() + "back.zxf", "--data-dir", dir});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Exported: Evil [31mRed\nExported: Tab here\n2 recipes written to " +
                         files.slash_path() + "back.zxf.\n");
  run = RunHere({"export", "--beerxml", files.slash_path() + "back.xml", "--data-dir", dir});
  EXPECT_EQ(run.out, "Exported: Evil [31mRed\nExported: Tab here\n2 recipes written to " +
                         files.slash_path() + "back.xml.\n")
      << run.err;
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
  const std::string not_written = files.slash_path() + "no/out.xml";
  const Case cases[] = {
      {"unknown command",
       {"exprot", "x.zxf"},
       2,
       "diduv: Unknown command exprot; see diduv --help."},
      {"no file",
       {"export", "--data-dir", dir},
       2,
       "diduv: Name the file to export to; see diduv --help."},
      {"two files", {"import", "a.zxf", "b.zxf"}, 2, "diduv: Only one file"},
      {"two files, one as --text's value",
       {"export", "--text=a.txt", "b.txt"},
       2,
       "diduv: Only one file"},
      {"unknown option", {"import", "--txt", "a.zxf"}, 2, "diduv: Unknown option --txt"},
      {"export from a directory without tables",
       {"export", "x.zxf", "--data-dir", dir + "/typo"},
       1,
       "diduv: There are no recipe tables in " + dir +
           "/typo/; name the data directory with "
           "--data-dir."},
      {"a file that is not ZXF",
       {"import", files.slash_path() + "notes.zxf", "--data-dir", dir},
       1,
       "diduv: " + files.slash_path() + "notes.zxf is not an ZXF file."},
      {"a missing file",
       {"import", files.slash_path() + "none.zxf", "--data-dir", dir},
       1,
       "diduv: Cannot open " + files.slash_path() + "none.zxf: No such file or directory"},
      {"a file that cannot be created",
       {"export", files.slash_path() + "no/such.zxf", "--data-dir", dir},
       1,
       "diduv: Cannot create " + files.slash_path() + "no/such.zxf: No such file or directory."},
      // The path once, never the name of the file written beside it first.
      {"a BeerXML file that cannot be written",
       {"export", "--beerxml=" + not_written, "--data-dir", dir},
       1,
       "diduv: " + not_written + ": The file cannot be written: No such file or directory"},
      {"methods for a file that holds no figures",
       {"export", "x.zxf", "--ibu-method", "tinseth"},
       2,
       "diduv: The methods of the figures go with export --beerxml"},
      {"methods for an import", {"import", "x.xml", "--ebc"}, 2, "diduv: Unknown option --ebc"},
      {"a colour method the program does not know",
       {"export", "--beerxml", "x.xml", "--color-method=mosher"},
       2,
       "diduv: --color-method takes sum, morey or daniels, not mosher; see diduv --help."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(IsExchangeCommand(c.args) || c.status == 2);
    const Ran run = RunHere(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }

  // A running copy holds the data directory.
  DataDirectoryLock running;
  ASSERT_EQ(running.Acquire(dir), "");
  const Ran locked = RunHere({"import", files.slash_path() + "notes.zxf", "--data-dir", dir});
  EXPECT_EQ(locked.status, 1);
  EXPECT_NE(locked.err.find("already running"), std::string::npos) << locked.err;
}

// The names after "Imported: " in out, whole lines only.
std::vector<std::string> ImportedNames(const std::string& out) {
  std::vector<std::string> names;
  size_t at = 0;
  for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = out.substr(at, end - at);
    if (line.rfind("Imported: ", 0) == 0) names.push_back(line.substr(10));
  }
  return names;
}

// The recipe table of dir opened as the program opens it at start (which recovers what a crash
// left): the name of every record in physical order, and whether its files hold no more than
// their headers say.
std::vector<std::string> StoredNames(const std::string& dir, bool* files_as_headers_say) {
  testing::ResetProgramState();
  InitEngine();
  SetDataDirectory(dir);
  SetCentury(true);
  std::vector<std::string> names;
  EXPECT_TRUE(OpenDatabase().ok);
  Select(kRecipeArea);
  for (int32_t r = 1; r <= RecCount(); ++r) {
    GO(r);
    names.push_back(TrimRight(Recipe().NAM_RCP));
  }
  *files_as_headers_say = testing::TableFilesAsTheirHeadersSay();
  CloseDatabases();
  testing::ResetProgramState();
  return names;
}

bool HaveDbfread() {
  QProcess python;
  python.start("/usr/bin/python3", {"-c", "import dbfread"});
  return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit &&
         python.exitCode() == 0;
}

// The names of the records of a table as python3-dbfread reads them, each record's memo text read
// too; "failed" and what python said when it could not.
std::vector<std::string> DbfreadNames(const std::string& dbf) {
  QProcess python;
  python.start("/usr/bin/python3", {"-c",
                                    "import sys, dbfread\n"
                                    "for r in dbfread.DBF(sys.argv[1], encoding='cp437'):\n"
                                    "    assert r['TXT_RCP'] is not None or r['ID_RCP'] == 0\n"
                                    "    print(r['NAM_RCP'])\n",
                                    QString::fromStdString(dbf)});
  if (!python.waitForFinished(60000) || python.exitCode() != 0) {
    return {"failed", python.readAllStandardError().toStdString()};
  }
  std::vector<std::string> names;
  for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
    names.push_back(line.toStdString());
  }
  names.pop_back();  // after the last line end
  return names;
}

// One real kill -9 of an import half-way: the next start finds every recipe the import had
// reported, the table and its memo file hold no more than their headers say, python3-dbfread
// reads exactly the records our engine reads (no phantom recipe), and the same import run again
// adds the rest.
TEST(ExchangeCommandTest, AnImportKilledHalfWayKeepsWhatItReportedAndTheSameImportFinishesIt) {
  constexpr int kCount = 30000;
  TempDir data;
  TempDir files;
  const std::string in = files.slash_path() + "many.zxf";
  testing::WriteBytes(in, ManyRecipes(kCount));
  const std::string dir = data.slash_path();

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  program.setProcessEnvironment(env);
  program.start(QCoreApplication::applicationDirPath() + "/diduv",
                {"import", QString::fromStdString(in), "--data-dir", data.path()});
  std::string out;
  while (ImportedNames(out).empty() && program.waitForReadyRead(60000)) {
    out += program.readAllStandardOutput().toStdString();
  }
  program.kill();  // SIGKILL: no end path, nothing more written
  ASSERT_TRUE(program.waitForFinished(60000));
  const std::vector<std::string> reported = ImportedNames(out);
  ASSERT_FALSE(reported.empty()) << out;

  bool as_headers_say = false;
  const std::vector<std::string> stored = StoredNames(dir, &as_headers_say);
  EXPECT_TRUE(as_headers_say);
  ASSERT_GE(stored.size(), reported.size() + 1);  // the placeholder first
  for (size_t i = 0; i < reported.size(); ++i) EXPECT_EQ(stored[i + 1], reported[i]);
  std::printf("[ kill -9 ] killed with %zu recipes reported, %zu stored, of %d\n", reported.size(),
              stored.size() - 1, kCount);
  if (HaveDbfread()) {
    EXPECT_TRUE(DbfreadNames(dir + "ZYMSRCP.DBF") == stored) << "python3-dbfread reads others";
  }

  const Ran again = RunHere({"import", in, "--data-dir", dir});
  ASSERT_EQ(again.status, 0) << again.err;
  const int rest = kCount - static_cast<int>(stored.size() - 1);
  EXPECT_NE(again.out.find(ImportSummary(rest, kCount - rest)), std::string::npos)
      << again.out.substr(again.out.size() - std::min<size_t>(again.out.size(), 200));
  EXPECT_EQ(StoredNames(dir, &as_headers_say).size(), static_cast<size_t>(kCount) + 1);
}

// A power cut right after the command returns: everything it reported imported is on disk, and
// the settings file has the categories and methods of the recipes imported.
TEST(ExchangeCommandTest, APowerCutRightAfterTheImportReturnsKeepsEveryRecipeItReported) {
  TempDir data;
  TempDir files;
  const std::string in = files.slash_path() + "swap.zxf";
  testing::WriteBytes(in, kSwap + ManyRecipes(1500));
  const std::string dir = data.slash_path();
  FaultFileSystem cut(DefaultFileSystem());
  InitEngine(&cut);
  const Ran run = RunHere({"import", in, "--data-dir", dir});
  ASSERT_EQ(run.status, 0) << run.err;
  cut.DropUnsyncedData();  // the power gone the moment the command ended
  InitEngine();
  bool as_headers_say = false;
  const std::vector<std::string> stored = StoredNames(dir, &as_headers_say);
  const std::vector<std::string> reported = ImportedNames(run.out);
  ASSERT_EQ(reported.size(), 1502u);
  EXPECT_EQ(std::vector<std::string>(stored.begin() + 1, stored.end()), reported);
  EXPECT_TRUE(as_headers_say);
  const std::string settings = testing::ReadBytes(dir + "ZYMSHST.DAT");
  EXPECT_NE(settings.find("\r\nCStout\r\n"), std::string::npos);
  EXPECT_NE(settings.find("\r\nMAll Grain\r\n"), std::string::npos);
}

// The BeerXML export's bitterness is worked out by the method of the command line and named in
// IBU_METHOD (none for the program's utilization table, which BeerXML has no name for); the
// saved choice is back for the next run.
TEST(ExchangeCommandTest, BeerXmlExportByTheMethodsOfTheCommandLine) {
  testing::FreshProgramState fresh;
  TempDir data;
  TempDir files;
  const std::string in = files.slash_path() + "in.xml";
  testing::WriteBytes(in,
                      "<RECIPE><NAME>Late Pale</NAME><BATCH_SIZE>19</BATCH_SIZE><HOPS>"
                      "<HOP><NAME>Cascade</NAME><ALPHA>5.5</ALPHA><AMOUNT>0.028</AMOUNT>"
                      "<USE>Boil</USE><TIME>5</TIME></HOP></HOPS></RECIPE>");
  const std::string dir = data.path().toStdString();
  ASSERT_EQ(RunHere({"import", in, "--data-dir", dir}).status, 0);
  const auto exported = [&](std::vector<std::string> methods) {
    const std::string out = files.slash_path() + "out.xml";
    std::vector<std::string> args = {"export", "--beerxml", out, "--data-dir", dir};
    args.insert(args.end(), methods.begin(), methods.end());
    const Ran run = RunHere(args);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string xml = testing::ReadBytes(out);
    const size_t from = xml.find("<IBU>");
    return std::pair{xml.substr(from, xml.find("</EST_ABV>") - from),
                     xml.find("<IBU_METHOD>") == std::string::npos
                         ? std::string()
                         : xml.substr(xml.find("<IBU_METHOD>") + 12, 7)};
  };
  const auto [table_figures, table_method] = exported({});
  EXPECT_NE(table_figures.find("<IBU>0</IBU>"), std::string::npos) << table_figures;
  EXPECT_EQ(table_method, "");
  const auto [tinseth_figures, tinseth_method] = exported({"--ibu-method=tinseth", "--ebc"});
  EXPECT_EQ(tinseth_method, "Tinseth");
  EXPECT_EQ(tinseth_figures.find("<IBU>0</IBU>"), std::string::npos) << tinseth_figures;
  EXPECT_EQ(exported({}).second, "");
}

TEST(ExchangeCommandTest, OnlyExportAndImportAreExchangeCommands) {
  EXPECT_TRUE(IsExchangeCommand({"export", "F.ZXF"}));
  EXPECT_TRUE(IsExchangeCommand({"--data-dir", "D", "import", "F.ZXF"}));
  EXPECT_TRUE(IsExchangeCommand({"--data-dir=D", "export", "--text", "F.TXT"}));
  // Here "export" is the value of --data-dir, which leaves no command word.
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
