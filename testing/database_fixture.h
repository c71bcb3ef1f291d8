// Helpers for the database tests: a fresh data directory per test with the engine, the settings
// and the lists reset, a recorder for the engine's "Program halted." reports, file helpers for
// damaging files, and short ways to add recipes, log entries, hop additions and tastings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/engine.h"
#include "storage/error_state.h"

namespace diduv::testing {

// The recipe and hop tables of the earlier layout (no CDE_TYPE, UOM_RCP, QTY_EFF, UOM_HOP), as
// the upgrade tests write them.
std::vector<FieldDefinition> OldRecipeFields();
std::vector<FieldDefinition> OldHopFields();

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// A data directory of its own, with the engine initialised (POSIX files, default country,
// two-digit years), the settings and lists reset and the engine's reports recorded. Removes the
// directory at the end.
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
  // Copies the shipped seed files into the data directory.
  void CopySeedFiles();

  // Appends a recipe (area 1) with the given ID, name and category; the buffer's other fields
  // blank.
  void AddRecipe(int32_t id, const std::string& name, const std::string& category = "");
  // Appends a log entry (area 2); start is a date text such as "03/14/1994" or "".
  void AddLog(int32_t id, int32_t recipe, const std::string& start);
  // Appends a hop addition (area 3).
  void AddHop(int32_t log, const std::string& name, int32_t boil = 0, double aau = 0);
  // Appends a tasting (area 4).
  void AddTasting(int32_t log, int32_t number, const std::string& date = "");

  // How many records of the area are not marked deleted, and how many are (by GO over all).
  int32_t LiveCount(int area);
  int32_t DeletedCount(int area);

  const std::vector<ErrorReport>& reports() const { return reports_; }
  // The reports as one text, for failure messages.
  std::string ReportTexts() const;

 private:
  std::string dir_;
  std::vector<ErrorReport> reports_;
  ErrorReporter before_;
};

}  // namespace diduv::testing
