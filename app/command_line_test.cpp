// The command line read before any application object: what each form asks for, the options of
// Qt's application object left aside, a subcommand's own arguments passed on untouched, a file
// handed to the program, and the one-line form of every message.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <sstream>
#include <string>
#include <vector>

#include "testing/shell_kit.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

int RunNothing(const SubcommandRun&) { return 0; }

const Subcommand kTestCommands[] = {
    {"export", "FILE", "Write every recipe to FILE.", &RunNothing},
    {"print", "", "Print the recipes.", &RunNothing},
};

TEST(CommandLineTest, WhatEachCommandLineAsksFor) {
  using R = CommandLineRequest;
  TempDir dir;
  const QString recipes = dir.path() + "/pale.beerxml";
  testing::WriteBytes(recipes.toStdString(), "<RECIPES/>");
  struct Case {
    QStringList arguments;
    R::Kind kind;
    QString data_dir;
    const char* command;  // the subcommand's name, or ""
    QStringList command_arguments;
    const char* mistake;  // a part of the mistake's text, or ""
    QString open_file = "";
  };
  const std::vector<Case> cases = {
      {{}, R::kWindows, "", "", {}, ""},
      {{"--data-dir", "/d"}, R::kWindows, "/d", "", {}, ""},
      {{"--data-dir=/d"}, R::kWindows, "/d", "", {}, ""},
      // Qt's own options stay for the application object, with their values.
      {{"-style", "fusion", "--data-dir", "/d", "-reverse"}, R::kWindows, "/d", "", {}, ""},
      {{"-platform=offscreen"}, R::kWindows, "", "", {}, ""},
      {{"--help"}, R::kHelp, "", "", {}, ""},
      {{"-?", "export"}, R::kHelp, "", "", {}, ""},
      {{"--version"}, R::kVersion, "", "", {}, ""},
      // After the subcommand's name everything is its own, options and "-style" too.
      {{"export", "--zxf", "-style", "b.zxf"},
       R::kSubcommand,
       "",
       "export",
       {"--zxf", "-style", "b.zxf"},
       ""},
      {{"--data-dir", "/d", "-platform", "offscreen", "print"},
       R::kSubcommand,
       "/d",
       "print",
       {},
       ""},
      {{"--help-me"}, R::kMistake, "", "", {}, "help-me"},
      {{"import", "a.zxf"}, R::kMistake, "", "", {}, "Unknown command 'import'"},
      {{"--data-dir"}, R::kMistake, "", "", {}, "data-dir"},
      {{"--data-dir="}, R::kMistake, "", "", {}, "needs a directory"},
      // A file handed to the program (a double-click): the windows, which import it.
      {{recipes}, R::kWindows, "", "", {}, "", recipes},
      {{"--data-dir=/d", recipes}, R::kWindows, "/d", "", {}, "", recipes},
      {{recipes, "b.zxf"}, R::kMistake, "", "", {}, "Only one file can be opened: b.zxf"},
      {{dir.path() + "/none.zxf"}, R::kFailure, "", "", {}, "No such file or directory"},
      {{"pale.xml"}, R::kFailure, "", "", {}, "Cannot open pale.xml: No such file"},
      {{dir.path()}, R::kFailure, "", "", {}, "it is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.arguments.join(' ')));
    const R request = ReadCommandLine(c.arguments, kTestCommands);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.data_dir, c.data_dir);
    EXPECT_EQ(request.command == nullptr ? "" : request.command->name, std::string(c.command));
    EXPECT_EQ(request.command_arguments, c.command_arguments);
    EXPECT_TRUE(request.mistake.contains(QLatin1String(c.mistake))) << qPrintable(request.mistake);
    EXPECT_EQ(request.open_file, c.open_file);
  }
  // A relative file name is opened from where the program was started.
  const QString before = QDir::currentPath();
  QDir::setCurrent(dir.path());
  EXPECT_EQ(ReadCommandLine({"pale.beerxml"}, kTestCommands).open_file, recipes);
  QDir::setCurrent(before);
}

TEST(CommandLineTest, EveryMessageIsOneLineWithTheProgramsName) {
  struct Case {
    bool usage;
    const char* what;
    const char* want;
    int status;
  };
  const Case cases[] = {
      {true, "Unknown command 'brew'.", "diduv: Unknown command 'brew'; see diduv --help.\n", 2},
      {true, "Name the report to print", "diduv: Name the report to print; see diduv --help.\n", 2},
      {false, "Cannot write /x/y.pdf: No such file or directory.",
       "diduv: Cannot write /x/y.pdf: No such file or directory.\n", 1},
      // A message box's lines, or the engine's caption and message, on one line.
      {false, "Program halted.\r\nDisk write error  \n\n  code 101",
       "diduv: Program halted. Disk write error code 101\n", 1},
      // A name a file brought, with an escape sequence of the terminal's and a NUL in it.
      {false, "The recipe \x1b]0;pwned\x07X\x7f could not be stored.",
       "diduv: The recipe ?]0;pwned?X? could not be stored.\n", 1},
      // A failure the engine's report has told already: no empty line after it.
      {false, " \r\n", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream err;
    EXPECT_EQ(c.usage ? TellUsageMistake(err, c.what) : TellFailure(err, c.what), c.status);
    EXPECT_EQ(err.str(), c.want);
  }
}

// What a command prints of a name: its letters, never a control character the terminal acts on.
TEST(CommandLineTest, TerminalTextShowsControlCharactersAsQuestionMarks) {
  const std::pair<std::string, std::string> cases[] = {
      {"Pale Ale", "Pale Ale"},
      {"M\xc3\xa4rzen\tBock\n", "M\xc3\xa4rzen\tBock\n"},  // UTF-8, TAB and line end kept
      {"Evil\x1b[31mRed", "Evil?[31mRed"},
      {std::string("\0\0", 2), "??"},
      {"\r\x07\x7f\x1f ", "???? "},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(TerminalText(text), shown);
}

TEST(CommandLineTest, IdsAreWholeNumbersFromOneToTheLargestId) {
  struct Case {
    const char* text;
    std::optional<int32_t> want;
  };
  for (const Case& c :
       {Case{"1", 1}, Case{"00042", 42}, Case{"99999", 99999}, Case{"100000", std::nullopt},
        Case{"0", std::nullopt}, Case{"-3", std::nullopt}, Case{"4a", std::nullopt},
        Case{"", std::nullopt}, Case{" 7", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IdArgument(c.text), c.want);
  }
}

SubcommandRun last_run;
int RecordRun(const SubcommandRun& run) {
  last_run = run;
  return 7;
}

TEST(CommandLineTest, ASubcommandRunsWithItsArgumentsAndTheDataDirectory) {
  const Subcommand commands[] = {{"export", "FILE", "Write every recipe to FILE.", &RecordRun}};
  std::vector<std::string> words = {"diduv", "--data-dir", "/srv/brew", "export", "--all", "a.zxf"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  WindowStart start;
  EXPECT_EQ(RunCommandLine(int(argv.size()), argv.data(), &start, commands), 7);
  EXPECT_EQ(last_run.arguments, (QStringList{"--all", "a.zxf"}));
  EXPECT_EQ(last_run.data_directory, "/srv/brew/");
  EXPECT_EQ(last_run.program_directory, QCoreApplication::applicationDirPath());
  EXPECT_EQ(last_run.argc, 6);
  // Without a subcommand the program goes on to its windows with --data-dir's value.
  EXPECT_EQ(RunCommandLine(3, argv.data(), &start, commands), std::nullopt);
  EXPECT_EQ(start.data_dir, "/srv/brew");
  EXPECT_EQ(start.open_file, "");
}

TEST(CommandLineTest, TheHelpListsTheSubcommands) {
  const std::string with = CommandLineHelp(kTestCommands);
  EXPECT_NE(with.find("  export FILE\n      Write every recipe to FILE.\n"), std::string::npos)
      << with;
  EXPECT_NE(with.find("  print\n      Print the recipes.\n"), std::string::npos) << with;
  const std::string without = CommandLineHelp({});
  EXPECT_EQ(without.find("Commands:"), std::string::npos);
  EXPECT_NE(without.find("--data-dir DIR"), std::string::npos);
}

// The manual page names every subcommand of the program's table in a section of its own, every
// option their synopses and the help name, and the exit statuses.
TEST(CommandLineTest, TheManualPageDescribesEveryCommandAndOption) {
  const std::string page = testing::ReadBytes(DIDUV_SOURCE_DIR "/packaging/diduv.1");
  ASSERT_FALSE(page.empty());
  // In the page's roff, "-" is written "\-".
  const auto roff = [](std::string text) {
    std::string escaped;
    for (char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
  };
  std::string options = CommandLineHelp(Subcommands());
  for (const Subcommand& command : Subcommands()) {
    SCOPED_TRACE(command.name);
    EXPECT_NE(page.find("\n.SS \"diduv " + std::string(command.name) + " "), std::string::npos);
  }
  for (size_t at = options.find("--"); at != std::string::npos; at = options.find("--", at + 2)) {
    const size_t end = options.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", at + 2);
    const std::string option = options.substr(at, end - at);
    SCOPED_TRACE(option);
    EXPECT_NE(page.find(roff(option)), std::string::npos);
  }
  for (const char* status : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n"}) {
    EXPECT_NE(page.find(status), std::string::npos) << status;
  }
  EXPECT_NE(page.find("DIDUV_NOW"), std::string::npos);
}

}  // namespace
}  // namespace diduv
