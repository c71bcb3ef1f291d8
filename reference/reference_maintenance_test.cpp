// The maintenance dialogs driven offscreen on real tables: a malt added, corrected and deleted
// through the real forms, the "already exists!" messages with their captions, a style range the
// wrong way round refused, Edit and Delete on an empty list, and the hop names handed back to
// HopNameList.
#include "reference/reference_maintenance.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <deque>
#include <functional>

#include "base/msgbox.h"
#include "controls/edit_fields.h"
#include "database/lists.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/settings.h"
#include "reference/reference_windows.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

using Step = std::function<int(QDialog&)>;

// Runs the hop, malt and style maintenance dialogs from a queue of scripted answers. A test queues
// steps with Then, in the order the dialogs will open, and then calls the maintenance function,
// during which they run. The list's step comes first; when it clicks Add or Edit, the details
// dialog opens inside that click and takes the next step, so the list's step continues once the
// details have closed. Message boxes are answered Yes and recorded in boxes_, and the tests
// compare what was shown with what the tables and HopNameList hold.
class ReferenceMaintenanceTest : public testing::DatabaseTest {
 protected:
  ReferenceMaintenanceTest() {
    // The seed files have to be in place before Open, which works on them.
    CopySeedFiles();
    Open();
    // This hop goes into the table only. HopNameList stays empty, so a test that needs a line in
    // the hop list adds the name itself.
    AddHop(0, "Cascade", 0, 5.5);
    dialogs_.answer = [this](QDialog& dialog) {
      if (steps_.empty()) {
        // A dialog nobody planned for fails the test and is turned away, so the run goes on
        // instead of waiting for an answer.
        ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
        return static_cast<int>(QDialog::Rejected);
      }
      // The step leaves the queue before it runs, because a click inside it can open the next
      // dialog, which must find its own step at the front.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      return step(dialog);
    };
    // Yes lets the delete confirmation go through; boxes with only an OK button get the same
    // answer.
    boxes_.answer = [](const ShownBox&) { return MsgAnswer::kYes; };
  }

  // The dialogs the test answers, in the order they open.
  void Then(Step step) { steps_.push_back(std::move(step)); }

  // The dialog's button or field of that name in its form.
  static void Click(QDialog& dialog, const char* name) {
    auto* button = Named<QPushButton>(&dialog, QString::fromLatin1(name));
    // A failed ASSERT leaves only this helper, not the test, so the step carries on after a
    // missing button.
    ASSERT_NE(button, nullptr);
    button->click();
  }
  static void Type(QDialog& dialog, const char* name, const QString& text) {
    auto* edit = Named<QLineEdit>(&dialog, QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
  }
  static QString Text(QDialog& dialog, const char* name) {
    auto* edit = Named<QLineEdit>(&dialog, QString::fromLatin1(name));
    // ASSERT needs a function returning void, so a missing field gives an empty text here and the
    // caller's comparison fails.
    return edit == nullptr ? QString() : edit->text();
  }
  // Presses OK of a details dialog; its result says whether it closed.
  static int Ok(QDialog& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // A dialog that refused OK still has its initial result, Rejected, the same value a cancelled
    // one has. A caller that gets Rejected must therefore close the dialog itself.
    return dialog.result();
  }
  static QTreeWidget* List(QDialog& dialog) { return Named<QTreeWidget>(&dialog, "list"); }
  static QString Current(QDialog& dialog) {
    const QTreeWidgetItem* item = List(dialog)->currentItem();
    // Trimmed, so that names stored with trailing blanks compare equal to the plain name.
    return item == nullptr ? QString() : item->text(0).trimmed();
  }

  FakeShell shell_;
  ScriptedDialogs dialogs_;
  ScriptedBoxes boxes_;
  // Answers still to be given, front first. An empty queue at the end shows that each expected
  // dialog did open.
  std::deque<Step> steps_;
};

TEST_F(ReferenceMaintenanceTest, MaltIsAddedCorrectedAndDeletedThroughTheForms) {
  // Counted beforehand, so the test doesn't depend on how many malts the seed files hold.
  const size_t malts = ListMalts().size();
  Then([&](QDialog& list) {
    EXPECT_EQ(list.windowTitle(), "Malt/Sugar Maintenance");
    EXPECT_EQ(shell_.help_context, kHelpMaltMaintenance);
    EXPECT_EQ(List(list)->topLevelItemCount(), static_cast<int>(malts));
    EXPECT_EQ(List(list)->indexOfTopLevelItem(List(list)->currentItem()), 0);
    EXPECT_EQ(List(list)->headerItem()->text(1), "OG");
    Click(list, "add");  // Add
    // Both details steps run inside these clicks: here the add is finished and the new line is
    // already the current one.
    EXPECT_EQ(Current(list), "Spelt Malt");
    EXPECT_EQ(List(list)->currentItem()->text(1), "1.036");
    Click(list, "edit");  // Edit
    // Looked up in lower case although the name was saved as "SPELT malt": the search ignores
    // letter case.
    const auto malt = FindMalt("spelt malt");
    EXPECT_TRUE(malt.has_value());
    if (malt) {
      // Only the ten typed characters are compared, so blanks after the name don't matter.
      EXPECT_EQ(malt->name.substr(0, 10), "SPELT malt");
      EXPECT_DOUBLE_EQ(malt->gravity, 1.036);
      EXPECT_DOUBLE_EQ(malt->lovibond, 3.5);
      EXPECT_FALSE(malt->mash);
    }
    EXPECT_EQ(Current(list), "SPELT malt");
    EXPECT_EQ(List(list)->currentItem()->text(3), "N");
    Click(list, "remove");  // Delete
    // One added and one deleted brings the list back to its first count.
    EXPECT_EQ(List(list)->topLevelItemCount(), static_cast<int>(malts));
    return static_cast<int>(QDialog::Accepted);
  });
  Then([&](QDialog& details) {
    EXPECT_EQ(details.windowTitle(), "Malt/Sugar Details");
    EXPECT_TRUE(details.findChild<QCheckBox*>()->isChecked());  // "Mash" for a new malt
    Type(details, "name", "Spelt Malt");
    Type(details, "gravity", "1.036");
    Type(details, "lovibond", "2.5");
    return Ok(details);
  });
  Then([&](QDialog& details) {
    EXPECT_EQ(Text(details, "name"), "Spelt Malt");
    EXPECT_EQ(Text(details, "gravity"), "1.036");
    // Shown in a width of five with one decimal, so 2.5 gets two blanks in front.
    EXPECT_EQ(Text(details, "lovibond"), "  2.5");
    // Add wrote the malt to the table at once, while the list was still open.
    EXPECT_TRUE(FindMalt("Spelt Malt").has_value());
    Type(details, "name", "SPELT malt");  // only the letter case: no existence check
    Type(details, "lovibond", "3.5");
    details.findChild<QCheckBox*>()->setChecked(false);
    return Ok(details);
  });
  MaltMaintenance(shell_);

  EXPECT_TRUE(steps_.empty());
  // The malt help context lasts only as long as the dialog; afterwards the main window's is back.
  EXPECT_EQ(shell_.help_context, kHelpMainWindow);
  // The delete question is the only box, which also proves that the change of letter case raised
  // no "already exists!".
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Delete SPELT malt?");
  EXPECT_EQ(boxes_.shown[0].caption, "Delete Confirmation");
  EXPECT_EQ(boxes_.shown[0].style, (MsgStyle{MsgButtons::kYesNoCancel, MsgIcon::kQuestion}));
  EXPECT_FALSE(FindMalt("Spelt Malt").has_value());
  // The deleted malt no longer counts as live, but its record is still counted among the deleted
  // ones of the area.
  EXPECT_EQ(DeletedCount(kMaltArea), 1);
  EXPECT_EQ(ListMalts().size(), malts);
}

// What a details dialog shows: the texts of its fields and the state of its check box, in
// creation order.
QStringList Shown(QDialog& details) {
  QStringList shown;
  for (QLineEdit* edit : details.findChildren<QLineEdit*>()) shown << edit->text();
  for (QCheckBox* box : details.findChildren<QCheckBox*>()) shown << (box->isChecked() ? "Y" : "N");
  return shown;
}

// The texts with every number written alike: "0" as typed and " 0.0" as shown again are one
// value.
QStringList Values(const QStringList& texts) {
  QStringList values;
  for (const QString& text : texts) {
    const QString bare = text.trimmed();
    // A text is a number when each of its characters is a digit or a dot: "  2.5" trims to three
    // characters with three matches and becomes "2.500". The empty text needs its own test, since
    // zero matches would equal its size of zero.
    const bool number = !bare.isEmpty() && bare.count(QRegularExpression("[0-9.]")) == bare.size();
    values << (number ? QString::number(ValReal(bare.toStdString()), 'f', 3) : text);
  }
  return values;
}

// Each list's entry added at the limits of its fields, saved unchanged and changed, reopened
// and after a restart: every time its details show what they showed when OK was pressed, so the
// table holds what the dialog showed.
TEST_F(ReferenceMaintenanceTest, EntriesSavedAgainAndAgainKeepWhatTheDetailsShow) {
  struct Case {
    const char* name;
    std::function<void(ShellServices&)> dialog;
    QString entry;                                       // its name at the name's capacity
    std::vector<std::pair<const char*, QString>> typed;  // by field name
    // The field retyped in the second round, with its new value.
    std::pair<const char*, QString> change;
  };
  const Case cases[] = {
      {"hop", HopMaintenance, QString(15, 'H'), {{"aau", "99.9"}}, {"aau", "0"}},
      {"malt",
       MaltMaintenance,
       QString(25, 'M'),
       {{"gravity", "1.999"}, {"lovibond", "999.9"}},
       {"gravity", "0.001"}},
      {"style",
       StyleMaintenance,
       QString(25, 'S'),
       {{"min_gravity", "0"},
        {"max_gravity", "1.999"},
        {"min_alcohol", "0"},
        {"max_alcohol", "99.9"},
        {"min_ibu", "0"},
        {"max_ibu", "100"},
        {"min_srm", "0"},
        {"max_srm", "999.0"}},
       {"max_ibu", "99"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list answered with the entry's line selected and Edit pressed.
    const auto edit_entry = [&] {
      Then([&](QDialog& list) {
        QTreeWidget* tree = List(list);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
          // The name must match in full, so this also relies on the name having been cut to its
          // capacity when it was added.
          if (tree->topLevelItem(i)->text(0).trimmed() == c.entry) {
            tree->setCurrentItem(tree->topLevelItem(i));
          }
        }
        Click(list, "edit");
        return static_cast<int>(QDialog::Accepted);
      });
    };
    // The entry edited: its details shown into *shown and OK pressed after change (when given).
    const auto edit = [&](QStringList* shown, bool change) {
      edit_entry();
      // shown and change are copied because they are parameters of edit, which has returned by the
      // time the dialog runs this step. The list behind the pointer must live until then.
      Then([&, shown, change](QDialog& details) {
        if (change) Type(details, c.change.first, c.change.second);
        *shown = Shown(details);
        return Ok(details);
      });
    };
    // The details dialog of the entry as it opens, answered with Cancel.
    const auto reopened = [&] {
      QStringList shown;
      edit_entry();
      Then([&](QDialog& details) {
        shown = Shown(details);
        details.reject();
        return details.result();
      });
      // The dialog runs before this lambda returns, so the steps may refer to its local list.
      c.dialog(shell_);
      return shown;
    };

    QStringList added, first, second, changed;
    Then([&](QDialog& list) {
      Click(list, "add");
      return static_cast<int>(QDialog::Accepted);
    });
    Then([&](QDialog& details) {
      details.findChild<RequiredEdit*>()->setText(c.entry + "x");  // one over: cut while typed
      for (const auto& [id, text] : c.typed) Type(details, id, text);
      added = Shown(details);
      return Ok(details);
    });
    c.dialog(shell_);
    // No box means that the values at the limits were accepted and the name was new.
    EXPECT_TRUE(boxes_.shown.empty());
    {
      SCOPED_TRACE("saved unchanged twice");
      edit(&first, false);
      c.dialog(shell_);
      // Opened again and cancelled, the details must match to the character what was on show when
      // OK was pressed.
      EXPECT_EQ(reopened(), first);
      edit(&second, false);
      c.dialog(shell_);
      EXPECT_EQ(reopened(), second);
      EXPECT_EQ(second, first);
      // The typed texts can differ in form from those shown again, so they are compared by value:
      // "0" and " 0.0" both become "0.000".
      EXPECT_EQ(Values(first), Values(added));
    }
    {
      SCOPED_TRACE("changed, then saved unchanged");
      edit(&changed, true);
      c.dialog(shell_);
      const QStringList shown = reopened();
      EXPECT_EQ(Values(shown), Values(changed));
      // From here on the text as formatted by the dialog is the reference, so the later
      // comparisons can be exact.
      changed = shown;
      edit(&second, false);
      c.dialog(shell_);
      EXPECT_EQ(second, changed);
    }
    {
      SCOPED_TRACE("after a restart");
      Restart();
      // The entry must come back from storage unchanged, not just from memory.
      EXPECT_EQ(reopened(), changed);
    }
    // A step left over would answer a dialog of the next case.
    EXPECT_TRUE(steps_.empty());
    EXPECT_TRUE(boxes_.shown.empty());
  }
}

// The name is the one field every details dialog requires; blanks alone do not fill it.
TEST_F(ReferenceMaintenanceTest, ANameIsRequiredInEveryDetailsDialog) {
  struct Case {
    const char* name;
    std::function<void(ShellServices&)> dialog;
    int area;
  };
  const Case cases[] = {{"hop", HopMaintenance, kHopArea},
                        {"malt", MaltMaintenance, kMaltArea},
                        {"style", StyleMaintenance, kStyleArea}};
  for (const Case& c : cases) {
    // Only "Z" counts as a name. The other fields are left as they open, which shows that none of
    // them is required.
    for (const QString& typed : {QString(), QStringLiteral("  "), QStringLiteral("Z")}) {
      SCOPED_TRACE(std::string(c.name) + " named '" + typed.toStdString() + "'");
      // The fixture lives through the whole loop, so boxes of the previous round have to be
      // removed.
      boxes_.shown.clear();
      const int32_t before = LiveCount(c.area);
      int closed = -1;
      Then([&](QDialog& list) {
        Click(list, "add");
        return static_cast<int>(QDialog::Accepted);
      });
      Then([&](QDialog& details) {
        details.findChild<RequiredEdit*>()->setText(typed);
        closed = Ok(details);
        // After a refused OK the details are still open and have to be cancelled for the list to
        // go on.
        if (closed != QDialog::Accepted) details.reject();
        return details.result();
      });
      c.dialog(shell_);
      const bool named = !typed.trimmed().isEmpty();
      EXPECT_EQ(closed == QDialog::Accepted, named);
      // One more live record for "Z", none for the empty and blank names.
      EXPECT_EQ(LiveCount(c.area), before + (named ? 1 : 0));
      if (!named) {
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text, "Field is required");
        EXPECT_EQ(boxes_.shown[0].caption, "Data error");
      } else {
        EXPECT_TRUE(boxes_.shown.empty());
      }
    }
  }
}

TEST_F(ReferenceMaintenanceTest, AddingAnExistingNameTellsItUnderTheListsCaption) {
  struct Case {
    const char* name;
    std::function<void(ShellServices&)> dialog;
    int area;
    QString typed;
    std::string text;
    std::string caption;
  };
  // "Cascade" comes from the constructor and is not in HopNameList, so the hop case shows that the
  // table is searched too. The other two names differ from the stored ones in letter case only.
  const Case cases[] = {
      {"hop", HopMaintenance, kHopArea, "Cascade", "Cascade already exists!", "Hop Addition"},
      {"malt in other case", MaltMaintenance, kMaltArea, "pale ale MALT",
       "pale ale MALT already exists!", "Malt Addition"},
      {"style in other case", StyleMaintenance, kStyleArea, "blonde ale",
       "blonde ale already exists!", "AHA Style Addition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.shown.clear();
    const int32_t before = LiveCount(c.area);
    Then([&](QDialog& list) {
      Click(list, "add");
      return static_cast<int>(QDialog::Accepted);
    });
    Then([&](QDialog& details) {
      details.findChild<RequiredEdit*>()->setText(c.typed);
      return Ok(details);
    });
    c.dialog(shell_);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    // The message repeats the name as typed, not as stored.
    EXPECT_EQ(boxes_.shown[0].text, c.text);
    EXPECT_EQ(boxes_.shown[0].caption, c.caption);
    EXPECT_EQ(boxes_.shown[0].style, (MsgStyle{MsgButtons::kOk, MsgIcon::kInformation}));
    EXPECT_EQ(LiveCount(c.area), before);
  }
}

TEST_F(ReferenceMaintenanceTest, StyleRangeTheWrongWayRoundIsRefusedOnOk) {
  Then([&](QDialog& list) {
    Click(list, "add");
    return static_cast<int>(QDialog::Accepted);
  });
  Then([&](QDialog& details) {
    Type(details, "name", "Grodziskie");
    // The other three ranges stay empty, so the IBU pair is the only one that can be reversed.
    Type(details, "min_ibu", "40");
    Type(details, "max_ibu", "30");
    EXPECT_EQ(Ok(details), QDialog::Rejected);  // still open
    // The refused minimum is selected, ready to be typed over.
    EXPECT_EQ(Named<QLineEdit>(&details, "min_ibu")->selectedText(), "40");
    details.reject();
    return details.result();
  });
  // Queuing the steps has changed nothing yet; they run inside StyleMaintenance, so this is the
  // count before the attempt.
  const int32_t before = LiveCount(kStyleArea);
  StyleMaintenance(shell_);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Hop IBUs: Minimum is above Maximum");
  EXPECT_EQ(boxes_.shown[0].caption, "Data error");
  EXPECT_EQ(LiveCount(kStyleArea), before);
}

TEST_F(ReferenceMaintenanceTest, HopListGoesBackToHopNameListAndEmptyListsIgnoreEditAndDelete) {
  // HopNameList starts empty here: Edit and Delete find no line and do nothing.
  Then([&](QDialog& list) {
    EXPECT_EQ(list.windowTitle(), "Hop Maintenance");
    // isVisibleTo tells whether the button would show within the list, whatever the state of the
    // window itself.
    EXPECT_FALSE(Named<QPushButton>(&list, "help")->isVisibleTo(&list));
    // Had Edit opened a dialog, it would have used up the step meant for Add, and Add would then
    // fail as unexpected.
    Click(list, "edit");
    Click(list, "remove");
    Click(list, "add");
    EXPECT_EQ(Current(list), "Fuggle");
    return static_cast<int>(QDialog::Accepted);
  });
  Then([&](QDialog& details) {
    EXPECT_EQ(details.windowTitle(), "Hop Details");
    Type(details, "name", "Fuggle");
    Type(details, "aau", "4.5");
    return Ok(details);
  });
  HopMaintenance(shell_);
  EXPECT_TRUE(boxes_.shown.empty());
  // "Cascade" is in the table but not here: the names handed back are those of the dialog's list.
  EXPECT_EQ(HopNameList().items(), std::vector<std::string>{"Fuggle"});
  ASSERT_TRUE(FindReferenceHop("Fuggle").has_value());
  EXPECT_DOUBLE_EQ(FindReferenceHop("Fuggle")->alpha, 4.5);
}

TEST_F(ReferenceMaintenanceTest, HopShownWithItsTrailingBlanksSavesUnchanged) {
  HopNameList().Add("Cascade");
  Then([&](QDialog& list) {
    Click(list, "edit");
    return static_cast<int>(QDialog::Accepted);
  });
  Then([&](QDialog& details) {
    // Seven letters and eight blanks fill the hop name's capacity of 15.
    EXPECT_EQ(Text(details, "name"), "Cascade        ");
    EXPECT_EQ(Text(details, "aau"), " 5.5");
    return Ok(details);
  });
  HopMaintenance(shell_);
  // Saving the padded name is not taken for a second "Cascade".
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_EQ(FindReferenceHop("Cascade")->name, "Cascade        ");
  EXPECT_EQ(HopNameList().items(), std::vector<std::string>{"Cascade"});
}

}  // namespace
}  // namespace diduv
