// The reset of all program state: every process-wide object the program made is left as a fresh
// process has it, whatever the test before did with it, and each test gets a new database
// session. The test uses each object as the program does, so an object added to the list later
// must be used here too (the test names those it finds unused).
#include "testing/program_state.h"

#include <gtest/gtest.h>

#include <QObject>
#include <string>
#include <vector>

#include "app/program_data.h"
#include "app/termination.h"
#include "base/msgbox.h"
#include "base/process_wide.h"
#include "controls/edit_fields.h"
#include "database/open_database.h"
#include "database/screen_seams.h"
#include "database/session.h"
#include "database/tables.h"
#include "printing/print_job.h"
#include "shell/message_box.h"
#include "shell/seams.h"
#include "shell/status_dialog.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

// Uses every process-wide object of the program the way the program does, and leaves each in
// another state than a fresh process has.
void UseEverything(const std::string& dir, QObject* owner) {
  SetDataDirectory(dir);
  ASSERT_TRUE(OpenDatabase().ok);  // tables open in the engine's work areas
  SetErrorReporter([](const ErrorReport&) {});
  SetHaltOnError(false);
  RaiseError(212, "left behind");
  SetCountryCode(49);
  SetClock(testing::FixedClock(1995, 7, 14, 9, 30));
  SetCentury(true);
  SetStartCentury(1900);
  SetMsgBoxHandler([](const std::string&, const std::string&, MsgStyle) { return MsgAnswer::kNo; });
  ProgramPrintJob().PrinterSetMargins(5, 5, 20);
  SetHaltAction([](int) {});
  SetModalRunner([](QDialog&) { return 0; });
  SetFileChooser([](const FileRequest&) { return QString("left.zxf"); });
  SetBeepHandler([] {});
  { RequiredEdit field; }  // the fields' creation counter moves on
  StatusDialog::SetAllHiddenHook([] {});
  InstallScreenSeams();
  UpgradeStatus().Open("Upgrading", "a status dialog left open");  // shown: the count is 1
  ASSERT_TRUE(InstallTerminationSignals(owner, [] {}));
}

TEST(ProgramStateTest, TheResetLeavesEveryProcessWideObjectAsAFreshProcessHasIt) {
  testing::FreshProgramState fresh;
  TempDir data;
  QObject owner;
  DatabaseSession* used_session = &CurrentSession();
  UseEverything(data.slash_path(), &owner);
  ASSERT_FALSE(HasFatalFailure());

  // Every object made is in use, but for the halting flag, which is set only while "Program
  // halted." is shown (and is made only then).
  for (const ProcessWideEntry* entry : ProcessWideEntries()) {
    if (std::string(entry->name()) != "the halting flag") {
      EXPECT_FALSE(entry->Fresh()) << entry->name() << " is not used here";
    }
  }

  // The walk of the list, the first half of the tests' reset.
  ResetProcessWide();
  for (const ProcessWideEntry* entry : ProcessWideEntries()) {
    EXPECT_TRUE(entry->Fresh()) << entry->name();
  }
  EXPECT_FALSE(AreaInUse(kRecipeArea));
  EXPECT_EQ(Country().code, 1);
  EXPECT_FALSE(StatusDialog::AnyShown());

  testing::ResetProgramState();
  // The session is a new one, as empty as the program's at its start.
  EXPECT_NE(&CurrentSession(), used_session);
  EXPECT_EQ(DataDirectory(), "");
  EXPECT_FALSE(CurrentSession().settings.read());
  EXPECT_TRUE(CurrentSession().category_list.empty());
}

}  // namespace
}  // namespace diduv
