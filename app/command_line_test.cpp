// The command line read before any application object: what each form asks for, the options of
// Qt's application object left aside, and a subcommand's own arguments passed on untouched.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

namespace diduv {
namespace {

int RunNothing(const SubcommandRun&) { return 0; }

const Subcommand kTestCommands[] = {
    {"export", "FILE", "Write every recipe to FILE.", &RunNothing},
    {"print", "", "Print the recipes.", &RunNothing},
};

TEST(CommandLineTest, WhatEachCommandLineAsksFor) {
  using R = CommandLineRequest;
  struct Case {
    QStringList arguments;
    R::Kind kind;
    QString data_dir;
    const char* command;  // the subcommand's name, or ""
    QStringList command_arguments;
    const char* mistake;  // a part of the mistake's text, or ""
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.arguments.join(' ')));
    const R request = ReadCommandLine(c.arguments, kTestCommands);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.data_dir, c.data_dir);
    EXPECT_EQ(request.command == nullptr ? "" : request.command->name, std::string(c.command));
    EXPECT_EQ(request.command_arguments, c.command_arguments);
    EXPECT_TRUE(request.mistake.contains(QLatin1String(c.mistake))) << qPrintable(request.mistake);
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
  QString data_dir;
  EXPECT_EQ(RunCommandLine(int(argv.size()), argv.data(), &data_dir, commands), 7);
  EXPECT_EQ(last_run.arguments, (QStringList{"--all", "a.zxf"}));
  EXPECT_EQ(last_run.data_directory, "/srv/brew/");
  EXPECT_EQ(last_run.program_directory, QCoreApplication::applicationDirPath());
  EXPECT_EQ(last_run.argc, 6);
  // Without a subcommand the program goes on to its windows with --data-dir's value.
  EXPECT_EQ(RunCommandLine(3, argv.data(), &data_dir, commands), std::nullopt);
  EXPECT_EQ(data_dir, "/srv/brew");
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

}  // namespace
}  // namespace diduv
