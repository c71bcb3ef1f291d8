// Interoperability: a table the engine writes reads back the same in another dBase reader
// (python3-dbfread, run as a separate program on the file just written). Tables written by another
// program are read in engine_test.cpp from the fixtures of testdata/.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "storage/country.h"
#include "storage/engine.h"
#include "testing/temp_files.h"

// Checks written tables from the outside: the test fills a table through the engine, then has a
// Python script dump it and compares the dump with one expected JSON string. The script runs as a
// child process whose standard output comes back through a pipe, so both its exit status and its
// text are checked. The same helper first probes whether the reader can be imported, and the test
// is skipped when it can't.
extern char** environ;

namespace diduv {
namespace {

using diduv::testing::TempDirectory;

constexpr const char* kPython = "/usr/bin/python3";

// Runs a program with an argument list (no shell) and returns what it printed; *status gets its
// exit status, -1 when it could not be started.
std::string RunProgram(const std::vector<std::string>& argv, int* status) {
  int pipe_fds[2];
  *status = -1;
  if (::pipe(pipe_fds) != 0) return "";
  // In the child, standard output becomes the pipe's write end and the read end is closed.
  // Standard error is not redirected, so a Python traceback does not appear in the returned text.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  // The pointers borrow the strings of argv, which outlive the call. The list must end in a null
  // pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] has to be a path to the program. It returns 0 on
  // success and an error number otherwise.
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  std::string out;
  if (spawned == 0) {
    // Output is drained before waitpid, since a child that fills the pipe would block while the
    // parent waited for it. End of file arrives only because the parent has closed its own write
    // end.
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  ::close(pipe_fds[0]);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool HaveDbfread() {
  // Without an executable interpreter no process is started; otherwise a failed import shows as a
  // nonzero exit status.
  if (::access(kPython, X_OK) != 0) return false;
  int status = -1;
  RunProgram({kPython, "-c", "import dbfread"}, &status);
  return status == 0;
}

// Every field type, for the cellar of finished batches.
struct CellarRecord : RecordBuffer {
  Text<12> NAM;
  DateText DTE;
  double SG = 0;     // N 6.3
  int32_t BTL = 0;   // N 4.0
  double PRICE = 0;  // F 7.2
  bool OK = false;
  MemoBlock TXT = 0;
  // Members are listed in the order of the columns given to CreateDbf.
  std::vector<MemberRef> Members() override {
    return {Member(NAM),   Member(DTE), Member(SG),     Member(BTL),
            Member(PRICE), Member(OK),  MemoMember(TXT)};
  }
};

TEST(InteropTest, DbfreadReadsWhatWeWrite) {
  if (!HaveDbfread()) GTEST_SKIP() << "python3-dbfread is not installed";
  TempDirectory dir;
  InitEngine();
  SetHaltOnError(false);
  SetCountryCode(1);
  SetCentury(true);
  CreateDbf(dir / "CELLAR", {{"NAM", 'C', 12, 0},
                             {"DTE", 'D', 8, 0},
                             {"SG", 'N', 6, 3},
                             {"BTL", 'N', 4, 0},
                             {"PRICE", 'F', 7, 2},
                             {"OK", 'L', 1, 0},
                             {"TXT", 'M', 10, 0}});
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  CellarRecord rec;
  USE(dir / "CELLAR", &rec, rec.size());
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  auto add = [&](const char* name, const char* date, double sg, int32_t bottles, double price,
                 bool ok, bool deleted) {
    ClearRecord();
    rec.NAM = name;
    rec.DTE = date;
    rec.SG = sg;
    rec.BTL = bottles;
    rec.PRICE = price;
    rec.OK = ok;
    rec.deleted = deleted;
    Append();
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  };
  add("Pale Ale", "05/17/2003", 1.048, 24, 3.5, true, false);
  add("M\x81nchner", "", 99.999, -999, -0.25, false, true);  // code page 437 u-umlaut
  // Values at and past the column widths: the name is cut to 12 characters, "Russian Impe";
  // 123.456 needs 7 places in a width of 6 and 12345 needs 5 in 4, so both read back as null;
  // 1234.567 rounds to 1234.57, which just fills 7.
  add("Russian Imperial Stout", "02/29/2000", 123.456, 12345, 1234.567, false, false);
  // A record appended with no field set reads back with zero numbers, an empty name and a null
  // date.
  ClearRecord();
  Append();
  USE("");
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();

  int status = -1;
  const std::string json = RunProgram(
      {kPython, std::string(DIDUV_TESTDATA) + "/dump_dbf.py", dir / "CELLAR.DBF"}, &status);
  ASSERT_EQ(status, 0) << json;
  EXPECT_EQ(json,
            "{\"deleted\":[{\"BTL\":-999,\"DTE\":null,\"NAM\":\"M\\u00fcnchner\",\"OK\":false,"
            "\"PRICE\":-0.25,\"SG\":99.999,\"TXT\":null}],"
            "\"fields\":[[\"NAM\",\"C\",12,0],[\"DTE\",\"D\",8,0],[\"SG\",\"N\",6,3],"
            "[\"BTL\",\"N\",4,0],[\"PRICE\",\"F\",7,2],[\"OK\",\"L\",1,0],[\"TXT\",\"M\",10,0]],"
            "\"live\":[{\"BTL\":24,\"DTE\":\"2003-05-17\",\"NAM\":\"Pale Ale\",\"OK\":true,"
            "\"PRICE\":3.5,\"SG\":1.048,\"TXT\":null},"
            "{\"BTL\":null,\"DTE\":\"2000-02-29\",\"NAM\":\"Russian Impe\",\"OK\":false,"
            "\"PRICE\":1234.57,\"SG\":null,\"TXT\":null},"
            "{\"BTL\":0,\"DTE\":null,\"NAM\":\"\",\"OK\":false,\"PRICE\":0.0,\"SG\":0.0,"
            "\"TXT\":null}]}");
  InitEngine();
}

}  // namespace
}  // namespace diduv
