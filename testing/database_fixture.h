// The database fixture of the test kit: a fresh data directory per test with all program state
// reset, a recorder for the engine's "Program halted." reports, short ways to add recipes, log
// entries, hop additions and tastings, a snapshot of every table's live records, and the
// write-fault loop that proves an operation leaves the tables as they were before it or as they
// are after it, whichever write fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "storage/engine.h"
#include "storage/error_state.h"
#include "testing/fault_file_system.h"
#include "testing/temp_files.h"

namespace diduv::testing {

// The recipe and hop tables of the earlier layout (no CDE_TYPE, UOM_RCP, QTY_EFF, UOM_HOP), as
// the upgrade tests write them.
std::vector<FieldDefinition> OldRecipeFields();
std::vector<FieldDefinition> OldHopFields();

bool Exists(const std::string& path);

// Every live record of the six open tables, one line each, with the memo texts: what "the
// tables hold the same" means to the fault tests. Moves the record pointers.
std::string DatabaseSnapshot();

// A data directory of its own, with all program state reset (testing/program_state.h: POSIX
// files, country 1, two-digit years, settings and lists empty) and the engine's reports recorded.
// Removes the directory at the end.
class DatabaseTest : public ::testing::Test {
 protected:
  DatabaseTest();
  ~DatabaseTest() override;

  // The data directory with its trailing "/", and a file in it.
  const std::string& dir() const { return dir_; }
  std::string File(const std::string& name) const { return dir_ + name; }

  // OpenDatabase, expecting success and no report.
  void Open();
  // CloseDatabases.
  void Close();
  // The program ended and started again on the data directory: the tables closed and a new
  // database session (no lists, no settings); then the tables opened, the lists made and the
  // settings file read, as at a start.
  void Restart();
  // Copies the shipped seed files into the data directory.
  void CopySeedFiles();

  // Appends a recipe (area 1) with the given ID, name and category; the buffer's other fields
  // blank.
  void AddRecipe(int32_t id, const std::string& name, const std::string& category = "");
  // Appends a recipe (area 1) with its text (lines ended by CR LF) as the TXT_RCP memo.
  void AddRecipeWithText(int32_t id, const std::string& name, const std::string& text);
  // Appends a log entry (area 2); start is a date text such as "03/14/1994" or "".
  void AddLog(int32_t id, int32_t recipe, const std::string& start);
  // Appends a hop addition (area 3).
  void AddHop(int32_t log, const std::string& name, int32_t boil = 0, double aau = 0);
  // Appends a tasting (area 4).
  void AddTasting(int32_t log, int32_t number, const std::string& date = "");

  // How many records of the area are not marked deleted, and how many are (by GO over all).
  int32_t LiveCount(int area);
  int32_t DeletedCount(int area);

  // The write-fault loop over operation, which runs on the open tables (Open has been called,
  // the tables as the test set them up). For n = 1, 2, ...: the data directory is put back as it
  // was, the tables opened through a fault-injecting file system, the n-th write of operation
  // made to fail (and every one after it), the program's end path run (the tables closed), and
  // the tables opened again: they must hold what they held before operation, or what they hold
  // after it ran without a fault, and no table or memo file more than its header says. Stops at the
  // first n that operation does not reach. The program state is reset between the runs; the tables
  // are open again at the end, as operation left them when it ran without a fault.
  void ExpectBeforeOrAfterAtEveryFailedWrite(const std::function<void()>& operation);

  // The power-cut loop over operation, which runs on the open tables as the write-fault loop's
  // does. For n = 1, 2, ...: the data directory is put back as it was (folders made meanwhile
  // removed), the tables opened through a fault-injecting file system, the power cut at the n-th
  // write of operation (torn after five bytes at even n), everything not synced lost, and the
  // program started again: start (when given) as the program's start runs it before the tables
  // are opened, then the tables opened. They must hold what they held before operation, or what
  // they hold after it ran without a cut. Stops at the first n that operation does not reach.
  // The tables are open again at the end, as operation left them when it ran without a cut.
  void ExpectBeforeOrAfterAtEveryPowerCut(const std::function<void()>& operation,
                                          const std::function<void()>& start = nullptr);

  const std::vector<ErrorReport>& reports() const { return reports_; }
  // The reports as one text, for failure messages.
  std::string ReportTexts() const;

 private:
  // The program state reset, the engine on fs (the POSIX one when null), start run when given,
  // then the tables opened: the program's start.
  void OpenFresh(FileSystem* fs, const std::function<void()>& start);
  // The snapshots of the tables before and after operation run without a fault (it must change
  // them); the directory is left as operation made it, the tables closed.
  std::pair<std::string, std::string> SnapshotsAround(const std::function<void()>& operation,
                                                      const std::function<void()>& start);

  std::string dir_;
  std::vector<ErrorReport> reports_;
  ErrorReporter before_;
};

}  // namespace diduv::testing
