// Judging a batch, printing its labels and its log report from the log window, with a fake
// frame, scripted dialogs and the recording printer: numbering and totals, the tasting list's
// Delete, the notes, the printouts' texts as the dialogs hold them.
#include "log/judging.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "base/msgbox.h"
#include "database/records.h"
#include "database/tasting_store.h"
#include "log/log_test_util.h"
#include "log/log_windows.h"
#include "shell/command_ids.h"
#include "storage/text.h"
#include "testing/recording_printer.h"

namespace diduv {
namespace {

// The names of the rating groups' radio buttons, followed by the rating ("clarity3").
const char* const kRatingNames[kRatingCount] = {"clarity", "headRetention", "aroma",
                                                "balance", "aftertaste",    "bubbles",
                                                "body",    "drinkability"};

QPushButton* Button(QDialog& dialog, const char* name) {
  return Named<QPushButton>(&dialog, QString::fromLatin1(name));
}

QRadioButton* Rating(QDialog& dialog, size_t group, int rating) {
  return Named<QRadioButton>(&dialog,
                             QString::fromLatin1(kRatingNames[group]) + QString::number(rating));
}

QLineEdit* DialogField(QDialog& dialog, const char* name) {
  return Named<QLineEdit>(&dialog, QString::fromLatin1(name));
}

// The ratings the judging dialog shows checked.
std::vector<int> Checked(QDialog& dialog) {
  std::vector<int> ratings;
  for (size_t g = 0; g < kRatingCount; ++g) {
    // The scales differ in length, so the upper bound comes from the group's entry in kRatingTops.
    // With one button checked in each group the result has kRatingCount numbers in group order and
    // can be compared with the stored ratings directly; a group with nothing checked would make it
    // shorter.
    for (int v = 1; v <= kRatingTops[g]; ++v) {
      if (Rating(dialog, g, v)->isChecked()) ratings.push_back(v);
    }
  }
  return ratings;
}

QString Total(QDialog& dialog) { return DialogField(dialog, "total")->text(); }

// Each test starts with one saved recipe and log entry 1 for it, without tastings. The recipe is
// saved first because the entry is added with the id that SaveRecipe returns.
class JudgingTest : public LogWindowTest {
 protected:
  JudgingTest() {
    recipe_ = SaveRecipe();
    AddLog(1, recipe_, "03/14/1994");
    Select(kLogArea);
  }
  int32_t recipe_ = 0;
  testing::RecordingPrinter printer_;
};

TEST_F(JudgingTest, FirstJudgingOpensAtOnceAndEveryFurtherOneIsNumberedOnFromTheList) {
  // No tastings: the judging opens at once, every group at 1 and the total 8; the top of every
  // scale makes 50. Stored without notes.
  std::vector<int> shown;
  QString total_at_start, total_at_top;
  // The answer function is handed each dialog that the judging opens, works its widgets and
  // returns the dialog's result. It writes to locals of this test by reference, so they have to
  // outlive the JudgeLogEntry call.
  dialogs.answer = [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Recipe Judging");
    shown = Checked(d);
    total_at_start = Total(d);
    for (size_t g = 0; g < kRatingCount; ++g) {
      Rating(d, g, kRatingTops[g])->click();
    }
    // Read before Ok is pressed: the total has to follow each click in the dialog, not only the
    // stored tasting.
    total_at_top = Total(d);
    DialogField(d, "judge")->setText("A. Judge");
    DialogField(d, "date")->setText("04/11/1994");
    Button(d, "ok")->click();
    // The dialog's own result is returned instead of a fixed Accepted, so an Ok that the dialog
    // turned down would not pass as accepted.
    return d.result();
  };
  JudgeLogEntry(shell, nullptr, 1);
  EXPECT_EQ(shown, std::vector<int>(kRatingCount, 1));
  // The total is padded to three characters: eight groups at 1 give 8 with two leading blanks, and
  // 50 below has one.
  EXPECT_EQ(total_at_start, "  8");
  EXPECT_EQ(total_at_top, " 50");
  TastingData first;
  ASSERT_TRUE(LoadTasting(1, 1, &first));
  EXPECT_EQ(first.judge, "A. Judge");
  EXPECT_EQ(TotalScore(first), 50);
  EXPECT_EQ(TastingNotes(1, 1), "");
  EXPECT_EQ(shell.help_context, kHelpMainWindow);

  // From the list, Add: a second judging with notes, printed and then accepted.
  int help_while_judging = 0;
  // One function answers three dialogs, told apart by their titles. They nest: the notes dialog
  // opens from the click on notesButton, so this function is entered again while its call for the
  // judging dialog is still running.
  dialogs.answer = [&](QDialog& d) {
    if (d.windowTitle() == "Recipe Tasting Notes") {
      Button(d, "add")->click();
      return d.result();
    }
    if (d.windowTitle() == "Tasting Notes") {
      auto* edit = d.findChild<QPlainTextEdit*>();
      edit->setPlainText("Malty\nClean finish");
      return static_cast<int>(QDialog::Accepted);
    }
    help_while_judging = shell.help_context;
    DialogField(d, "date")->setText("04/11/1994");
    // The notes are written before Print is pressed, and Ok comes last. The report therefore has
    // to take the notes from the open dialog, because the tasting is not stored yet when it is
    // printed.
    Button(d, "notesButton")->click();
    Button(d, "print")->click();
    Button(d, "ok")->click();
    return d.result();
  };
  boxes.answer = [](const ShownBox& box) {
    return box.text == "Print judging?" ? MsgAnswer::kYes : MsgAnswer::kOk;
  };
  JudgeLogEntry(shell, nullptr, 1);
  EXPECT_EQ(help_while_judging, kHelpJudging);
  TastingData second;
  ASSERT_TRUE(LoadTasting(1, 2, &second));
  // No rating was clicked in this second judging, so a new tasting starts from eight ones again
  // and takes nothing from the first tasting's 50.
  EXPECT_EQ(TotalScore(second), 8);
  // The editor separates lines with a bare line feed, while the stored notes hold a carriage
  // return and a line feed.
  EXPECT_EQ(TastingNotes(1, 2), "Malty\r\nClean finish");
  ASSERT_EQ(printer_.documents().size(), 1u);
  const std::vector<std::string> lines = printer_.Lines();
  ASSERT_GE(lines.size(), 3u);
  // Only the end of the report is compared, so its heading may change freely. The size assertion
  // before it keeps end() - 3 inside the vector.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"   Comments:", "Malty", "Clean finish"}));
}

// A judging opened and accepted again and again, with changes in between, after a restart: the
// table holds what the dialog showed when its Ok was pressed.
TEST_F(JudgingTest, JudgedAgainAndAgainTheTastingKeepsWhatTheDialogShows) {
  struct Shown {
    std::string judge, date;
    std::vector<int> ratings;
    std::string notes;  // as the notes dialog last showed it; "(not opened)" when it was not
  };
  // Each judging opens the first tasting of the list (or a new one), lets change() work on the
  // dialog, and presses Ok; what the dialog then shows is returned.
  const auto judge = [&](std::function<void(QDialog&)> change) {
    Shown shown{"", "", {}, "(not opened)"};
    dialogs.answer = [&](QDialog& d) {
      if (d.windowTitle() == "Recipe Tasting Notes") {
        // Ok is pressed without choosing a line, so it acts on the line that the list opens with
        // selected.
        Button(d, "ok")->click();
        return d.result();
      }
      if (d.windowTitle() == "Tasting Notes") {
        auto* edit = d.findChild<QPlainTextEdit*>();
        shown.notes = edit->toPlainText().toStdString();
        // The change function runs for the judging dialog and again for the notes dialog, which is
        // why the functions passed in look at the window title first.
        if (change) change(d);
        // Converted to the stored form of line ends, so that the text can be compared with
        // TastingNotes as it is.
        shown.notes = edit->toPlainText().replace("\n", "\r\n").toStdString();
        return static_cast<int>(QDialog::Accepted);
      }
      if (change) change(d);
      // The fields are read after the change and just before Ok, so the comparison is with what
      // the dialog really shows, even where a field altered the text it was given.
      shown.judge = DialogField(d, "judge")->text().toStdString();
      shown.date = DialogField(d, "date")->text().toStdString();
      shown.ratings = Checked(d);
      Button(d, "ok")->click();
      return d.result();
    };
    JudgeLogEntry(shell, nullptr, 1);
    return shown;
  };
  // The last notes seen in the notes dialog, kept from one judging to the next. A judging that
  // never opens that dialog must leave exactly these notes stored.
  std::string notes;
  // ASSERT_TRUE leaves only this lambda when the tasting cannot be loaded, and the test itself
  // goes on. The list is rebuilt at the end to show that judging an existing tasting replaces it:
  // its size has to stay 1.
  const auto expect_stored_as_shown = [&](const Shown& shown) {
    TastingData stored;
    ASSERT_TRUE(LoadTasting(1, 1, &stored));
    EXPECT_EQ(stored.judge, shown.judge);
    EXPECT_EQ(stored.date, shown.date);
    EXPECT_EQ(std::vector<int>(stored.ratings.begin(), stored.ratings.end()), shown.ratings);
    if (shown.notes != "(not opened)") notes = shown.notes;
    EXPECT_EQ(TastingNotes(1, 1), notes);
    BuildTastingList(1);
    EXPECT_EQ(TastingList().size(), 1u);
  };
  const auto set_judge = [](QDialog& d, const QString& name) {
    if (d.windowTitle() == "Recipe Judging") {
      DialogField(d, "judge")->setText(name);
    }
  };

  expect_stored_as_shown(judge([&](QDialog& d) {
    if (d.windowTitle() == "Tasting Notes") {
      // The first line has 105 characters. The next judging expects it back as a single line, so
      // any wrapping on the screen must not turn into stored line breaks.
      d.findChild<QPlainTextEdit*>()->setPlainText(QString(100, 'w') + " long\nClean finish");
      return;
    }
    set_judge(d, QString(25, 'J'));
    DialogField(d, "date")->setText("04/11/1994");
    Rating(d, 3, 10)->click();  // balance 10
    Button(d, "notesButton")->click();
  }));
  {
    SCOPED_TRACE("opened again: the notes show as stored, changed; a rating changed");
    const Shown shown = judge([&](QDialog& d) {
      if (d.windowTitle() == "Tasting Notes") {
        EXPECT_EQ(d.findChild<QPlainTextEdit*>()->toPlainText().toStdString(),
                  std::string(100, 'w') + " long\nClean finish");
        // appendPlainText starts a new line, so the stored notes end with a line break and
        // "Hoppy", as the last expectation of the test spells out.
        d.findChild<QPlainTextEdit*>()->appendPlainText("Hoppy");
        return;
      }
      Rating(d, 0, 3)->click();  // clarity 3
      Button(d, "notesButton")->click();
    });
    expect_stored_as_shown(shown);
    // Group 0 has the 3 clicked just now and group 3 still has the 10 from the first judging; the
    // six others were never touched and stay at 1.
    EXPECT_EQ(shown.ratings, (std::vector<int>{3, 1, 1, 10, 1, 1, 1, 1}));
  }
  {
    SCOPED_TRACE("opened again: only the judge changed, the notes kept");
    expect_stored_as_shown(judge([&](QDialog& d) { set_judge(d, "B. Judge"); }));
    // An empty function means no change at all: opening the tasting and pressing Ok must store the
    // same values again.
    expect_stored_as_shown(judge({}));
  }
  {
    SCOPED_TRACE("after a restart");
    Restart();
    // Nothing is changed in this judging, so the judge, date and ratings it shows have to come
    // from what the earlier judgings stored.
    const Shown shown = judge({});
    EXPECT_EQ(shown.judge, "B. Judge");
    EXPECT_EQ(shown.date, "04/11/1994");
    expect_stored_as_shown(shown);
    EXPECT_EQ(notes, std::string(100, 'w') + " long\r\nClean finish\r\nHoppy");
  }
}

// The cases build on each other and must run in this order: the first deletes one of the two
// tastings, the second opens the remaining one, and the third deletes that one as well.
TEST_F(JudgingTest, TastingListDeletesWithoutAQuestionAndClosesWhenEmpty) {
  AddTasting(1, 1, "04/01/1994");
  AddTasting(1, 2, "04/02/1994");
  struct Case {
    const char* name;
    std::function<void(QDialog&)> press;
    int32_t want_judged;  // the tasting the judging dialog opened with (-1: none opened)
    int want_left;
  } const kCases[] = {
      {"Delete, then OK with no line selected does nothing; Cancel",
       [](QDialog& d) {
         // Delete leaves no line selected, so the Ok after it must neither close the list nor open
         // a judging. Cancel then ends the dialog.
         Button(d, "remove")->click();
         Button(d, "ok")->click();
         EXPECT_NE(d.result(), QDialog::Accepted);
         Button(d, "cancel")->click();
       },
       -1, 1},
      {"after a Delete another line chosen opens that tasting",
       [](QDialog& d) {
         auto* list = d.findChild<QTreeWidget*>();
         list->topLevelItem(0)->setSelected(true);
         Button(d, "ok")->click();
       },
       2, 1},
      {"deleting the last closes the list without a judging",
       [](QDialog& d) { Button(d, "remove")->click(); }, -1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int32_t judged = -1;
    dialogs.answer = [&](QDialog& d) {
      if (d.windowTitle() == "Recipe Judging") {
        // The tasting is recognized by its date: 04/02/1994 belongs to number 2, and any other
        // date gives 0, which no case expects. Rejecting the dialog keeps it from storing
        // anything, so the counts show only the deletions.
        judged = DialogField(d, "date")->text() == "04/02/1994" ? 2 : 0;
        return static_cast<int>(QDialog::Rejected);
      }
      c.press(d);
      return d.result();
    };
    JudgeLogEntry(shell, nullptr, 1);
    EXPECT_EQ(judged, c.want_judged);
    BuildTastingList(1);
    EXPECT_EQ(static_cast<int>(TastingList().size()), c.want_left);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(JudgingTest, LabelsPrintTheEditedTextAsOftenAsAsked) {
  LogWindow w(shell, 1, 0);
  Type(w, "startingGravity", "1.050");
  Type(w, "finishingGravity", "1.012");
  Type(w, "dateBottled", "03/28/1994");
  // The label text is made from the stored records and not from the window's fields, so without
  // this save the typed gravities and the bottling date would be missing from it.
  w.save();
  QString text, number;
  dialogs.answer = [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Print Beer Labels");
    auto* edit = d.findChild<QPlainTextEdit*>();
    text = edit->toPlainText();
    number = DialogField(d, "count")->text();
    // The default text already has four lines, so this one has to bring up the message and must
    // not appear among the printed lines.
    edit->setPlainText(edit->toPlainText() + "\nA fifth line");
    DialogField(d, "count")->setText("2");
    Button(d, "ok")->click();
    return d.result();
  };
  EXPECT_TRUE(w.HandleCommand(kCmPrintLabels));
  const std::vector<std::string> label = {
      CenterText("Pale Ale", 33), CenterText("Bottled on 03/28/1994", 33),
      CenterText("Batch 1   SG 1.050 FG 1.012", 33), CenterText("4.9% alc", 33)};
  EXPECT_EQ(text.toStdString(), label[0] + "\n" + label[1] + "\n" + label[2] + "\n" + label[3]);
  EXPECT_EQ(number, "48");
  // The save above showed a box of its own, so only the last box is looked at.
  EXPECT_EQ(boxes.shown.back().text, "Only the first four lines fit a label");
  std::vector<std::string> want;
  for (int n = 0; n < 2; ++n) {
    // Each label takes six printed lines, its four texts and two empty ones, so two labels make
    // twelve.
    want.insert(want.end(), label.begin(), label.end());
    want.insert(want.end(), {"", ""});
  }
  EXPECT_EQ(printer_.Lines(), want);
  EXPECT_EQ(printer_.documents().back()->job_name, "PLabels");
}

TEST_F(JudgingTest, LogReportAsksToSaveFirstAndPrintsNothingOnNo) {
  LogWindow w(shell, 1, 0);
  Type(w, "finishingGravity", "1.012");
  // After No the window is still modified and the report stops before its own question, which is
  // why the save question is the last box shown.
  boxes.answer = [](const ShownBox&) { return MsgAnswer::kNo; };
  EXPECT_TRUE(w.HandleCommand(kCmPrint));
  EXPECT_EQ(boxes.shown.back().text, "Save Pale Ale log entry?");
  EXPECT_TRUE(printer_.documents().empty());

  boxes.answer = [](const ShownBox& box) {
    return box.text == "Save Pale Ale log entry?" || box.text == "Print log entry?"
               ? MsgAnswer::kYes
               : MsgAnswer::kOk;
  };
  // The change from the first attempt is still unsaved, so three boxes follow: the save question,
  // the message that the entry was saved, and the print question.
  w.HandleCommand(kCmPrint);
  EXPECT_EQ(boxes.shown.back().text, "Print log entry?");
  EXPECT_EQ(boxes.shown.back().caption, "Print Confirmation");
  ASSERT_EQ(printer_.documents().size(), 1u);
  EXPECT_EQ(printer_.documents().back()->job_name, "PLog");
  EXPECT_EQ(printer_.Lines()[3], "   Date Started     : 03/14/1994");
  // The report reads the stored entry, so the typed 1.012 appears only if the save was finished
  // before the records were loaded.
  EXPECT_EQ(printer_.Lines()[6], "   Ending Gravity   : 1.012");
}

}  // namespace
}  // namespace diduv
