// The same workloads done by SQLite, as a program built on it would do them: one table with the
// recipe table's columns (the recipe text as TEXT, last, so reading the other columns never
// touches it), an index on the ID and one on the name, prepared statements throughout, the
// default rollback journal with synchronous=FULL, bulk work in one transaction and each durable
// append in a transaction of its own. The recipe filter's word search is a LIKE, and the
// selection list is what an ORDER BY gives.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/side.h"

namespace diduv::bench {

namespace {

// Limits how many recipes and texts InsertRange holds in memory at once.
constexpr int32_t kBatch = 2048;
constexpr const char* kFile = "ZYMSRCP.DB";
// The order is a contract: Inserter binds its parameters and ReadRow reads its columns by position
// in this list. Change all three together.
constexpr const char* kColumns =
    "id_rcp, cde_type, nam_rcp, cat_rcp, qty_rcp, uom_rcp, tme_age_wk, txt_method, avg_sg, "
    "avg_fg, qty_eff";

// A recipe row read back, as our record buffer holds one.
struct Row {
  int32_t id = 0;
  std::string type, name, category, unit, method;
  double volume = 0, sg = 0, fg = 0;
  int32_t age = 0, efficiency = 0;
};

// Copies the value, because SQLite's pointer dies at the next step or reset. The text is fetched
// before its byte count, the order SQLite asks for, and NULL becomes an empty string.
std::string Text(sqlite3_stmt* s, int column) {
  const unsigned char* t = sqlite3_column_text(s, column);
  return t == nullptr ? std::string()
                      : std::string(reinterpret_cast<const char*>(t),
                                    static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

void ReadRow(sqlite3_stmt* s, Row* r) {
  // Result columns count from 0, whereas bound parameters count from 1. Reading them all makes the
  // timed finds and walks pay for the full record, not just for locating it.
  r->id = sqlite3_column_int(s, 0);
  r->type = Text(s, 1);
  r->name = Text(s, 2);
  r->category = Text(s, 3);
  r->volume = sqlite3_column_double(s, 4);
  r->unit = Text(s, 5);
  r->age = sqlite3_column_int(s, 6);
  r->method = Text(s, 7);
  r->sg = sqlite3_column_double(s, 8);
  r->fg = sqlite3_column_double(s, 9);
  r->efficiency = sqlite3_column_int(s, 10);
}

// One connection; every failure is kept as the first error.
class Db {
 public:
  explicit Db(const std::string& path) {
    // The CREATE flag makes a new database when the file is missing, so one constructor serves
    // both fresh directories and existing masters.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      Fail("open");
    }
    // The setting belongs to the connection, not the file, so it is given at each opening. After a
    // failed open Exec does nothing.
    Exec("PRAGMA synchronous=FULL");
  }
  // A copy would close the same handle and finalize the same statements a second time.
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() { Close(); }

  void Close() {
    // Statements go first, since sqlite3_close refuses with SQLITE_BUSY while one is left.
    // Finalizing a null pointer does nothing, so failed entries in the list do no harm.
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    statements_.clear();
    // The failure is recorded while the handle is still there to give its message. A second Close
    // finds nothing to do, so workloads can close early to time it or to read its error, and the
    // destructor may still follow.
    if (db_ != nullptr && sqlite3_close(db_) != SQLITE_OK) Fail("close");
    db_ = nullptr;
  }

  void Exec(const char* sql) {
    // After the first error nothing more is sent. A COMMIT following a failed insert is skipped
    // too, and closing the connection rolls the open transaction back.
    if (!ok()) return;
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      // Sets the error directly; the check above has shown that there is none to overwrite.
      error_ = std::string(sql) + ": " + (message != nullptr ? message : "?");
    }
    sqlite3_free(message);
  }

  // A statement owned by the connection, finalized when it closes.
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    // Returns null after a failure here or earlier, so callers that step the statement themselves
    // must test for it.
    if (ok() && sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      Fail(sql.c_str());
      return nullptr;
    }
    statements_.push_back(s);
    return s;
  }

  // Steps a statement that returns no rows, then resets it.
  void Run(sqlite3_stmt* s) {
    if (!ok()) return;
    // A row counts as a failure as well as an error code does. The message is taken before the
    // reset.
    if (sqlite3_step(s) != SQLITE_DONE) Fail(sqlite3_sql(s));
    // Makes the statement ready for new values; the old bindings stay until they are replaced.
    sqlite3_reset(s);
  }

  int64_t Count(const char* sql) {
    sqlite3_stmt* s = Prepare(sql);
    // The result stays -1 if no row comes back, a value no real count can have.
    int64_t n = -1;
    if (s != nullptr && sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
    if (s != nullptr) sqlite3_reset(s);
    return n;
  }

  void Fail(const char* what) {
    // Keeps the first message, since later failures often just follow from it.
    if (error_.empty()) error_ = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "?");
  }
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
  std::string error_;
};

void BindText(sqlite3_stmt* s, int n, const std::string& text) {
  // The length is passed, so the text needs no terminator. SQLITE_TRANSIENT makes SQLite take its
  // own copy, so the caller may change or free the string right away.
  sqlite3_bind_text(s, n, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The insert of one recipe; the text goes in as its memo bytes (lines ending CR LF).
class Inserter {
 public:
  // The statement belongs to the connection, so there is nothing to free here, but an Inserter
  // must not be used once its Db is closed.
  explicit Inserter(Db& db)
      : db_(db),
        insert_(db.Prepare(std::string("INSERT INTO zymsrcp (") + kColumns +
                           ", txt_rcp) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12)")) {}

  void Insert(const RecipeData& r, const std::string& text) {
    // The failed prepare has already left its error in the Db, where the workload picks it up.
    if (insert_ == nullptr) return;
    // All twelve parameters are set for each recipe, so no value of the previous one can stay
    // behind.
    sqlite3_bind_int(insert_, 1, r.id);
    BindText(insert_, 2, r.type);
    BindText(insert_, 3, r.name);
    BindText(insert_, 4, r.category);
    sqlite3_bind_double(insert_, 5, r.volume);
    BindText(insert_, 6, r.unit);
    sqlite3_bind_int(insert_, 7, r.age_weeks);
    BindText(insert_, 8, r.method);
    sqlite3_bind_double(insert_, 9, r.sg);
    sqlite3_bind_double(insert_, 10, r.fg);
    sqlite3_bind_int(insert_, 11, r.efficiency);
    BindText(insert_, 12, text);
    db_.Run(insert_);
  }

 private:
  Db& db_;
  sqlite3_stmt* insert_;
};

void CreateSchema(Db& db) {
  // Plain CREATE TABLE fails if the table exists, so the directory must not already hold a
  // database.
  db.Exec(
      "CREATE TABLE zymsrcp (id_rcp INTEGER, cde_type TEXT, nam_rcp TEXT, cat_rcp TEXT, "
      "qty_rcp REAL, uom_rcp TEXT, tme_age_wk INTEGER, txt_method TEXT, avg_sg REAL, "
      "avg_fg REAL, qty_eff INTEGER, txt_rcp TEXT)");
  // The indexes exist before the rows, so inserts pay for keeping both up to date.
  db.Exec("CREATE INDEX rcpid ON zymsrcp (id_rcp)");
  db.Exec("CREATE INDEX rcpnam ON zymsrcp (nam_rcp)");
  // ID 0 counts as a record: with recipes 1 to size - 1 it brings the table to size rows.
  Inserter(db).Insert(MakeRecipe(0), "");  // the placeholder record
}

// Inserts the recipes first .. last - 1 in one transaction; the seconds spent inserting.
double InsertRange(Db& db, int32_t first, int32_t last) {
  // Sums several short clocks, so that making up the recipes between them stays out of the time.
  double timed = 0;
  Inserter inserter(db);
  std::vector<RecipeData> batch;
  std::vector<std::string> texts;
  Stopwatch begin;
  db.Exec("BEGIN");
  timed += begin.Seconds();
  // From 1 up to 5000 the batches are 1..2048, 2049..4096 and 4097..4999. An error ends the loop
  // at the next batch.
  for (int32_t start = first; start < last && db.ok(); start += kBatch) {
    batch.clear();
    texts.clear();
    for (int32_t id = start; id < std::min(last, start + kBatch); ++id) {
      batch.push_back(MakeRecipe(id));
      texts.push_back(batch.back().Text());
    }
    Stopwatch clock;
    for (size_t i = 0; i < batch.size(); ++i) inserter.Insert(batch[i], texts[i]);
    timed += clock.Seconds();
  }
  Stopwatch commit;
  // Must be timed: with synchronous=FULL this is where the transaction is forced to disk.
  db.Exec("COMMIT");
  timed += commit.Seconds();
  return timed;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // A text shorter than the prefix compares unequal, so it gives false without a length check.
  return text.compare(0, prefix.size(), prefix) == 0;
}

class SqliteSide : public Side {
 public:
  const char* name() const override { return "sqlite"; }

  std::string BuildMaster(const Plan& plan, const std::string& dir,
                          const std::string& pre_dir) override {
    {
      Db db(dir + kFile);
      CreateSchema(db);
      // With 100000 records and a pre_dir this stores recipes 1 to 99799; the second connection
      // below adds 99800 to 99999 after the copy.
      InsertRange(db, 1, pre_dir.empty() ? plan.size : plan.durable_first_id());
      // Closed before the error is read, so that a failed close is reported, and before CopyDir,
      // so that the copied file is complete.
      db.Close();
      if (!db.ok()) return db.error();
    }
    if (pre_dir.empty()) return "";
    CopyDir(dir, pre_dir);
    Db db(dir + kFile);
    InsertRange(db, plan.durable_first_id(), plan.size);
    db.Close();
    return db.error();
  }

  TableFiles Files(const std::string& dir) override {
    TableFiles f;
    // The texts and indexes live inside the one database file, so memo and index stay 0.
    f.data = FileSize(dir + kFile);
    return f;
  }

  Outcome BulkAppend(const Plan& plan, const std::string& dir) override {
    Outcome out;
    Db db(dir + kFile);
    CreateSchema(db);
    out.seconds = InsertRange(db, 1, plan.size);
    // Counting and closing are part of the timed work here; creating the table and its placeholder
    // is not.
    Stopwatch clock;
    out.check = db.Count("SELECT count(*) FROM zymsrcp");
    db.Close();
    out.seconds += clock.Seconds();
    out.error = db.error();
    return out;
  }

  Outcome DurableAppends(const Plan& plan, const std::string& pre_dir,
                         const std::string& dir) override {
    Outcome out;
    CopyDir(pre_dir, dir);
    Db db(dir + kFile);
    // No BEGIN follows, so SQLite commits each insert by itself and it is on disk before the next
    // one starts.
    Inserter inserter(db);
    std::vector<RecipeData> recipes;
    std::vector<std::string> texts;
    // All recipes are made before the clock starts.
    for (int32_t id = plan.durable_first_id(); id < plan.size; ++id) {
      recipes.push_back(MakeRecipe(id));
      texts.push_back(recipes.back().Text());
    }
    Stopwatch clock;
    for (size_t i = 0; i < recipes.size(); ++i) inserter.Insert(recipes[i], texts[i]);
    out.seconds = clock.Seconds();
    out.check = db.Count("SELECT count(*) FROM zymsrcp");
    db.Close();
    out.error = db.error();
    return out;
  }

  Outcome FindById(const Plan& plan, const std::string& master) override {
    Outcome out;
    Db db(master + kFile);
    sqlite3_stmt* find =
        db.Prepare(std::string("SELECT ") + kColumns + " FROM zymsrcp WHERE id_rcp = ?1 LIMIT 1");
    Row row;
    Stopwatch clock;
    for (int32_t id : plan.find_ids) {
      if (find == nullptr) break;
      sqlite3_bind_int(find, 1, id);
      if (sqlite3_step(find) == SQLITE_ROW) {
        ReadRow(find, &row);
        // Compares the ID read back, so a wrong row lowers the check instead of passing as found.
        if (row.id == id) ++out.check;
      }
      // A statement that has returned a row must be reset before it takes new values; otherwise
      // the next bind is refused.
      sqlite3_reset(find);
    }
    out.seconds = clock.Seconds();
    db.Close();
    out.error = db.error();
    return out;
  }

  Outcome FindByName(const Plan& plan, const std::string& master) override {
    Outcome out;
    Db db(master + kFile);
    // The first name in name order that begins with the prefix.
    sqlite3_stmt* find =
        db.Prepare(std::string("SELECT ") + kColumns +
                   " FROM zymsrcp WHERE nam_rcp >= ?1 AND nam_rcp < ?2 ORDER BY nam_rcp LIMIT 1");
    Row row;
    std::string above;
    Stopwatch clock;
    for (const std::string& prefix : plan.find_prefixes) {
      if (find == nullptr) break;
      above = prefix;
      // Raising the last character gives the end of the range: for "Old D" it is "Old E", so names
      // from "Old D" up to but not including "Old E" match. The prefix must not be empty; the
      // plan's have at least 5 characters, all ASCII, so the step cannot overflow.
      above.back() = static_cast<char>(above.back() + 1);
      BindText(find, 1, prefix);
      BindText(find, 2, above);
      if (sqlite3_step(find) == SQLITE_ROW) {
        ReadRow(find, &row);
        if (StartsWith(row.name, prefix)) ++out.check;
      }
      sqlite3_reset(find);
    }
    out.seconds = clock.Seconds();
    db.Close();
    out.error = db.error();
    return out;
  }

  Outcome WalkByName(const Plan&, const std::string& master) override {
    Outcome out;
    Db db(master + kFile);
    sqlite3_stmt* walk =
        db.Prepare(std::string("SELECT ") + kColumns + " FROM zymsrcp ORDER BY nam_rcp");
    Row row;
    std::string previous;
    bool in_order = true;
    Stopwatch clock;
    // Without a WHERE the placeholder is visited too and counts in the check.
    while (walk != nullptr && sqlite3_step(walk) == SQLITE_ROW) {
      ReadRow(walk, &row);
      // The order is judged on the first 25 characters only, and equal keys are allowed. The
      // comparison is inside the timed loop.
      const std::string key = row.name.substr(0, 25);
      if (key < previous) in_order = false;
      previous = key;
      ++out.check;
    }
    out.seconds = clock.Seconds();
    db.Close();
    out.error = db.error();
    if (out.error.empty() && !in_order) out.error = "the walk left name order";
    return out;
  }

  Outcome MemoScan(const Plan&, const std::string& master) override {
    Outcome out;
    Db db(master + kFile);
    // LIKE ignores the case of ASCII letters, as the recipe filter does.
    sqlite3_stmt* scan = db.Prepare(
        std::string("SELECT count(*) FROM zymsrcp WHERE txt_rcp LIKE '%") + kScanWord + "%'");
    Stopwatch clock;
    // A pattern that begins with % cannot use an index, so this single step reads the text of
    // every record.
    if (scan != nullptr && sqlite3_step(scan) == SQLITE_ROW)
      out.check = sqlite3_column_int64(scan, 0);
    out.seconds = clock.Seconds();
    db.Close();
    out.error = db.error();
    return out;
  }

  Outcome BuildIndexes(const Plan&, const std::string& master, const std::string& dir) override {
    Outcome out;
    CopyDir(master, dir);
    Db db(dir + kFile);
    // Dropping the copied indexes is preparation and stays untimed; the master keeps its own.
    db.Exec("DROP INDEX rcpid");
    db.Exec("DROP INDEX rcpnam");
    Stopwatch clock;
    db.Exec("BEGIN");
    db.Exec("CREATE INDEX rcpid ON zymsrcp (id_rcp)");
    db.Exec("CREATE INDEX rcpnam ON zymsrcp (nam_rcp)");
    db.Exec("COMMIT");
    out.seconds = clock.Seconds();
    // Neither index has a WHERE clause, so each holds one entry per row and the row count is the
    // number of records indexed.
    out.check = db.Count("SELECT count(*) FROM zymsrcp");
    db.Close();
    out.error = db.error();
    return out;
  }

  Outcome ReplaceNames(const Plan& plan, const std::string& master,
                       const std::string& dir) override {
    Outcome out;
    CopyDir(master, dir);
    std::vector<std::string> names;
    // The new names are made up before the clock starts, in the order of replace_ids, so position
    // i pairs a name with its ID below.
    for (int32_t id : plan.replace_ids) names.push_back(RenamedName(id));
    Db db(dir + kFile);
    sqlite3_stmt* update = db.Prepare("UPDATE zymsrcp SET nam_rcp = ?1 WHERE id_rcp = ?2");
    Stopwatch clock;
    db.Exec("BEGIN");
    for (size_t i = 0; i < names.size() && db.ok(); ++i) {
      BindText(update, 1, names[i]);
      sqlite3_bind_int(update, 2, plan.replace_ids[i]);
      db.Run(update);
      ++out.check;
    }
    db.Exec("COMMIT");
    // Closed before the clock is read, so the time covers the updates, the commit and the close.
    db.Close();
    out.seconds = clock.Seconds();
    out.error = db.error();
    return out;
  }

  Outcome PackDeleted(const Plan& plan, const std::string& master, const std::string& dir,
                      TableFiles* after) override {
    Outcome out;
    CopyDir(master, dir);
    {
      Db db(dir + kFile);
      sqlite3_stmt* erase = db.Prepare("DELETE FROM zymsrcp WHERE id_rcp = ?1");
      db.Exec("BEGIN");
      for (int32_t id : plan.delete_ids) {
        if (!db.ok()) break;
        sqlite3_bind_int(erase, 1, id);
        db.Run(erase);
      }
      db.Exec("COMMIT");
      // Commits and closes first, so the deletions are complete before a fresh connection starts
      // the timed part.
      db.Close();
      if (!db.ok()) {
        // On this path the caller's TableFiles is left as it was.
        out.error = db.error();
        return out;
      }
    }
    Db db(dir + kFile);
    Stopwatch clock;
    // Rewrites the whole file without the freed pages. SQLite refuses VACUUM inside a transaction,
    // so there is no BEGIN around it.
    db.Exec("VACUUM");
    out.seconds = clock.Seconds();
    out.check = db.Count("SELECT count(*) FROM zymsrcp");
    // A second clock leaves the count out of the time but includes the close. The file sizes are
    // taken after that.
    Stopwatch closing;
    db.Close();
    out.seconds += closing.Seconds();
    out.error = db.error();
    *after = Files(dir);
    return out;
  }

  Outcome RecipeList(const Plan&, const std::string& master, char order) override {
    Outcome out;
    Db db(master + kFile);
    sqlite3_stmt* list =
        db.Prepare(order == 'C' ? "SELECT cat_rcp, nam_rcp FROM zymsrcp WHERE id_rcp <> 0 "
                                  "ORDER BY cat_rcp, nam_rcp"
                                : "SELECT nam_rcp FROM zymsrcp WHERE id_rcp <> 0 ORDER BY nam_rcp");
    std::vector<std::string> lines;
    std::string line;
    Stopwatch clock;
    while (list != nullptr && sqlite3_step(list) == SQLITE_ROW) {
      if (order == 'C') {
        line = Text(list, 0);
        // Pads the category so that the TAB is always the 26th character: "Porter" gets 19 blanks.
        line.resize(25, ' ');
        line += '\t';
        line += Text(list, 1);
      } else {
        line = Text(list, 0);
      }
      // 25 characters, the TAB and a name of 50 make exactly 76, so names within their limit are
      // kept whole.
      if (line.size() > 76) line.resize(76);
      // The rows come sorted, so equal lines are neighbours and comparing with the last one kept
      // is enough.
      if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
    out.seconds = clock.Seconds();
    db.Close();
    out.error = db.error();
    // Hashed after the clock has stopped; order counts, so the same lines in another order would
    // give a different check.
    ListHash hash;
    for (const std::string& l : lines) hash.Add(l);
    out.check = hash.value();
    return out;
  }
};

}  // namespace

// The object holds no state: each workload opens its own connection on the directory it is given,
// so a Side can be reused for further workloads.
std::unique_ptr<Side> MakeSqliteSide() { return std::make_unique<SqliteSide>(); }

}  // namespace diduv::bench
