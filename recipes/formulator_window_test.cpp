// The formulator window driven offscreen on real seeded tables with the fake shell: malts and
// hops picked through the selection dialogs, the figures moving, the style comparison cancelled
// and confirmed, the formulated recipe saved, reopened and its log asked for, and printed.
#include "recipes/formulator_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "brewing/color.h"
#include "brewing/formulation_model.h"
#include "database/formulation_store.h"
#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/session.h"
#include "recipes/recipe_windows.h"
#include "shell/command_ids.h"
#include "shell/status_dialog.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/recording_printer.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

// Runs a real formulator window against seeded tables while every modal dialog and message box is
// answered by a script, so a click returns as soon as its whole action is done. A test sets pick_
// or comparison_answer_, clicks a control by its form name, then reads the control texts, the
// recorded boxes and the tables. Dialogs end up in Answer unless a test swaps dialogs_.answer for
// one of its own, which must be put back before Answer's picking or recording is needed again. The
// window is replaced by OpenWindow, which is how a stored recipe is checked after reopening.
class FormulatorWindowTest : public testing::DatabaseTest {
 protected:
  // The seed files have to be in place before the tables are opened, and the tables open before
  // hops can be added. The two hops differ in alpha acid, 5.5 and 4.0, so their lines can be told
  // apart by that figure alone.
  FormulatorWindowTest() {
    CopySeedFiles();
    Open();
    AddHop(0, "Cascade", 0, 5.5);
    AddHop(0, "Hallertau", 0, 4.0);
    dialogs_.answer = [this](QDialog& dialog) { return Answer(dialog); };
  }
  // The window keeps a reference to shell_, so it is deleted here, before the members go. When a
  // test has already closed it, the QPointer is null and the delete does nothing.
  ~FormulatorWindowTest() override { delete window_; }

  // The previous window is deleted before the next one is built, so two never exist together and
  // the new one can take its content only from the tables. The fixture keeps ownership of the
  // returned pointer.
  FormulatorWindow* OpenWindow(int32_t id) {
    delete window_;
    window_ = new FormulatorWindow(shell_, id);
    window_->show();
    return window_;
  }

  // The text the window's control of that name in its form shows.
  QString Text(const char* name) const {
    // The control is found as a plain QWidget and its real type decides how it is read, so one
    // helper serves labels, fields and combo boxes. A control of another type reads as an empty
    // string; lists go through Lines.
    QWidget* control = Named<QWidget>(window_.data(), QString::fromLatin1(name));
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(control)) return box->currentText();
    return {};
  }
  QStringList Lines(const char* name) const {
    QStringList out;
    auto* list = Named<QListWidget>(window_.data(), QString::fromLatin1(name));
    for (int row = 0; row < list->count(); ++row) out.push_back(list->item(row)->text());
    return out;
  }
  void Click(const char* name) {
    Named<QPushButton>(window_.data(), QString::fromLatin1(name))->click();
  }
  template <class W>
  W* Control(const char* name) const {
    return Named<W>(window_.data(), QString::fromLatin1(name));
  }

  // The selection dialogs pick the lines of the names in pick_; the comparison
  // answers comparison_answer_.
  int Answer(QDialog& dialog) {
    if (dialog.windowTitle() == "Style Comparison") {
      // Only labels with an object name are recorded, which leaves out the unnamed ones.
      // comparison_ is not cleared between dialogs, so a later comparison overwrites the earlier
      // figures under the same names.
      for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->objectName().isEmpty()) comparison_[label->objectName()] = label->text();
      }
      return comparison_answer_;
    }
    // Rows are matched on the text before the first tab with its padding trimmed, so "Cascade
    // \t 5.5" matches "Cascade". The order of names in pick_ has no effect, and a name that is not
    // in the list selects nothing.
    if (auto* list = dialog.findChild<QListWidget*>()) {
      for (int row = 0; row < list->count(); ++row) {
        for (const QString& name : pick_) {
          if (list->item(row)->text().section('\t', 0, 0).trimmed() == name) {
            list->item(row)->setSelected(true);
          }
        }
      }
    }
    // Dialogs other than the comparison are accepted with whatever they hold, so a test that needs
    // other field values must install its own answer.
    return QDialog::Accepted;
  }

  FakeShell shell_;
  ScriptedBoxes boxes_;
  ScriptedDialogs dialogs_;
  // A QPointer because the window can delete itself on Close and on Delete; tests then check that
  // this has become null.
  QPointer<FormulatorWindow> window_;
  QStringList pick_;
  int comparison_answer_ = QDialog::Accepted;
  std::map<QString, QString> comparison_;  // the comparison's figures by name ("ogYours")
};

// Follows one formulation through its whole life in a single window and then a second one, since
// each stage relies on the state the stage before left behind: lists, name, recipe ID.
TEST_F(FormulatorWindowTest, PicksMaltsAndHopsComparesSavesAndReopens) {
  OpenWindow(0);
  EXPECT_EQ(window_->windowTitle(), "Recipe Formulator - (Untitled)");
  EXPECT_EQ(Text("volume"), "5");
  EXPECT_EQ(Text("efficiency"), "75");
  EXPECT_EQ(Text("unit"), "gallons");
  EXPECT_EQ(Text("origGrav"), "1.000");
  EXPECT_EQ(Text("totalMalt"), " 0.00 lbs.");

  // Activation is simulated by hand, as the offscreen run has no main window to switch to this
  // one; it is what turns on the menu items and the help context checked next.
  window_->ActivationChanged(true);
  EXPECT_TRUE(shell_.menu_enabled[kCmSave]);
  EXPECT_TRUE(shell_.menu_enabled[kCmSaveToFile]);
  EXPECT_TRUE(shell_.menu_enabled[kCmPrint]);
  EXPECT_EQ(shell_.help_context, kHelpFormulator);

  // Pale 2-Row: mashed, 1.037 and 1.8 L; one pound in 5 gallons at 75 %.
  pick_ = {"Pale 2-Row"};
  Click("maltPick");
  ASSERT_EQ(Lines("malts"), QStringList{"  1.00\tlb.\tPale 2-Row               "});
  EXPECT_EQ(Text("origGrav"), "1.006");  // 1 + 0.037 x 1 / 5 x 0.75 = 1.00555
  // 1.8 L x 1 lb / 5 gallons = 0.36, shown with one decimal in a width of five.
  EXPECT_EQ(Text("color"), "  0.4");
  // The same malt again is refused.
  pick_ = {"Pale 2-Row"};
  Click("maltPick");
  EXPECT_EQ(Lines("malts").size(), 1);
  // One press adds a quarter pound, 1.00 to 1.25, to the only malt in the list.
  Click("maltPlus");  // "+"
  EXPECT_EQ(Lines("malts")[0], "  1.25\tlb.\tPale 2-Row               ");

  pick_ = {"Cascade", "Hallertau"};
  Click("hopPick");
  const QStringList hops = Lines("hops");
  ASSERT_EQ(hops.size(), 2);
  EXPECT_TRUE(hops[1].endsWith("\t 5.5%\t10 min")) << hops[1].toStdString();
  EXPECT_TRUE(hops[0].endsWith("\t 4.0%\t60 min")) << hops[0].toStdString();
  EXPECT_FALSE(Text("hopIbus").isEmpty());

  // An empty name stops the save before the comparison.
  Click("save");
  // A count of one also shows that the refused second Pale 2-Row above brought up no message box,
  // because the boxes have not been cleared since the window opened.
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Field is required");
  EXPECT_EQ(boxes_.shown[0].caption, "Data error");
  EXPECT_TRUE(comparison_.empty());

  QTest::keyClicks(Control<QWidget>("name"), "Amber Dream");
  // Cancel in the comparison writes nothing.
  comparison_answer_ = QDialog::Rejected;
  // The snapshot is taken after the picks and the typed name, so any difference later can come
  // only from the cancelled save.
  const std::string before = testing::DatabaseSnapshot();
  Click("save");
  // The style box shows a whole list line with tab-separated columns, while the comparison shows
  // the name alone, hence the cut at the first tab.
  EXPECT_EQ(comparison_["style"], Text("style").section('\t', 0, 0).trimmed());
  EXPECT_EQ(comparison_["ogYours"], Text("origGrav"));
  EXPECT_EQ(testing::DatabaseSnapshot(), before);
  // The ID must stay 0 after a cancel; otherwise the window would pass for a stored recipe that
  // the table does not have.
  EXPECT_EQ(window_->recipeId(), 0);

  comparison_answer_ = QDialog::Accepted;
  Click("save");
  const int32_t id = window_->recipeId();
  ASSERT_NE(id, 0);
  EXPECT_EQ(window_->windowTitle(), "Recipe Formulator - Amber Dream");
  RecipeData stored;
  ASSERT_TRUE(LoadRecipe(id, &stored));
  EXPECT_EQ(stored.type, "F");
  EXPECT_EQ(stored.age_weeks, 2);
  EXPECT_EQ(stored.efficiency, 75);
  const FormulationMemo memo = ReadFormulationMemo(stored.lines);
  EXPECT_EQ(memo.malt_lines.size(), 1u);
  EXPECT_EQ(memo.hop_lines.size(), 2u);

  // Open Log is the main window's, starting from the window's recipe.
  EXPECT_FALSE(window_->HandleCommand(kCmOpenLog));
  EXPECT_EQ(window_->RecipeNumber(), id);

  // The texts are copied now because OpenWindow deletes the window that shows them.
  const QStringList malts = Lines("malts");
  const QStringList hop_lines = Lines("hops");
  const QString gravity = Text("origGrav");
  OpenWindow(id);
  EXPECT_EQ(window_->windowTitle(), "Recipe Formulator - Amber Dream");
  EXPECT_EQ(Text("name"), "Amber Dream");
  EXPECT_EQ(Lines("malts"), malts);
  EXPECT_EQ(Lines("hops"), hop_lines);
  EXPECT_EQ(Text("origGrav"), gravity);
  // A new window shows the volume as "5", a reopened one in its normal form with one decimal, so
  // this text is not compared with the earlier one.
  EXPECT_EQ(Text("volume"), " 5.0");
}

// Other methods chosen: the open window works its figures out again by them and names them beside
// the figures, and so does the style comparison, whose style colours follow the scale; the
// program's own methods give back the program's own figures and labels.
TEST_F(FormulatorWindowTest, OtherMethodsNameThemselvesBesideTheFiguresAndInTheComparison) {
  OpenWindow(0);
  QTest::keyClicks(Control<QWidget>("name"), "Black Ale");
  pick_ = {"Chocolate Malt"};  // 350 L: one pound in 5 gallons is a colour sum of 70
  Click("maltPick");
  pick_ = {"Cascade"};
  Click("hopPick");
  EXPECT_EQ(Text("colorLabel"), "Color");
  EXPECT_EQ(Text("ibuLabel"), "Hop IBUs");
  EXPECT_EQ(Text("color"), " 70.0");
  const QString table_ibus = Text("hopIbus");
  // Opens the comparison through Save and returns the text of all its labels, unnamed captions
  // included, while Answer still records the named figures. It rejects the dialog, so it can be
  // called repeatedly without storing the recipe; the name typed earlier is needed, as Save stops
  // before the comparison without one.
  const auto comparison = [&] {
    QStringList captions;
    dialogs_.answer = [&](QDialog& dialog) {
      for (QLabel* label : dialog.findChildren<QLabel*>()) captions.push_back(label->text());
      return Answer(dialog);
    };
    comparison_answer_ = QDialog::Rejected;
    Click("save");
    return captions;
  };
  const QStringList own = comparison();
  EXPECT_TRUE(own.contains("IBUs") && own.contains("Color (srm)")) << own.join("|").toStdString();
  // Read before the next comparison overwrites the entry; it is the base for the EBC check further
  // down.
  const double style_min_srm = ValReal(comparison_["colorMin"].toStdString());

  // Changing the session alone does not tell the window, so each change of methods is followed by
  // an explicit FigureMethodsChanged.
  shell_.Session().figure_methods = {IbuMethod::kTinseth, ColorMethod::kMorey, ColorScale::kSrm};
  window_->FigureMethodsChanged();
  EXPECT_EQ(Text("colorLabel"), "Color (Morey SRM)");
  EXPECT_EQ(Text("ibuLabel"), "Hop IBUs (Tinseth)");
  EXPECT_EQ(Text("color").toStdString(), StrReal(MoreySrm(70), 5, 1));
  EXPECT_NE(Text("hopIbus"), table_ibus);
  const QStringList chosen = comparison();
  EXPECT_TRUE(chosen.contains("IBUs (Tinseth)") && chosen.contains("Color (Morey SRM)"))
      << chosen.join("|").toStdString();
  EXPECT_EQ(comparison_["colorYours"], Text("color").trimmed());
  EXPECT_EQ(comparison_["ibusYours"], Text("hopIbus").trimmed());

  shell_.Session().figure_methods.scale = ColorScale::kEbc;
  window_->FigureMethodsChanged();
  EXPECT_EQ(Text("colorLabel"), "Color (Morey EBC)");
  // The factor is applied to the unrounded Morey value and the result is rounded once; converting
  // the SRM text already rounded to one decimal could give another last digit.
  EXPECT_EQ(Text("color").toStdString(), StrReal(MoreySrm(70) * 1.97, 5, 1));
  EXPECT_TRUE(comparison().contains("Color (Morey EBC)"));
  // Both sides come from displayed, rounded texts, so they can differ by a little more than
  // nothing; 0.06 leaves room for that and is still far too tight for an unconverted SRM figure.
  EXPECT_NEAR(ValReal(comparison_["colorMin"].toStdString()), style_min_srm * 1.97, 0.06);

  shell_.Session().figure_methods = FigureMethods();
  window_->FigureMethodsChanged();
  EXPECT_EQ(Text("colorLabel"), "Color");
  EXPECT_EQ(Text("ibuLabel"), "Hop IBUs");
  EXPECT_EQ(Text("color"), " 70.0");
  EXPECT_EQ(Text("hopIbus"), table_ibus);
}

// A brewer saves the same formulation again and again, changes it in between, reopens it and
// restarts the program: every time the tables hold what the window shows.
TEST_F(FormulatorWindowTest, SavedAgainAndAgainTheFormulationKeepsWhatTheWindowShows) {
  // Compares the stored record with the one the window's present fields would produce, so it holds
  // after any edit without listing expected values. The differences the table brings in are
  // applied first: the name is cut to 50 characters and the gravities are rounded to 3 decimals.
  // The window title shows only the first 37 characters of the name.
  const auto expect_stored_as_shown = [&] {
    RecipeData stored;
    ASSERT_TRUE(LoadRecipe(window_->recipeId(), &stored));
    RecipeData shown = FormulationRecipe(window_->formulation());
    shown.id = stored.id;
    shown.name = shown.name.substr(0, 50);
    EXPECT_EQ(stored.type, "F");
    EXPECT_EQ(stored.name, shown.name);
    EXPECT_EQ(stored.category, shown.category);
    EXPECT_EQ(stored.method, shown.method);
    EXPECT_DOUBLE_EQ(stored.volume, shown.volume);
    EXPECT_EQ(stored.unit, shown.unit);
    EXPECT_EQ(stored.efficiency, shown.efficiency);
    EXPECT_DOUBLE_EQ(stored.sg, RoundHalfAway(shown.sg, 3));
    EXPECT_DOUBLE_EQ(stored.fg, RoundHalfAway(shown.fg, 3));
    EXPECT_EQ(stored.lines, shown.lines);
    EXPECT_EQ(window_->windowTitle().toStdString(),
              "Recipe Formulator - " + stored.name.substr(0, 37));
  };
  // Fills the notes dialog through a temporary answer and puts the usual one back at once, so that
  // the next Save has its comparison accepted and recorded by Answer.
  const auto notes_become = [&](const QString& text) {
    dialogs_.answer = [text](QDialog& dialog) {
      dialog.findChild<QPlainTextEdit*>()->setPlainText(text);
      return static_cast<int>(QDialog::Accepted);
    };
    Click("notes");
    dialogs_.answer = [this](QDialog& dialog) { return Answer(dialog); };
  };

  OpenWindow(0);
  // 49 characters fit the 50 of the table but exceed the 37 of the title, so a mix-up of the two
  // lengths would show.
  Control<QLineEdit>("name")->setText(QString(49, 'A'));
  pick_ = {"Pale 2-Row"};
  Click("maltPick");
  pick_ = {"Cascade", "Hallertau"};
  Click("hopPick");
  notes_become("Ferment at 65 F\nDry hop a week");
  Click("save");
  const int32_t id = window_->recipeId();
  ASSERT_NE(id, 0);
  expect_stored_as_shown();
  {
    SCOPED_TRACE("changed and saved twice more, then saved unchanged");
    Click("maltPlus");  // "+" on the malt
    Click("save");
    expect_stored_as_shown();
    Control<QLineEdit>("volume")->setText("99.0");
    Control<QLineEdit>("efficiency")->setText("100");
    // QLineEdit sends editingFinished when the user leaves the field or presses Enter, not on
    // setText, so the test sends it to have the new fields taken up.
    emit Control<QLineEdit>("volume")->editingFinished();
    // The added line break at the end is the point: the notes must come back with it after the
    // restart, not trimmed.
    notes_become("Ferment at 65 F\nDry hop a week\n");
    Click("save");
    expect_stored_as_shown();
    Click("save");
    expect_stored_as_shown();
  }
  const QStringList malts = Lines("malts");
  const QStringList hops = Lines("hops");
  {
    SCOPED_TRACE("reopened and saved");
    OpenWindow(id);
    EXPECT_EQ(Lines("malts"), malts);
    EXPECT_EQ(Lines("hops"), hops);
    EXPECT_EQ(Text("volume"), "99.0");
    EXPECT_EQ(Text("efficiency"), "100");
    Click("save");
    expect_stored_as_shown();
  }
  {
    SCOPED_TRACE("after a restart");
    // The window goes before the restart so that it does not live on across it; OpenWindow would
    // delete it only afterwards.
    delete window_;
    Restart();
    OpenWindow(id);
    EXPECT_EQ(Lines("malts"), malts);
    EXPECT_EQ(Lines("hops"), hops);
    // The notes come back with CR LF line ends although the dialog was given bare line feeds.
    EXPECT_EQ(*window_->formulation().notes, "Ferment at 65 F\r\nDry hop a week\r\n");
    Click("save");
    expect_stored_as_shown();
    // Six saves have gone by at this point and added a single record, so each save after the first
    // replaced the stored recipe instead of adding another.
    EXPECT_EQ(LiveCount(kRecipeArea), 2);  // the placeholder and this recipe
  }
  {
    SCOPED_TRACE("a gravity the table cannot hold is refused, nothing written");
    // No editingFinished is needed here, because the malt edit below recalculates with the volume
    // field as it then stands.
    Control<QLineEdit>("volume")->setText("1.0");
    dialogs_.answer = [](QDialog& dialog) {
      Named<QLineEdit>(&dialog, "quantity")->setText("999");
      return static_cast<int>(QDialog::Accepted);
    };
    Click("maltEdit");
    dialogs_.answer = [this](QDialog& dialog) { return Answer(dialog); };
    EXPECT_EQ(Text("origGrav").toStdString(), "37.963");  // 1 + 0.037 x 999 / 1 x 100 %
    const std::string before = testing::DatabaseSnapshot();
    boxes_.shown.clear();
    // "37.963" takes six characters and the table has room for five, so the recipe is refused as a
    // whole and the earlier stored version stays as it was.
    Click("save");
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              "The starting gravity 37.963 does not fit the recipe table (5 characters with 3 "
              "decimals). Nothing was saved.");
    EXPECT_EQ(testing::DatabaseSnapshot(), before);
  }
}

// The hop dialog works in two places: alpha and minutes go into the formulation's line, and the
// new alpha also goes into the reference hop, so later picks start from 6.5 instead of 5.5.
TEST_F(FormulatorWindowTest, EditingAHopChangesItsLineAndTheReferenceHop) {
  OpenWindow(0);
  pick_ = {"Cascade"};
  Click("hopPick");
  dialogs_.answer = [](QDialog& dialog) {
    Named<QLineEdit>(&dialog, "alpha")->setText("6.5");
    Named<QLineEdit>(&dialog, "minutes")->setText("45");
    return static_cast<int>(QDialog::Accepted);
  };
  Click("hopEdit");
  EXPECT_EQ(Lines("hops")[0], " 1.00\toz.\tCascade        \t 6.5%\t45 min");
  const std::vector<std::string> reference = ReferenceHopLines();
  EXPECT_NE(std::find(reference.begin(), reference.end(), "Cascade        \t 6.5"),
            reference.end());
}

TEST_F(FormulatorWindowTest, WithNoHopsPickHopsSaysWhereTheyAreAddedAndOffersThatDialog) {
  // Both hops of the fixture are removed before the window opens, since the question appears only
  // when the list to pick from is empty.
  ASSERT_EQ(DeleteReferenceHop("Cascade"), ReferenceStatus::kDone);
  ASSERT_EQ(DeleteReferenceHop("Hallertau"), ReferenceStatus::kDone);
  OpenWindow(0);
  pick_ = {"Saaz"};
  struct Case {
    const char* name;
    MsgAnswer answer;
    bool hop_added;  // Hop Maintenance added a hop
    std::vector<int> run;
    QStringList selections;
  };
  // The order matters: the first two cases need an empty hop table, and the last one leaves Saaz
  // in it.
  const Case cases[] = {
      {"No: nothing opens", MsgAnswer::kNo, false, {}, {}},
      {"Yes: Hop Maintenance, which added none: no empty selection",
       MsgAnswer::kYes,
       false,
       {kCmHopMaintenance},
       {}},
      {"Yes, and a hop added there: its selection follows",
       MsgAnswer::kYes,
       true,
       {kCmHopMaintenance},
       {"Hop Selection"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.shown.clear();
    dialogs_.seen.clear();
    shell_.run_commands.clear();
    // The hop is added while the question is being answered, because the fake shell only records
    // the maintenance command and adds nothing itself. The window has to read the hops again after
    // that command to find it.
    boxes_.answer = [&](const ShownBox&) {
      if (c.hop_added) AddHop(0, "Saaz", 0, 3.5);
      return c.answer;
    };
    Click("hopPick");
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].caption, "Pick Hops");
    EXPECT_EQ(boxes_.shown[0].style, (MsgStyle{MsgButtons::kYesNo, MsgIcon::kQuestion}));
    EXPECT_NE(boxes_.shown[0].text.find("Options, Hop Maintenance"), std::string::npos);
    EXPECT_EQ(shell_.run_commands, c.run);
    QStringList seen;
    for (const auto& dialog : dialogs_.seen) seen << dialog.title;
    EXPECT_EQ(seen, c.selections);
  }
  // Only the third case reached a selection, so the list holds its one Saaz.
  EXPECT_EQ(Lines("hops").size(), 1);
  // With hops, Pick Hops asks nothing first.
  boxes_.shown.clear();
  Click("hopPick");
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(FormulatorWindowTest, TheCloseButtonClosesWithoutAskingTheFields) {
  OpenWindow(0);
  Control<QLineEdit>("volume")->setText("");
  // Closed by other means, the empty volume keeps the window open with its message.
  EXPECT_FALSE(window_->CanClose());
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Field is required");
  Click("close");
  // The closed window is deleted through a deferred event, which no event loop delivers in this
  // test, so it is sent by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());
  // Still the one message from CanClose: the button did not check the empty volume again.
  EXPECT_EQ(boxes_.shown.size(), 1u);
}

TEST_F(FormulatorWindowTest, AVolumeTypedWithAPointReadsAsTypedInACommaCountry) {
  // Set before the window is built, so its fields and figures use the decimal comma from the
  // start.
  SetCountryCode(49);
  OpenWindow(0);
  auto* volume = Control<QLineEdit>("volume");
  volume->setText("2.5");
  pick_ = {"Pale 2-Row"};
  Click("maltPick");
  // 1 + 0.037 x 1 / 2.5 x 0.75, not a batch of 25 gallons.
  EXPECT_EQ(Text("origGrav"), "1,011");
  EXPECT_EQ(Text("totalMalt"), " 1,00 lbs.");
  // The typed point is accepted and the field is then rewritten with the country's own comma. Had
  // the point been dropped, 25 gallons would give a gravity of about 1,001.
  EXPECT_EQ(volume->text(), "2,5");
  // The country setting outlives the window, so it is put back by hand. The checks above are all
  // EXPECT, which lets a failing test still get here.
  SetCountryCode(1);
}

TEST_F(FormulatorWindowTest, AStoredMaltGoneFromTheTableIsMarkedAndKept) {
  RecipeData r;
  r.name = "Old Ale";
  r.category = "No Such Style";
  r.method = "All Grain";
  r.volume = 5;
  r.unit = "gallons";
  r.efficiency = 75;
  r.lines = FormulationMemoLines(
      {{"  1.00\tlb.\tPale 2-Row               ", "  2.00\tlb.\tGone Malt                "},
       {},
       std::nullopt});
  // Storing through the pointer fills in r.id, which the window is opened with below.
  ASSERT_EQ(StoreFormulation(&r).status, StoreOutcome::Status::kStored);
  OpenWindow(r.id);
  auto* malts = Control<QListWidget>("malts");
  EXPECT_TRUE(malts->item(0)->toolTip().isEmpty());
  EXPECT_EQ(malts->item(1)->toolTip(), "not in the malt table");
  // Its weight counts, its gravity does not: 1 lb of Pale 2-Row only.
  EXPECT_EQ(Text("totalMalt"), " 3.00 lbs.");
  EXPECT_EQ(Text("origGrav"), "1.006");
  // A style no longer in the table is shown as stored and kept by the next save.
  EXPECT_EQ(Text("style"), "No Such Style");
  Click("save");
  EXPECT_EQ(comparison_["ogMin"], "");  // no figures of another style
  RecipeData back;
  ASSERT_TRUE(LoadRecipe(r.id, &back));
  EXPECT_EQ(back.category, "No Such Style");
  // The line must come back character for character, padding included, although the malt table
  // could no longer supply it.
  EXPECT_EQ(ReadFormulationMemo(back.lines).malt_lines[1],
            "  2.00\tlb.\tGone Malt                ");
}

TEST_F(FormulatorWindowTest, NotesTooLongForAMemoAreRefusedNotCut) {
  OpenWindow(0);
  QTest::keyClicks(Control<QWidget>("name"), "Long Notes");
  QString notes;
  // 1100 lines exceed the limit of 1024 by their number alone; each one is short.
  for (int i = 0; i < 1100; ++i) notes += QStringLiteral("line %1\n").arg(i);
  dialogs_.answer = [&notes](QDialog& dialog) {
    dialog.findChild<QPlainTextEdit*>()->setPlainText(notes);
    return static_cast<int>(QDialog::Accepted);
  };
  Click("notes");
  dialogs_.answer = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
  const std::string before = testing::DatabaseSnapshot();
  Click("save");
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_NE(boxes_.shown[0].text.find("at most 1024 lines"), std::string::npos)
      << boxes_.shown[0].text;
  EXPECT_EQ(testing::DatabaseSnapshot(), before);
  EXPECT_EQ(window_->recipeId(), 0);
  // The window still holds the full notes after the refusal, so nothing typed is lost. Each of the
  // 1100 line feeds became CR LF and adds one character: 9890 typed, 10990 held.
  EXPECT_EQ(window_->formulation().notes->size(), static_cast<size_t>(notes.size() + 1100));
}

TEST_F(FormulatorWindowTest, SaveToFileWritesUtf8LinesEndedByCrLf) {
  OpenWindow(0);
  // "Brau" with a-umlaut, CP437 132 in the tables, two bytes in UTF-8.
  Control<QLineEdit>("name")->setText(QString::fromUtf8("Br\xc3\xa4u"));
  TempDir dir;
  ScriptedFiles files;
  files.answers = {dir.path() + "/amber.txt"};
  EXPECT_TRUE(window_->HandleCommand(kCmSaveToFile));
  QFile file(files.answers[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // 38 blanks are what centering four characters in 80 columns gives, so the name is measured in
  // characters and not in its five UTF-8 bytes.
  EXPECT_TRUE(bytes.startsWith(QByteArray(38, ' ') + "Br\xc3\xa4u\r\n\r\nStyle      : "))
      << bytes.left(80).toStdString();
  // With no hops and no notes the text ends right after the hops heading, and that last line has
  // its line end too.
  EXPECT_TRUE(bytes.endsWith("\r\nHops:\r\n")) << bytes.right(40).toStdString();
  // Two line feeds in a row would mean an empty line ended without its carriage return.
  EXPECT_FALSE(bytes.contains("\n\n"));
}

TEST_F(FormulatorWindowTest, DeleteRemovesTheStoredRecipeAndClosesTheWindow) {
  RecipeData r;
  r.name = "Doomed";
  r.lines = FormulationMemoLines({});
  ASSERT_EQ(StoreFormulation(&r).status, StoreOutcome::Status::kStored);
  OpenWindow(r.id);
  boxes_.answer = [](const ShownBox&) { return MsgAnswer::kNo; };
  // The command counts as handled even when the question is answered No, so it is not passed on;
  // the recipe stays.
  EXPECT_TRUE(window_->HandleCommand(kCmDelete));
  EXPECT_TRUE(RecipeExists(r.id));
  boxes_.answer = [](const ShownBox&) { return MsgAnswer::kYes; };
  window_->HandleCommand(kCmDelete);
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].text, "Delete Recipe?");
  EXPECT_EQ(boxes_.shown[1].caption, "Recipe Deletion");
  EXPECT_FALSE(RecipeExists(r.id));
  // As with the Close button, the window's own deletion waits for a deferred event that the test
  // has to deliver.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());
}

TEST_F(FormulatorWindowTest, PrintAsksTheOptionsAndShowsItsStatusOnlyOnceThePrinterAccepts) {
  OpenWindow(0);
  Control<QLineEdit>("name")->setText("Amber Dream");
  int asked = 0;
  dialogs_.answer = [&asked](QDialog& dialog) {
    ++asked;
    EXPECT_EQ(dialog.windowTitle(), "Print Recipe");
    EXPECT_EQ(Named<QWidget>(&dialog, "text")->toolTip(), "The malts, the hops and the notes");
    Named<QAbstractButton>(&dialog, "statistics")->setChecked(false);
    return int(QDialog::Accepted);
  };
  {
    // A printer that refuses the document: no status window comes up.
    testing::RecordingPrinter refusing(RecordingDeviceSettings{.begin_status = 0});
    window_->HandleCommand(kCmPrint);
    EXPECT_EQ(boxes_.shown.size(), 1u);  // the print job's own message
    EXPECT_EQ(window_->findChild<StatusDialog*>(), nullptr);
  }
  testing::RecordingPrinter printer;
  window_->HandleCommand(kCmPrint);
  // Two commands, two option dialogs: the options were also asked for the refused job, so they
  // come before the printer is started.
  EXPECT_EQ(asked, 2);
  const std::vector<std::string> lines = printer.Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3], "Malts/Sugars:");  // the statistics were left out
  auto* status = window_->findChild<StatusDialog*>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->windowTitle(), "Print Status");
  EXPECT_EQ(status->line1(), "Printing Amber Dream");
  // The status window stays a child of the formulator after the job, only hidden, which is why its
  // texts can still be read here.
  EXPECT_FALSE(status->isVisible());
}

}  // namespace
}  // namespace diduv
