// The log window and its dialogs on real tables with a fake frame: the bitterness of the
// calculator's rows, the alpha acid self-fill, Open Log's three ways, the window's alcohol text,
// its save and delete rules and its commands, and one drive of the real form from a saved recipe
// through the calculator to the stored entry opened again.
#include "log/log_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <cstdio>
#include <filesystem>

#include "base/msgbox.h"
#include "brewing/units.h"
#include "controls/edit_fields.h"
#include "database/lists.h"
#include "database/preferences.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/session.h"
#include "database/settings.h"
#include "log/ibu_calculator.h"
#include "log/ibu_preferences.h"
#include "log/log_selection.h"
#include "log/log_test_util.h"
#include "log/log_windows.h"
#include "log/preferences_dialog.h"
#include "shell/command_ids.h"
#include "storage/dates.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/shell_kit.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

// Only the first row is filled and the others stay default-constructed, so the calculated figure
// is the share of this one addition.
HopRows OneRow(const char* quantity, const char* unit, const char* name, const char* alpha,
               const char* minutes) {
  HopRows rows;
  rows[0] = HopRow{quantity, unit, name, alpha, minutes};
  return rows;
}

// The cases lean on numbers that cancel: 5.0 % alpha in 5 gallons leaves utilization x ounces x
// 74.9. Eleven minutes thus give 0.02 x 74.9 = 1.498, shown as "1.5", and 10 oz for 25 minutes
// give 0.11 x 749 = 82.39. The 10 oz rows make the step from 0.08 to 0.11 plain to see.
TEST(IbuCalculationTest, RowsAddUpByTimeAmountVolumeAndGravity) {
  const double five = 5.0;
  // 1 oz of 5 % hops in 5 gallons at 1.050: 0.20 x 5 x 74.9 / 5 = 14.98 for 60 minutes.
  struct Case {
    const char* name;
    HopRows rows;
    double volume;
    // The gravity is passed as text, so an empty field can be a case of its own.
    const char* gravity;
    // Boil volume and its unit. With 3 gallons the 1.050 wort of a 5 gallon batch is boiled at 1 +
    // 0.050 x 5 / 3 = 1.0833. The part above 1.050 divides the result by 1 + 0.0333 / 0.2 = 1.167,
    // so 14.98 becomes 12.84. An empty gravity gives 1.070 in the kettle, a divisor of 1.1 and
    // 13.6.
    IbuPreferences preferences;
    // The text is padded to five characters with one decimal, so the leading blanks are part of
    // the expectation.
    const char* want;
  } const kCases[] = {
      {"10 minutes add nothing", OneRow("1", "oz", "A", "5.0", "10"), five, "1.050", {}, "  0.0"},
      {"11 minutes use 0.02", OneRow("1", "oz", "A", "5.0", "11"), five, "1.050", {}, "  1.5"},
      {"24 minutes use 0.08", OneRow("10", "oz", "A", "5.0", "24"), five, "1.050", {}, " 59.9"},
      {"25 minutes use 0.11", OneRow("10", "oz", "A", "5.0", "25"), five, "1.050", {}, " 82.4"},
      {"28.35 g are 28.35 x 0.0353 oz",
       OneRow("28.35", "g", "A", "5.0", "60"),
       five,
       "1.050",
       {},
       " 15.0"},
      {"20 liters are 5.284 gallons",
       OneRow("1", "oz", "A", "5.0", "60"),
       BatchVolume({true, 20, "liters", 0}),
       "1.040",
       {},
       " 14.2"},
      {"5 imp gal are 6.0045 gallons",
       OneRow("1", "oz", "A", "5.0", "60"),
       BatchVolume({true, 5, "imp gal", 0}),
       "1.040",
       {},
       " 12.5"},
      {"recipe gone: 5 gallons",
       OneRow("1", "oz", "A", "5.0", "60"),
       BatchVolume({}),
       "1.040",
       {},
       " 15.0"},
      {"boil volume 3 gallons concentrates the wort",
       OneRow("1", "oz", "A", "5.0", "60"),
       five,
       "1.050",
       {3, 'g'},
       " 12.8"},
      {"empty gravity counts as 1.042",
       OneRow("1", "oz", "A", "5.0", "60"),
       five,
       "",
       {3, 'g'},
       " 13.6"},
      {"boil volume 0: the whole batch is boiled",
       OneRow("1", "oz", "A", "5.0", "60"),
       five,
       "1.050",
       {0, 'g'},
       " 15.0"},
      {"alpha 0 adds nothing", OneRow("1", "oz", "A", "0", "60"), five, "1.050", {}, "  0.0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The list of known hops is empty here because only the figure is compared; which names are
    // new has its own test.
    EXPECT_EQ(CalculateIbu(c.rows, c.volume, c.gravity, c.preferences, IbuMethod::kTable,
                           SortedTextList())
                  .ibu_text,
              c.want);
  }
  // The factor is checked directly because one decimal of bitterness cannot tell 0.2642 from a
  // slightly different one: 20 liters at 0.26417 would also show 14.2.
  EXPECT_DOUBLE_EQ(BatchVolume({true, 20, "liters", 0}), 20 * 0.2642);
}

// A name is offered when its row has both a quantity and an alpha acid and the list does not know
// it yet. The boiling time plays no part in this.
TEST(IbuCalculationTest, OnlyCountedRowsOfferTheirNamesToTheHopList) {
  SortedTextList known;
  known.Add("Cascade");
  HopRows rows;
  rows[0] = HopRow{"1", "oz", "Cascade", "5.0", "60"};  // known
  rows[1] = HopRow{"1", "oz", "Saaz", "0", "60"};       // alpha 0: not counted
  rows[2] = HopRow{"0", "oz", "Fuggle", "4.0", "60"};   // quantity 0: not counted
  rows[3] = HopRow{"1", "g", "Hallertau", "4.0", "5"};  // counted, though 5 minutes add 0
  // This row repeats the name of the row before, so the single "Hallertau" expected below also
  // shows that a new name is reported once.
  rows[4] = HopRow{"1", "g", "Hallertau", "4.0", "60"};
  EXPECT_EQ(CalculateIbu(rows, 5, "1.050", {}, IbuMethod::kTable, known).new_names,
            std::vector<std::string>{"Hallertau"});
}

// The rows take the form a recipe's hops have in a new entry. The Fuggle row with quantity 0 adds
// nothing to the sum and does not stop the other two from being added.
TEST(IbuCalculationTest, PrefilledRowsCountEvenWithoutAmount) {
  HopRows rows;
  rows[0] = HopRow{"1.00", "oz", "Cascade", "5.0", "60"};
  rows[1] = HopRow{"28.35", "g", "Saaz", "5.0", "60"};
  rows[2] = HopRow{"0", "oz", "Fuggle", "4.0", "60"};
  // The first row gives 14.98 and the second 14.98 x 28.35 x 0.0353 = 14.99, together 29.97.
  EXPECT_EQ(PrefilledIbu(rows, 5, 1.050, {}, IbuMethod::kTable), " 30.0");
  // The volume alone would give 29.97 x 5 / 5.284 = 28.36. The lower 28.0 comes from the gravity
  // correction: with a boil volume of 5 gallons the kettle holds 1 + 0.050 x 5.284 / 5 = 1.0528,
  // and 28.36 / 1.0142 = 27.96. The 20 liter case of the first test uses 1.040, which stays below
  // 1.050 and so is not corrected.
  EXPECT_EQ(PrefilledIbu(rows, 20 * kLitersToUsGal, 1.050, {}, IbuMethod::kTable), " 28.0");
  // Rows without any hops give a formatted zero, not an empty text.
  EXPECT_EQ(PrefilledIbu(HopRows(), 5, 1.050, {}, IbuMethod::kTable), "  0.0");
}

TEST_F(LogWindowTest, OpenLogListsAddsOrTellsThatThereIsNothing) {
  // The recipe is saved before the first block, so the message there depends on missing log
  // entries and not on missing recipes.
  const int32_t recipe = SaveRecipe();
  {
    SCOPED_TRACE("no entries at all, no recipe");
    OpenLog(shell, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "No Log entries exist.");
    EXPECT_EQ(boxes.shown[0].caption, "Open Log");
    // The message replaces the window: nothing is asked of the frame.
    EXPECT_TRUE(shell.child_requests.empty());
  }
  {
    SCOPED_TRACE("a recipe without entries opens a new one at once");
    OpenLog(shell, recipe);
    // The request carries the recipe and no entry number, which is how a new entry is told from a
    // stored one; compare the request with 7 below.
    EXPECT_EQ(shell.child_requests, (std::vector<ChildRequest>{{kLogWindowKind, recipe}}));
    EXPECT_TRUE(dialogs.seen.empty());
  }
  // The entry gets a fixed number so that the Edit case can name it in the request it expects.
  AddLog(7, recipe, "03/14/1994");
  struct Case {
    const char* name;
    // The number given to OpenLog: 0 lists the entries of all recipes, and Add is disabled because
    // a new entry needs a recipe to belong to.
    int32_t recipe;
    const char* press;  // the button the brewer presses
    bool add_enabled;
    ChildRequest want;
  } const kCases[] = {
      {"all entries: Add disabled, Edit opens the first",
       0,
       "&Edit",
       false,
       {kLogWindowKind, 0, 7}},
      {"a recipe's entries: Add starts a new one", recipe, "&Add", true, {kLogWindowKind, recipe}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The fake frame collects requests, so those of the step before must go or the comparison with
    // a single request would fail.
    shell.child_requests.clear();
    bool add_enabled = false;
    QStringList lines;
    // The answer runs while the dialog is open and fills the locals of this round by reference. It
    // is therefore set anew for each case.
    dialogs.answer = [&](QDialog& dialog) {
      for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        // The state of Add is noted in a loop of its own, before any button is pressed, because
        // the click below ends the dialog.
        if (b->text() == "&Add") add_enabled = b->isEnabled();
      }
      auto* list = dialog.findChild<QTreeWidget*>();
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        lines << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1);
      }
      for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        // The caption is compared with its ampersand, since text() returns the mnemonic mark as
        // well.
        if (b->text() == c.press) b->click();
      }
      return dialog.result();
    };
    OpenLog(shell, c.recipe);
    // Stops the test here if no dialog came up, because back() on an empty list is undefined.
    ASSERT_FALSE(dialogs.seen.empty());
    EXPECT_EQ(dialogs.seen.back().title, "Log Selection");
    EXPECT_TRUE(dialogs.seen.back().labels.contains("Date                         Recipe Name"));
    EXPECT_EQ(lines, QStringList{"03/14/1994|Pale Ale"});
    EXPECT_EQ(add_enabled, c.add_enabled);
    EXPECT_EQ(shell.child_requests, std::vector<ChildRequest>{c.want});
  }
}

// One window serves all cases in turn. The two cases without a finishing gravity follow one that
// shows a percentage, so they prove that the old text is cleared, and the last case that it comes
// back.
TEST_F(LogWindowTest, AlcoholFollowsTheGravitiesWhenTheyLoseTheFocus) {
  LogWindow w(shell, 0, SaveRecipe());
  struct Case {
    const char* name;
    const char* starting;
    const char* finishing;
    const char* want;
  } const kCases[] = {
      {"1.050 and 1.012", "1.050", "1.012", "Alcohol content 4.9%"},
      {"finishing gravity 0", "1.050", "0", ""},
      {"finishing gravity empty", "1.050", "", ""},
      {"1.060 and 1.010", "1.060", "1.010", "Alcohol content 6.5%"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Type(w, "startingGravity", c.starting);
    Type(w, "finishingGravity", c.finishing);
    // The signal is emitted by hand in place of a real change of focus; the window recomputes the
    // alcohol on it.
    emit Field(w, "finishingGravity")->editingFinished();
    EXPECT_EQ(Alcohol(w), c.want);
  }
}

// The blocks build on each other in one window: unsaved, refused, saved, changed again, deleted.
// Moving one changes what the next ones start from.
TEST_F(LogWindowTest, SaveAndDeleteRules) {
  const int32_t recipe = SaveRecipe();
  LogWindow w(shell, 0, recipe);
  // windowTitle() returns the raw title, in which "[*]" is Qt's place for the mark of a modified
  // window.
  EXPECT_EQ(w.windowTitle(), "Log Entry-Pale Ale[*]");
  // The counts below are compared with this one, so the test does not depend on how many records
  // the table starts with.
  const int32_t entries = LiveCount(kLogArea);
  {
    SCOPED_TRACE("nothing changed");
    // save() tells whether the entry was stored, so it returns false here although nothing went
    // wrong.
    EXPECT_FALSE(w.save());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "No changes made");
    EXPECT_EQ(boxes.shown[0].caption, "Log Confirmation");
    EXPECT_EQ(LiveCount(kLogArea), entries);
  }
  {
    SCOPED_TRACE("delete on a never-saved entry does nothing");
    // The list is emptied so that the check after deleteEntry() can show that not even a question
    // came up.
    boxes.shown.clear();
    w.deleteEntry();
    EXPECT_TRUE(boxes.shown.empty());
  }
  {
    SCOPED_TRACE("the start date is required");
    // A change is needed first: without one, save() would stop at "No changes made" and never
    // reach the check of the required date.
    Type(w, "startingGravity", "1.050");
    EXPECT_FALSE(w.save());
    EXPECT_EQ(boxes.shown.back().text, "Field is required");
    EXPECT_EQ(LiveCount(kLogArea), entries);
  }
  {
    SCOPED_TRACE("saved");
    Type(w, "dateStarted", "03/14/1994");
    EXPECT_TRUE(w.save());
    EXPECT_EQ(boxes.shown.back().text, "Log Entry has been saved");
    EXPECT_EQ(LiveCount(kLogArea), entries + 1);
    // The window's own comparison and Qt's modified flag are two separate states, and a save has
    // to reset both.
    EXPECT_FALSE(w.anyChanged());
    EXPECT_FALSE(w.isWindowModified());
  }
  {
    SCOPED_TRACE("closing with a change asks; No discards");
    Type(w, "finishingGravity", "1.010");
    // Cancel must keep the window open, so CanClose() returns false. The answer No further down
    // lets it close without storing the new gravity.
    boxes.answer = [](const ShownBox&) { return MsgAnswer::kCancel; };
    EXPECT_FALSE(w.CanClose());
    EXPECT_EQ(boxes.shown.back().text, "Save Pale Ale log entry?");
    EXPECT_EQ(boxes.shown.back().caption, "Save Confirmation");
    boxes.answer = [](const ShownBox&) { return MsgAnswer::kNo; };
    // CanClose() merely gives the permission. The window stays alive and is used again by the next
    // block.
    EXPECT_TRUE(w.CanClose());
  }
  {
    SCOPED_TRACE("delete asks, then removes the entry");
    // The number is taken before the deletion so that the lookup at the end does not depend on
    // what the window holds afterwards.
    const int32_t id = w.entryNumber();
    boxes.answer = [](const ShownBox& box) {
      // Yes goes to the question about deleting and OK to any other box, so the deletion is
      // confirmed by its own question.
      return box.text == "Delete Log Entry?" ? MsgAnswer::kYes : MsgAnswer::kOk;
    };
    w.deleteEntry();
    EXPECT_EQ(boxes.shown.back().caption, "Log Deletion");
    LogEntryData gone;
    EXPECT_FALSE(LoadLogEntry(id, &gone));
  }
}

// Activation is signalled by hand to the fake frame. The window has to set its command states when
// it becomes active and take them back when it is left, or the menu would offer log commands for
// another window.
TEST_F(LogWindowTest, ActivationEnablesTheLogCommandsAndTheHelpContext) {
  LogWindow w(shell, 0, SaveRecipe());
  w.ActivationChanged(true);
  EXPECT_EQ(shell.help_context, kHelpLogWindow);
  for (int command : {kCmSave, kCmEditUndo, kCmHopIbuCalculator, kCmPrint}) {
    // The command number is printed on failure, since the loop would otherwise not tell which one
    // was disabled.
    EXPECT_TRUE(shell.menu_enabled[command] && shell.tool_enabled[command]) << command;
  }
  EXPECT_FALSE(shell.menu_enabled[kCmJudgeLog]);  // never saved
  // Labels can be printed from an entry that was never saved, unlike judging, which stays disabled
  // until the entry is stored.
  EXPECT_TRUE(shell.menu_enabled[kCmPrintLabels]);
  EXPECT_FALSE(shell.menu_enabled[kCmFind]);
  EXPECT_FALSE(shell.menu_enabled[kCmReplace]);
  EXPECT_TRUE(shell.edit_menu_enabled);
  w.ActivationChanged(false);
  EXPECT_EQ(shell.help_context, kHelpMainWindow);
  EXPECT_FALSE(shell.menu_enabled[kCmSave]);
  EXPECT_FALSE(shell.menu_enabled[kCmPrintLabels]);
  EXPECT_FALSE(shell.edit_menu_enabled);
}

// The alpha acid is filled in from the reference hops when a name is picked from the list, and
// then only into a field that is empty or zero. A value the brewer gave, such as 7.0, is kept.
TEST_F(LogWindowTest, ChosenHopNameFillsTheAlphaAcidTypedNameDoesNot) {
  AddHop(0, "Cascade", 0, 5.5);
  // The name must be in the list as well as among the hops, because the choice below looks it up
  // with findText, which gives -1 for an unknown text.
  HopNameList().Add("Cascade");
  struct Case {
    const char* name;
    bool chosen;
    const char* alpha_before;
    const char* want;
  } const kCases[] = {
      {"chosen, empty alpha", true, "", " 5.5"},
      {"chosen, zero alpha", true, "0", " 5.5"},
      {"chosen, alpha kept", true, "7.0", "7.0"},
      {"typed", false, "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QString alpha_after;
    dialogs.answer = [&](QDialog& dialog) {
      auto* name = Named<QComboBox>(&dialog, "name1");
      auto* alpha = Named<QLineEdit>(&dialog, "alpha1");
      // The alpha is set before the name is chosen, so that the fill finds the value the case is
      // about.
      alpha->setText(c.alpha_before);
      if (c.chosen) {
        name->setCurrentIndex(name->findText("Cascade"));
        // Qt sends activated() when a user picks an entry, not for setCurrentIndex(), so the test
        // has to emit it.
        emit name->activated(name->currentIndex());
      } else {
        QTest::keyClicks(name->lineEdit(), "Cascade");
      }
      QFocusEvent focus_in(QEvent::FocusIn, Qt::TabFocusReason);
      // The focus event is sent straight to the field, as Tab would bring it. The alpha is read
      // only after it, so the test holds whether the fill happens at the choice or on entering the
      // field.
      QApplication::sendEvent(alpha, &focus_in);
      alpha_after = alpha->text();
      return static_cast<int>(QDialog::Rejected);
    };
    HopRows rows;
    EXPECT_FALSE(RunHopIbuCalculator(shell, nullptr, &rows));
    EXPECT_EQ(alpha_after, c.want);
    EXPECT_EQ(rows, HopRows());  // Cancel leaves the rows
  }
  // The calculator ran without an active log window, so the help context goes back to the main
  // window's.
  EXPECT_EQ(shell.help_context, kHelpMainWindow);
}

TEST_F(LogWindowTest, IbuPreferencesKeepAVolumeOfZero) {
  dialogs.answer = [](QDialog& dialog) {
    auto* volume = Named<QLineEdit>(&dialog, "volume");
    auto* unit = Named<QComboBox>(&dialog, "unit");
    EXPECT_EQ(volume->text(), "  5");
    volume->setText("0");
    unit->setCurrentIndex(1);
    // Accepted is returned without pressing OK, so this test covers the storing of the values and
    // not the check made by the button. Zero has to be kept as a real volume and not be replaced
    // by the default of 5.
    return static_cast<int>(QDialog::Accepted);
  };
  EXPECT_TRUE(RunIbuPreferences(shell, nullptr));
  EXPECT_EQ(BoilVolume(), 0);
  // Index 1 of the unit box is liters, which is kept as the single letter 'l'.
  EXPECT_EQ(BoilVolumeUnit(), 'l');
  EXPECT_EQ(dialogs.seen.back().title, "Hop IBU Preferences");
}

// The preferences set, saved unchanged, changed (an empty volume refused first), and read again
// after a restart: the dialog always opens with what was saved.
TEST_F(LogWindowTest, IbuPreferencesKeepWhatTheDialogShowedAcrossSavesAndARestart) {
  struct Shown {
    std::string volume;
    std::string unit;
    bool operator==(const Shown&) const = default;
  };
  // The dialog as it opens; then volume and unit typed (when given) and OK pressed until the
  // dialog closes or refuses.
  const auto run = [&](const char* volume, int unit) {
    Shown shown;
    dialogs.answer = [&](QDialog& dialog) {
      auto* field = Named<QLineEdit>(&dialog, "volume");
      auto* box = Named<QComboBox>(&dialog, "unit");
      // Read before anything is typed, or the result would be the new input and not the stored
      // state.
      shown = {field->text().toStdString(), box->currentText().toStdString()};
      if (volume != nullptr) field->setText(volume);
      if (unit >= 0) box->setCurrentIndex(unit);
      for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == "OK" || b->text() == "&OK") b->click();
      }
      // When OK refuses the input the dialog stays open without a result. Rejecting it ends the
      // run as Cancel would.
      if (dialog.result() != QDialog::Accepted) dialog.reject();
      return dialog.result();
    };
    RunIbuPreferences(shell, nullptr);
    return shown;
  };
  const auto restart = [&] {
    // The settings are written first because the restart begins again from the files. The ASSERT
    // leaves only this lambda, not the test.
    ASSERT_TRUE(WriteSettings());
    Restart();
  };

  // The expected values always lag one step behind: this run still shows the defaults while it
  // stores 999 liters, which the next run shows.
  EXPECT_EQ(run("999", 1), (Shown{"  5", "gallons"}));
  EXPECT_EQ(run(nullptr, -1), (Shown{"999", "liters"}));
  EXPECT_EQ(run(nullptr, -1), (Shown{"999", "liters"}));
  restart();
  EXPECT_EQ(run(nullptr, -1), (Shown{"999", "liters"}));
  boxes.shown.clear();
  run("", -1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Field is required");
  EXPECT_EQ(BoilVolume(), 999);
  // The refused empty volume left no trace, so the dialog opens with 999 again before 0 gallons
  // are saved.
  EXPECT_EQ(run("0", 0), (Shown{"999", "liters"}));
  restart();
  // The zero survives the restart and is padded to three characters, as the default "  5" is.
  EXPECT_EQ(run(nullptr, -1), (Shown{"  0", "gallons"}));
  EXPECT_EQ(BoilVolume(), 0);
  EXPECT_EQ(BoilVolumeUnit(), 'g');
}

// Tinseth, Morey and EBC chosen once: the open log window's bitterness label and the calculator
// name Tinseth, the calculator works by it, the choice is kept in DIDUV.INI and read back after a
// restart, and the dialog opens with it; Cancel changes nothing.
TEST_F(LogWindowTest, PreferencesChosenOnceNameTheirMethodAndAreKept) {
  // The window hangs below the frame's main widget, and the test never tells it about new methods.
  // Its label has to follow from RunPreferences alone.
  auto* w = new LogWindow(shell, 0, SaveRecipe(), shell.MainWidget());
  auto* label = Named<QLabel>(w, "hopIbusLabel");
  // The utilization table is the default and adds no name to the label.
  EXPECT_EQ(label->text(), "Hop &IBUs");
  // Returns the three choices the dialog opened with, then sets new ones and presses OK or Cancel.
  // Cancel is pressed after the boxes were changed, so there is something to discard.
  const auto choose = [&](int ibu, int color, int scale, bool ok) {
    std::vector<std::string> shown;
    dialogs.answer = [&](QDialog& dialog) {
      EXPECT_EQ(shell.help_context, kHelpPreferences);
      for (const char* name : {"ibuMethod", "colorMethod", "colorScale"}) {
        shown.push_back(Named<QComboBox>(&dialog, name)->currentText().toStdString());
      }
      Named<QComboBox>(&dialog, "ibuMethod")->setCurrentIndex(ibu);
      Named<QComboBox>(&dialog, "colorMethod")->setCurrentIndex(color);
      Named<QComboBox>(&dialog, "colorScale")->setCurrentIndex(scale);
      Named<QPushButton>(&dialog, ok ? "ok" : "cancel")->click();
      return dialog.result();
    };
    EXPECT_EQ(RunPreferences(shell, nullptr), ok);
    EXPECT_EQ(dialogs.seen.back().title, "Preferences");
    return shown;
  };
  const FigureMethods chosen{IbuMethod::kTinseth, ColorMethod::kMorey, ColorScale::kEbc};
  EXPECT_EQ(choose(1, 1, 1, true),
            (std::vector<std::string>{"Utilization table", "Color sum (MCU)", "SRM"}));
  EXPECT_EQ(shell.help_context, kHelpMainWindow);
  EXPECT_EQ(shell.Session().figure_methods, chosen);
  EXPECT_EQ(label->text(), "Hop &IBUs (Tinseth)");
  // The whole file is kept here and compared again at the end, which shows that neither reading
  // the preferences nor the cancelled dialog rewrote it.
  const std::string file = testing::ReadBytes(File("DIDUV.INI"));
  for (const char* line :
       {"\nibu.method=tinseth\n", "\ncolor.method=morey\n", "\ncolor.scale=ebc\n"}) {
    EXPECT_NE(file.find(line), std::string::npos) << file;
  }

  // Tinseth's utilization depends on the gravity of the wort, so the field has to be filled before
  // the calculator is opened.
  Type(*w, "startingGravity", "1.050");
  dialogs.answer = [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Hop IBU Calculator (Tinseth)");
    Named<QLineEdit>(&dialog, "quantity1")->setText("1");
    Named<QLineEdit>(&dialog, "alpha1")->setText("5.0");
    Named<QLineEdit>(&dialog, "minutes1")->setText("60");
    Named<QPushButton>(&dialog, "ok")->click();
    return dialog.result();
  };
  w->hopIbuCalculator();
  // 74.9 mg/l of alpha acid at Tinseth's 0.2307 for an hour at 1.050.
  EXPECT_EQ(Field(*w, "hopIbus")->text(), " 17.3");

  Restart();
  // The restart alone leaves the default methods in the session; the stored ones come back with
  // ReadPreferences().
  EXPECT_EQ(shell.Session().figure_methods, FigureMethods());
  ReadPreferences();  // as the program does at start
  EXPECT_EQ(shell.Session().figure_methods, chosen);
  EXPECT_EQ(choose(0, 0, 0, false), (std::vector<std::string>{"Tinseth", "Morey", "EBC"}));
  EXPECT_EQ(shell.Session().figure_methods, chosen);
  EXPECT_EQ(testing::ReadBytes(File("DIDUV.INI")), file);
}

// A brewer opens the log for a saved recipe, enters the batch, lets the calculator work out the
// bitterness, saves, and finds everything again in a new window.
TEST_F(LogWindowTest, BatchEnteredCalculatedSavedAndOpenedAgain) {
  const int32_t recipe = SaveRecipe("T");
  auto* w = new LogWindow(shell, 0, recipe);
  w->show();
  // No real frame activates the window here, and the help context and the state of the Judge
  // command checked below depend on it being active.
  w->ActivationChanged(true);
  Type(*w, "dateStarted", "03/14/1994");
  Type(*w, "dateBottled", "03/28/1994");
  Type(*w, "startingGravity", "1.050");
  Type(*w, "finishingGravity", "1.012");
  emit Field(*w, "finishingGravity")->editingFinished();
  EXPECT_EQ(Alcohol(*w), "Alcohol content 4.9%");
  QTest::keyClicks(Named<QPlainTextEdit>(w, "notes"), "Pitched at 68 F");

  dialogs.answer = [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Hop IBU Calculator");
    const char* rows[][5] = {{"1", "oz", "Cascade", "5.0", "60"},
                             {"28.35", "g", "Saaz", "4.0", "15"}};
    for (int r = 0; r < 2; ++r) {
      // The form numbers its rows from 1, so row 0 of the array goes to "quantity1".
      const QString line = QString::number(r + 1);
      Named<QLineEdit>(&dialog, "quantity" + line)->setText(rows[r][0]);
      auto* unit = Named<QComboBox>(&dialog, "unit" + line);
      unit->setCurrentIndex(unit->findText(rows[r][1]));
      // The name is entered as text and not chosen, because Saaz need not be in the list yet. The
      // calculator adds it, as checked after OK.
      Named<QComboBox>(&dialog, "name" + line)->setEditText(rows[r][2]);
      Named<QLineEdit>(&dialog, "alpha" + line)->setText(rows[r][3]);
      Named<QLineEdit>(&dialog, "minutes" + line)->setText(rows[r][4]);
    }
    // OK checks the fields; the hop-name boxes' own line edits are no fields to check.
    Named<QPushButton>(&dialog, "ok")->click();
    return dialog.result();
  };
  EXPECT_TRUE(w->HandleCommand(kCmHopIbuCalculator));
  // 1 oz for 60 minutes: 14.98; 28.35 g for 15 minutes: 0.02 x 1.0008 x 4 x 74.9 / 5 = 1.20.
  EXPECT_EQ(Field(*w, "hopIbus")->text(), " 16.2");
  EXPECT_TRUE(HopNameList().Contains("Saaz"));
  // The context returns to the log window's, since that window was active when the calculator
  // opened.
  EXPECT_EQ(shell.help_context, kHelpLogWindow);
  EXPECT_TRUE(w->isWindowModified());

  EXPECT_TRUE(w->HandleCommand(kCmSave));
  EXPECT_EQ(boxes.shown.back().text, "Log Entry has been saved");
  // The first save enables judging at once, without the window being activated again.
  EXPECT_TRUE(shell.menu_enabled[kCmJudgeLog]);
  const int32_t id = w->entryNumber();
  // The number opens the entry again below, where 0 would start a new one instead.
  ASSERT_GT(id, 0);
  // Saving also enters a hop that was not among the reference hops, with the alpha acid of its
  // row.
  EXPECT_EQ(ReferenceHopAlpha("Saaz"), " 4.0");
  w->closeWindow();

  // The tables are closed and opened again so that the new window reads what was stored and
  // nothing left over in memory.
  Close();
  Open();
  // No recipe is passed. The recipe name in the title has to come from the stored entry.
  LogWindow again(shell, id, 0);
  EXPECT_EQ(again.windowTitle(), "Log Entry-Pale Ale[*]");
  EXPECT_EQ(Field(again, "dateStarted")->text(), "03/14/1994");
  EXPECT_EQ(Field(again, "dateBottled")->text(), "03/28/1994");
  EXPECT_EQ(Field(again, "startingGravity")->text(), "1.050");
  EXPECT_EQ(Field(again, "finishingGravity")->text(), "1.012");
  EXPECT_EQ(Field(again, "hopIbus")->text(), " 16.2");
  EXPECT_EQ(Alcohol(again), "Alcohol content 4.9%");
  EXPECT_EQ(Named<QPlainTextEdit>(&again, "notes")->toPlainText(), "Pitched at 68 F");
  // Filling the fields from the tables must not count as a change, or closing an untouched entry
  // would ask to save it.
  EXPECT_FALSE(again.anyChanged());
  // The calculator shows the stored additions, longest boil first.
  HopRows shown;
  dialogs.answer = [&shown](QDialog& dialog) {
    shown[0].name = Named<QComboBox>(&dialog, "name1")->currentText().toStdString();
    shown[1].name = Named<QComboBox>(&dialog, "name2")->currentText().toStdString();
    shown[1].quantity = Named<QLineEdit>(&dialog, "quantity2")->text().toStdString();
    return static_cast<int>(QDialog::Rejected);
  };
  again.hopIbuCalculator();
  EXPECT_EQ(shown[0].name, "Cascade");
  EXPECT_EQ(shown[1].name, "Saaz");
  // The stored quantity comes back in its fixed format, six characters with two decimals, though
  // it was typed as "28.35".
  EXPECT_EQ(shown[1].quantity, " 28.35");
}

// The calculator's rows as it shows them, answered with Cancel.
HopRows CalculatorShows(LogWindow& w, ScriptedDialogs& dialogs) {
  HopRows shown;
  dialogs.answer = [&shown](QDialog& dialog) {
    for (int r = 0; r < static_cast<int>(kHopRowCount); ++r) {
      const QString line = QString::number(r + 1);
      HopRow& row = shown[static_cast<size_t>(r)];
      row.quantity = Named<QLineEdit>(&dialog, "quantity" + line)->text().toStdString();
      row.unit = Named<QComboBox>(&dialog, "unit" + line)->currentText().toStdString();
      row.name = Named<QComboBox>(&dialog, "name" + line)->currentText().toStdString();
      row.alpha = Named<QLineEdit>(&dialog, "alpha" + line)->text().toStdString();
      row.minutes = Named<QLineEdit>(&dialog, "minutes" + line)->text().toStdString();
      // The unit box shows a unit in an unused row too. Such a row is reset so that the result
      // compares equal to rows that were never filled.
      if (row.quantity.empty()) row = HopRow();
    }
    return static_cast<int>(QDialog::Rejected);
  };
  w.hopIbuCalculator();
  return shown;
}

// The calculator given rows (quantity, unit, name, alpha, minutes) and OK.
void CalculatorTakes(LogWindow& w, ScriptedDialogs& dialogs,
                     const std::vector<std::vector<const char*>>& rows) {
  // The rows are copied into the answer because it stays set after this function has returned.
  dialogs.answer = [rows](QDialog& dialog) {
    for (int r = 0; r < static_cast<int>(kHopRowCount); ++r) {
      const QString line = QString::number(r + 1);
      const bool given = r < static_cast<int>(rows.size());
      // Rows beyond the given ones are emptied, so what the calculator held before is replaced as
      // a whole and not merged.
      const auto text = [&](int c) { return given ? rows[static_cast<size_t>(r)][c] : ""; };
      Named<QLineEdit>(&dialog, "quantity" + line)->setText(text(0));
      auto* unit = Named<QComboBox>(&dialog, "unit" + line);
      unit->setCurrentIndex(given ? unit->findText(text(1)) : 0);
      Named<QComboBox>(&dialog, "name" + line)->setEditText(text(2));
      Named<QLineEdit>(&dialog, "alpha" + line)->setText(text(3));
      Named<QLineEdit>(&dialog, "minutes" + line)->setText(text(4));
    }
    Named<QPushButton>(&dialog, "ok")->click();
    return dialog.result();
  };
  w.hopIbuCalculator();
}

// The log entry and its hop additions as python3-dbfread reads them from the files.
std::string AsAnotherReaderSeesIt(const std::string& dir, int32_t id_log) {
  const std::string script =
      "import sys\n"
      "from dbfread import DBF\n"
      "d, entry = sys.argv[1], int(sys.argv[2])\n"
      "for r in DBF(d + 'ZYMSLOG.DBF', encoding='cp437'):\n"
      "    if r['ID_LOG'] == entry:\n"
      "        print(r['DTE_ST'], r['ST_GRAV'], r['END_GRAV'], r['QTY_HOP_IB'], "
      "repr(r['TXT_LOG']))\n"
      "for r in DBF(d + 'ZYMSHOP.DBF', encoding='cp437'):\n"
      "    if r['ID_LOG'] == entry:\n"
      "        print(r['NAM_HOP'], r['QTY_OZ'], r['UOM_HOP'], r['QTY_AAU'], r['TME_BOIL'])\n";
  testing::WriteBytes(dir + "reader.py", script);
  // Error output is joined to the normal output, so a failing script shows its message in the
  // comparison.
  const std::string command =
      "/usr/bin/python3 " + dir + "reader.py " + dir + " " + std::to_string(id_log) + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "(python3 did not start)";
  std::string out;
  char buf[4096];
  // The buffer is not null-terminated, so exactly the n bytes read are appended until fread
  // returns 0.
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  ::pclose(pipe);
  return out;
}

// A brewer saves the same entry again and again, in one window, in another, after a restart:
// every time the tables hold what the window shows, the hop additions included.
TEST_F(LogWindowTest, SavedAgainAndAgainTheEntryKeepsWhatTheWindowShows) {
  const int32_t recipe = SaveRecipe("T");
  HopRows rows;
  // The rows are written as the tables give them back: quantity with two decimals in six
  // characters, alpha acid with one in four.
  rows[0] = HopRow{"  1.00", "oz", "Cascade", " 5.0", "60"};
  rows[1] = HopRow{" 28.35", "g", "Saaz", " 4.0", "15"};
  const auto notes = [](LogWindow& w) { return Named<QPlainTextEdit>(&w, "notes"); };
  // Typed at the end of the notes.
  const auto add_notes = [&](LogWindow& w, const char* text) {
    // In a newly opened window the cursor stands at the start of the notes, so without this move
    // the text would go in front of the old one.
    notes(w)->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes(w), text);
  };
  // What the tables hold of the entry, read back with the store, against what w shows.
  const auto expect_stored_as_shown = [&](LogWindow& w, const HopRows& want_rows) {
    EXPECT_FALSE(w.anyChanged());
    LogEntryData stored;
    ASSERT_TRUE(LoadLogEntry(w.entryNumber(), &stored));
    LogEntryData shown = w.fieldTexts();
    // A date left empty is stored blank and shows as the blank date when reopened.
    const auto same_date = [](const std::string& a, const std::string& b) {
      return a == b || (IsBlankDateText(a) && IsBlankDateText(b));
    };
    EXPECT_TRUE(same_date(stored.date_started, shown.date_started)) << shown.date_started;
    EXPECT_TRUE(same_date(stored.date_bottled, shown.date_bottled)) << shown.date_bottled;
    // Gravities are compared as numbers because the text from the table may have other digits than
    // the one typed, while bitterness and notes must match as text.
    EXPECT_DOUBLE_EQ(ValReal(stored.starting_gravity), ValReal(shown.starting_gravity));
    EXPECT_DOUBLE_EQ(ValReal(stored.finishing_gravity), ValReal(shown.finishing_gravity));
    EXPECT_EQ(stored.hop_ibus, shown.hop_ibus);
    EXPECT_EQ(stored.notes, shown.notes);
    EXPECT_EQ(StoredHopRows(w.entryNumber()), want_rows);
  };
  const auto save = [&](LogWindow& w) {
    // Without this the last box could be the one of an earlier save.
    boxes.shown.clear();
    ASSERT_TRUE(w.save());
    EXPECT_EQ(boxes.shown.back().text, "Log Entry has been saved");
  };

  auto* w = new LogWindow(shell, 0, recipe);
  Type(*w, "dateStarted", "03/14/1994");
  Type(*w, "startingGravity", "1.050");
  Type(*w, "finishingGravity", "1.012");
  CalculatorTakes(*w, dialogs,
                  {{"1", "oz", "Cascade", "5.0", "60"}, {"28.35", "g", "Saaz", "4.0", "15"}});
  EXPECT_EQ(Field(*w, "hopIbus")->text(), " 16.2");
  save(*w);
  const int32_t id = w->entryNumber();
  expect_stored_as_shown(*w, rows);
  {
    SCOPED_TRACE("edited and saved twice more in the same window");
    add_notes(*w, "Pitched at 68 F");
    save(*w);
    expect_stored_as_shown(*w, rows);
    add_notes(*w, ", bottled with corn sugar");
    Type(*w, "dateBottled", "03/28/1994");
    save(*w);
    expect_stored_as_shown(*w, rows);
    EXPECT_FALSE(w->save());
    EXPECT_EQ(boxes.shown.back().text, "No changes made");
    // In the window where they were entered the rows keep the typed form, "1" and "5.0". After
    // reopening, the calculator shows the formatted texts instead.
    EXPECT_EQ(CalculatorShows(*w, dialogs), (HopRows{HopRow{"1", "oz", "Cascade", "5.0", "60"},
                                                     HopRow{"28.35", "g", "Saaz", "4.0", "15"}}));
  }
  w->closeWindow();
  {
    SCOPED_TRACE("reopened: two saves without the calculator keep the additions");
    // The calculator stays closed until both saves are done, so the additions have to survive
    // although the window was never given any rows.
    LogWindow again(shell, id, 0);
    add_notes(again, " More.");
    save(again);
    expect_stored_as_shown(again, rows);
    add_notes(again, " Still more.");
    save(again);
    expect_stored_as_shown(again, rows);
    // The IBU figure still counts both additions.
    EXPECT_EQ(Field(again, "hopIbus")->text(), " 16.2");
    EXPECT_EQ(CalculatorShows(again, dialogs), rows);
  }
  {
    SCOPED_TRACE("reopened: the calculator changes a row, then two more saves");
    LogWindow again(shell, id, 0);
    // The new first row gives 0.20 x 1.5 x 5.5 x 74.9 / 5 = 24.72. With 1.20 from Saaz that is
    // 25.9, the bitterness the other reader finds at the end.
    CalculatorTakes(again, dialogs,
                    {{"1.5", "oz", "Cascade", "5.5", "60"}, {"28.35", "g", "Saaz", "4.0", "15"}});
    save(again);
    HopRows changed = rows;
    changed[0] = HopRow{"  1.50", "oz", "Cascade", " 5.5", "60"};
    expect_stored_as_shown(again, changed);
    // Here only a gravity changes, so the save must leave the additions written by the save before
    // as they are.
    Type(again, "finishingGravity", "1.010");
    save(again);
    expect_stored_as_shown(again, changed);
    add_notes(again, " End.");
    save(again);
    expect_stored_as_shown(again, changed);
    // The changed rows become the expectation for the block after the restart.
    rows = changed;
  }
  {
    SCOPED_TRACE("after a restart");
    Restart();
    LogWindow again(shell, id, 0);
    EXPECT_EQ(Field(again, "dateBottled")->text(), "03/28/1994");
    EXPECT_EQ(Field(again, "finishingGravity")->text(), "1.010");
    EXPECT_EQ(notes(again)->toPlainText(),
              "Pitched at 68 F, bottled with corn sugar More. Still more. End.");
    EXPECT_EQ(CalculatorShows(again, dialogs), rows);
    add_notes(again, "!");
    save(again);
    expect_stored_as_shown(again, rows);
    // An exact count shows that repeated saves replace the additions; if they were appended, each
    // save would add records.
    EXPECT_EQ(LiveCount(kHopArea), 1 + 2 + 2);  // placeholder, reference hops, additions
  }
  // The check is left out where there is no Python at this path.
  if (std::filesystem::exists("/usr/bin/python3")) {
    // The tables are closed so that another process finds their contents complete in the files.
    Close();
    // The gravities appear as plain numbers, hence 1.05 and not 1.050. The stored notes end with a
    // line break that the window does not show, which Python's repr makes visible.
    EXPECT_EQ(AsAnotherReaderSeesIt(dir(), id),
              "1994-03-14 1.05 1.01 25.9"
              " 'Pitched at 68 F, bottled with corn sugar More. Still more. End.!\\r\\n'\n"
              "Cascade 1.5 oz 5.5 60\nSaaz 28.35 g 4.0 15\n");
    Open();
  }
}

// The hops come from the recipe's text, and the calculator is never opened. The save must still
// write them, because a prefill counts as rows that were set.
TEST_F(LogWindowTest, FormulatedRecipePrefillsANewEntryWhoseSaveKeepsTheHops) {
  const int32_t recipe =
      SaveRecipe("F", {"Pale Ale", "//HOPS", " 1.00\toz.\tCascade\t 5.0%\t60 min",
                       "28.35\tg.\tSaaz\t 5.0%\t60 min", "//NOTES"});
  LogWindow w(shell, 0, recipe);
  EXPECT_EQ(Field(w, "hopIbus")->text(), " 30.0");  // 14.98 + 14.98 x 28.35 x 0.0353
  // The prefill strips the recipe's notation down to what the calculator's fields hold: "g."
  // becomes "g", " 5.0%" becomes "5.0" and "60 min" becomes "60".
  EXPECT_EQ(w.hopRows()[1], (HopRow{"28.35", "g", "Saaz", "5.0", "60"}));
  // The date is the one thing typed, since a save is refused without it.
  Type(w, "dateStarted", "03/14/1994");
  ASSERT_TRUE(w.save());
  const HopRows stored = StoredHopRows(w.entryNumber());
  EXPECT_EQ(stored[0].name, "Cascade");
  EXPECT_EQ(stored[1].name, "Saaz");
  EXPECT_EQ(ReferenceHopAlpha("Saaz"), " 5.0");
}

// The window outlives its recipe here, so the button has to look for the recipe at each click and
// not rely on what was there when the window opened.
TEST_F(LogWindowTest, RecipeButtonAsksTheFrameToShowTheRecipeWhileItExists) {
  const int32_t recipe = SaveRecipe("F", {"text"});
  LogWindow w(shell, 0, recipe);
  Named<QPushButton>(&w, "recipe")->click();
  EXPECT_EQ(shell.shown_recipes, std::vector<int32_t>{recipe});
  // A recipe deleted since shows nothing.
  ASSERT_TRUE(DeleteStoredRecipe(recipe));
  Named<QPushButton>(&w, "recipe")->click();
  // The list still holds the one request of the first click, so the second added nothing.
  EXPECT_EQ(shell.shown_recipes, std::vector<int32_t>{recipe});
}

}  // namespace
}  // namespace diduv
