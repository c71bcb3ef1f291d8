// The start-up benchmark: the window program itself (RunProgram, the body `diduv` runs), started
// offscreen on a data directory, timed from the entry of main to the first moment its event loop
// waits with the main window shown (the About dialog up, as every start shows it), and then the
// recipe selection dialog: Get Recipe run from the idle main window, timed from the command to
// the moment the dialog's own loop first waits. Both dialogs are then dismissed and the main
// window closed, so the program ends by its normal path (settings written, tables committed).
//
//   startup_bench --fill DIR RECIPES LOGS   makes a data directory: the tables, RECIPES - 1
//                                           recipes of bench/recipe_data.h and LOGS - 1 log
//                                           entries (both counts with the placeholder record)
//   startup_bench --data-dir DIR            one start; prints "idle_ms=... launch_idle_ms=...
//                                           dialog_ms=... dialog_lines=..." on standard output
// With DIDUV_BENCH_SHOT=FILE.png the selection dialog is also saved as a picture.
//
// idle_ms counts from the entry of main; launch_idle_ms from DIDUV_BENCH_LAUNCH_NS, the
// steady clock's reading (CLOCK_MONOTONIC, in ns) when the caller started the process, so that
// loading the program and its libraries counts too (-1 without it).
//
// scripts/bench.sh runs the starts, turn about on an empty and a full directory, and takes the
// median of each.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QListView>
#include <QPixmap>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/program_body.h"
#include "bench/recipe_data.h"
#include "database/open_database.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/session.h"
#include "database/tables.h"
#include "recipes/recipe_windows.h"
#include "storage/country.h"
#include "storage/dates.h"
#include "storage/engine.h"
#include "storage/error_state.h"

namespace diduv::bench {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point& StartTime() {
  static Clock::time_point start;
  return start;
}

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The steps of one start, driven from the event loop's waits.
struct Probe {
  enum class Step { kStarting, kChoosing, kDone } step = Step::kStarting;
  double idle_ms = -1;
  double dialog_ms = -1;
  int dialog_lines = -1;
  Clock::time_point command;
};

Probe& TheProbe() {
  static Probe probe;
  return probe;
}

ZivuMainWindow* MainWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* main = dynamic_cast<ZivuMainWindow*>(w); main != nullptr && main->isVisible()) {
      return main;
    }
  }
  return nullptr;
}

QDialog* ModalDialog() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

// Runs each time the event loop is about to wait: the program has nothing left to do.
void OnIdle() {
  Probe& p = TheProbe();
  ZivuMainWindow* main = MainWindowShown();
  QDialog* modal = ModalDialog();
  if (main == nullptr || modal == nullptr) return;
  if (p.step == Probe::Step::kStarting) {
    p.idle_ms = MsSince(StartTime());
    p.step = Probe::Step::kChoosing;
    // Out of the About dialog, then Get Recipe from the main window's own loop.
    modal->reject();
    QTimer::singleShot(0, main, [main] {
      TheProbe().command = Clock::now();
      main->DispatchCommand(kCmGetRecipe);  // Get Recipe, as its menu item and F3 run it
      TheProbe().step = Probe::Step::kDone;
      main->close();
    });
  } else if (p.step == Probe::Step::kChoosing && modal->parent() == main) {
    p.dialog_ms = MsSince(p.command);
    if (auto* list = modal->findChild<QListView*>()) p.dialog_lines = list->model()->rowCount();
    // DIDUV_BENCH_SHOT=FILE.png: a picture of the dialog as it opened, to look at.
    if (const char* shot = std::getenv("DIDUV_BENCH_SHOT")) modal->grab().save(shot);
    modal->reject();
  }
}

void InstallProbe() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) return;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &OnIdle);
}

int Fill(const std::string& dir, int32_t recipes, int32_t logs) {
  DatabaseSession session;  // the state of the program's database side
  InstallSession(&session);
  struct Uninstall {
    ~Uninstall() { InstallSession(nullptr); }
  } uninstall;
  InitEngine();
  SetHaltOnError(false);
  SetCentury(true);
  SetDataDirectory(dir);
  if (!OpenDatabase().ok) {
    std::fprintf(stderr, "cannot open the tables in %s: %s\n", dir.c_str(), ErrorText().c_str());
    return 1;
  }
  SetCommitOnWrite(false);
  SetIndexCommit(false);
  Select(kRecipeArea);
  for (int32_t id = 1; id < recipes; ++id) {
    const RecipeData r = MakeRecipe(id);
    if (!AppendRecipeRecord(id, r, r.lines)) {
      std::fprintf(stderr, "recipe %d not stored: %s\n", id, ErrorText().c_str());
      return 1;
    }
  }
  Select(kLogArea);
  for (int32_t id = 1; id < logs; ++id) {
    ClearRecord();
    LogRecord& log = LogEntry();
    log.ID_LOG = id;
    log.ID_RCP = 1 + (id * 7919) % (recipes - 1);
    log.DTE_ST = DatePlus("01/01/1996", id % 9000);
    log.ST_GRAV = 1.050;
    log.DTE_END = DatePlus("01/01/1996", id % 9000 + 21);
    log.END_GRAV = 1.012;
    log.QTY_HOP_IB = 30.5;
    Append();
    if (ErrorCode() != 0) {
      std::fprintf(stderr, "log entry %d not stored: %s\n", id, ErrorText().c_str());
      return 1;
    }
  }
  CloseAllAreas();
  return ErrorCode() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace diduv::bench

namespace {
void InstallStartupProbe() { diduv::bench::InstallProbe(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(InstallStartupProbe)

int main(int argc, char** argv) {
  using namespace diduv::bench;
  StartTime() = Clock::now();
  if (argc == 5 && std::strcmp(argv[1], "--fill") == 0) {
    return Fill(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  }
  if (argc != 3 || std::strcmp(argv[1], "--data-dir") != 0) {
    std::fprintf(stderr, "usage: %s --fill DIR RECIPES LOGS | --data-dir DIR\n", argv[0]);
    return 2;
  }
  double launch_offset_ms = -1;  // from the launch to the entry of main
  if (const char* launch = std::getenv("DIDUV_BENCH_LAUNCH_NS")) {
    const auto since_epoch = StartTime().time_since_epoch();
    launch_offset_ms =
        std::chrono::duration<double, std::milli>(since_epoch).count() - std::atof(launch) / 1e6;
  }
  const int status = diduv::RunProgram(argc, argv);
  const Probe& p = TheProbe();
  std::printf("idle_ms=%.1f launch_idle_ms=%.1f dialog_ms=%.1f dialog_lines=%d\n", p.idle_ms,
              launch_offset_ms < 0 ? -1.0 : launch_offset_ms + p.idle_ms, p.dialog_ms,
              p.dialog_lines);
  return status != 0 || p.idle_ms < 0 || p.dialog_ms < 0 ? 1 : 0;
}
