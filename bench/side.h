// One side of the comparison: the same brewer's workloads on the recipe table, done by our table
// engine (engine_side.cpp) or by SQLite (sqlite_side.cpp). Each workload prepares what it needs
// untimed (copying a master table, opening it, marking records deleted) and times only the work
// itself; making up the recipes is never timed. Every workload returns a check value that both
// sides must agree on (a count of records found or walked, or a hash of a list), so a side that
// skipped work or got it wrong shows up as an error instead of a fast time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bench/recipe_data.h"

namespace diduv::bench {

struct Outcome {
  double seconds = 0;  // the timed part
  int64_t check = 0;   // what both sides must agree on
  std::string error;   // empty when the workload ran as meant
};

// The files of a table, for the report.
struct TableFiles {
  uint64_t data = 0;   // DBF, or the SQLite database
  uint64_t memo = 0;   // DBT
  uint64_t index = 0;  // both index files
  uint64_t total() const { return data + memo + index; }
};

class Side {
 public:
  virtual ~Side() = default;
  virtual const char* name() const = 0;

  // Makes the master table of plan.size records in dir (the placeholder and recipes
  // 1 .. size - 1), and beside it in pre_dir the same table without the last kDurableAppends
  // recipes (skipped when pre_dir is empty). Untimed; the error is returned.
  virtual std::string BuildMaster(const Plan& plan, const std::string& dir,
                                  const std::string& pre_dir) = 0;
  virtual TableFiles Files(const std::string& dir) = 0;

  // 1. An empty table (with its placeholder) in dir; then every recipe appended with commits
  //    off (one transaction), then one commit, the table closed. check: records in the table.
  virtual Outcome BulkAppend(const Plan& plan, const std::string& dir) = 0;
  // 2. kDurableAppends single appends, each durable when it returns, into a copy (in dir) of
  //    the table in pre_dir. check: records afterwards.
  virtual Outcome DurableAppends(const Plan& plan, const std::string& pre_dir,
                                 const std::string& dir) = 0;
  // 3. FIND of every plan.find_ids (by ID) or plan.find_prefixes (by name prefix) on the master,
  //    reading the record found. check: keys found.
  virtual Outcome FindById(const Plan& plan, const std::string& master) = 0;
  virtual Outcome FindByName(const Plan& plan, const std::string& master) = 0;
  // 4. Every record in name order. check: records visited.
  virtual Outcome WalkByName(const Plan& plan, const std::string& master) = 0;
  // 5. Every recipe's text searched for kScanWord in any letter case. check: recipes holding it.
  virtual Outcome MemoScan(const Plan& plan, const std::string& master) = 0;
  // 6. Both indexes built from scratch (their files in dir). check: records indexed.
  virtual Outcome BuildIndexes(const Plan& plan, const std::string& master,
                               const std::string& dir) = 0;
  // 7. The plan.replace_ids found by ID and given their RenamedName, in a copy in dir, then one
  //    commit. check: records replaced.
  virtual Outcome ReplaceNames(const Plan& plan, const std::string& master,
                               const std::string& dir) = 0;
  // 8. With plan.delete_ids marked deleted (untimed) in a copy in dir: the table compacted, its
  //    texts and indexes with it. check: records left. *after: the files afterwards.
  virtual Outcome PackDeleted(const Plan& plan, const std::string& master, const std::string& dir,
                              TableFiles* after) = 0;
  // 9. The recipe selection list, by category ('C') or by name ('N'): one line per distinct
  //    line, in byte order. check: a hash of the lines.
  virtual Outcome RecipeList(const Plan& plan, const std::string& master, char order) = 0;
};

// The table layout for a plan: the recipe table as the program has it, whose five-digit IDs hold
// up to 100 000 records; above that the same layout with a seven-digit ID_RCP (the engine-only
// workloads at a million records).
int IdWidthFor(int32_t size);

std::unique_ptr<Side> MakeEngineSide();
std::unique_ptr<Side> MakeSqliteSide();

// FNV-1a over the lines of a list, each followed by a zero byte.
class ListHash {
 public:
  void Add(const std::string& line);
  int64_t value() const { return static_cast<int64_t>(h_); }

 private:
  uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace diduv::bench
