// Get Recipe, Get Template, Delete and Filter as the brewer meets them, on real tables with the
// fake shell: the recipe each opens through the child request, the messages, UnFilter in the
// three selection dialogs, Cancel during a filter run, and one drive of the real dialogs that
// filters the recipes and opens one from the list.
#include "recipes/recipe_selection.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "base/msgbox.h"
#include "database/lists.h"
#include "database/recipe_filter.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/settings.h"
#include "database/tables.h"
#include "recipes/recipe_filter_dialog.h"
#include "recipes/recipe_windows.h"
#include "testing/database_fixture.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

using Lines = std::vector<std::string>;

// What one selection dialog showed: its lines and whether UnFilter was enabled.
struct Shown {
  QStringList lines;
  bool unfilter_enabled = false;
};

// The fixture runs the commands against real tables, with shell_, dialogs_ and boxes_ in place of
// the shell, the person at the dialogs and the message boxes. A test sets pick_, press_ or
// filter_answer_, runs a command, then checks shown_, boxes_.shown and shell_.child_requests.
class RecipeSelectionTest : public testing::DatabaseTest {
 protected:
  // With sort order N the lines compared in these tests are bare recipe names, so pick_ and the
  // expected lists need no category column or padding.
  RecipeSelectionTest() {
    Open();
    SetSortOrder('N');
    // The answer reads pick_ and press_ when a dialog opens, so a test may change them between two
    // commands.
    dialogs_.answer = [this](QDialog& dialog) { return Answer(dialog); };
  }

  // Stores a recipe the way the program does and returns the id that StoreRecipe puts into r. The
  // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  int32_t Add(const std::string& name, std::vector<std::string> lines = {},
              const std::string& type = "T") {
    RecipeData r;
    r.name = name;
    r.type = type;
    r.category = "Ale";
    r.sg = 1.050;
    r.fg = 1.010;
    r.lines = std::move(lines);
    EXPECT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
    return r.id;
  }

  // Answers the selection dialog with pick (a line's text, or "" for the first) and the button
  // named by press ("ok", "cancel", "unfilter"); records what it showed.
  int Answer(QDialog& dialog) {
    // The selection dialog is recognised by its list named "recipes". A dialog without one goes to
    // filter_answer_, or counts as cancelled when the test has set none.
    auto* list = dialog.findChild<QListView*>("recipes");
    if (list == nullptr) return filter_answer_ ? filter_answer_(dialog) : QDialog::Rejected;
    Shown shown;
    QAbstractItemModel* model = list->model();
    // data() without a role gives the display text, so these are the lines after ShownLine has
    // trimmed their columns, not the raw lines of the list.
    for (int i = 0; i < model->rowCount(); ++i) shown.lines << model->index(i, 0).data().toString();
    shown.unfilter_enabled = dialog.findChild<QPushButton*>("unfilter")->isEnabled();
    shown_.push_back(shown);
    // The help context has to be read while the dialog is up, because the command's
    // ScopedHelpContext puts the former one back on return.
    help_seen_.push_back(shell_.HelpContext());
    // A pick that matches no line leaves the first line current, the one ChooseRecipeLine
    // selected.
    if (!pick_.empty()) {
      const QModelIndexList found = model->match(
          model->index(0, 0), Qt::DisplayRole, QString::fromStdString(pick_), 1, Qt::MatchExactly);
      if (!found.isEmpty()) list->setCurrentIndex(found.first());
    }
    // A real click runs the dialog's own connections, so the result is the one the program sets: 1
    // for OK, 0 for Cancel, 103 for UnFilter.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromStdString(press_)),
                      Qt::LeftButton);
    return dialog.result();
  }

  // Joins text and caption of every box, so that one comparison checks the wording, the number of
  // boxes and their order.
  static std::vector<std::string> Texts(const std::vector<ShownBox>& boxes) {
    std::vector<std::string> texts;
    for (const ShownBox& b : boxes) texts.push_back(b.text + " / " + b.caption);
    return texts;
  }

  FakeShell shell_;
  ScriptedDialogs dialogs_;
  ScriptedBoxes boxes_;
  // Stands in for the brewer at the filter dialog; its return value becomes that dialog's result.
  std::function<int(QDialog&)> filter_answer_;
  std::string pick_;
  std::string press_ = "ok";
  // Gets one entry per selection dialog answered by Answer(), so an empty vector means that none
  // was opened.
  std::vector<Shown> shown_;
  std::vector<int32_t> help_seen_;
};

TEST_F(RecipeSelectionTest, GetRecipeOpensTheKindOfWindowTheRecipeNeeds) {
  const int32_t amber = Add("Amber");
  const int32_t designed = Add("Designed", {}, "F");
  // Ids run on from amber: Designed is amber + 1, this Bitter amber + 2 and the next amber + 3.
  // The last case can therefore tell which of the two equal names was opened.
  Add("Bitter");
  Add("Bitter");  // the same line twice: listed once, the first in name order opens
  struct Case {
    const char* name;
    std::string pick;
    ChildRequest request;
  } cases[] = {
      {"a free-text recipe opens a recipe window", "Amber", {kRecipeWindowKind, amber}},
      {"a formulated one opens the formulator", "Designed", {kFormulatorKind, designed}},
      {"of equal names the first opens", "Bitter", {kRecipeWindowKind, amber + 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake shell collects requests from call to call; without clearing them the size check
    // would fail from the second case on.
    shell_.child_requests.clear();
    pick_ = c.pick;
    GetRecipe(shell_);
    ASSERT_EQ(shell_.child_requests.size(), 1u);
    EXPECT_EQ(shell_.child_requests[0], c.request);
  }
  // Four recipes give three lines, in name order and not in the order they were added.
  EXPECT_EQ(shown_.back().lines, (QStringList{"Amber", "Bitter", "Designed"}));
  EXPECT_FALSE(shown_.back().unfilter_enabled);
  EXPECT_EQ(help_seen_.back(), kHelpGetRecipe);
  EXPECT_EQ(shell_.help_context, kHelpMainWindow);  // restored
  EXPECT_TRUE(boxes_.shown.empty());
}

// With no recipes at all, GetRecipe builds a list that stays empty and GetTemplate finds no lines,
// so both end in a message before any dialog opens. Both messages carry the caption "Get Recipe".
TEST_F(RecipeSelectionTest, MessagesWhenThereIsNothingToPick) {
  GetRecipe(shell_);
  GetTemplate(shell_);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Texts(boxes_.shown),
            (std::vector<std::string>{"No matching recipes found. / Get Recipe",
                                      "No templates found. / Get Recipe"}));
  for (const ShownBox& b : boxes_.shown)
    EXPECT_EQ(b.style, (MsgStyle{MsgButtons::kOk, MsgIcon::kInformation}));
  EXPECT_TRUE(shell_.child_requests.empty());
}

TEST_F(RecipeSelectionTest, NameGoneMeanwhileSaysSoAndOpensNothing) {
  const int32_t amber = Add("Amber");
  // Building the list first matters: GetRecipe rebuilds an empty list only, so it goes on to offer
  // the stale line for Amber.
  BuildRecipeList();
  // DeleteRecipe takes the record out of the table but leaves its line in the list, which makes
  // FindRecipeByName fail after the pick.
  DeleteRecipe(amber);  // behind the list's back
  GetRecipe(shell_);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Error - Ambernot found");
  EXPECT_EQ(boxes_.shown[0].caption, "Error");
  EXPECT_EQ(boxes_.shown[0].style, (MsgStyle{MsgButtons::kOk, MsgIcon::kStop}));
  EXPECT_TRUE(shell_.child_requests.empty());
}

// The lower-case name must be missing from the list, since the "Template" prefix is matched with
// its case. Template Stout is of type F, yet the request is kTemplateCopyKind and not
// kFormulatorKind.
TEST_F(RecipeSelectionTest, TemplateStartsARecipeWindowFromTheTemplate) {
  Add("template lower case");
  const int32_t stout = Add("Template Stout", {}, "F");
  Add("Template Ale");
  pick_ = "Template Stout";
  GetTemplate(shell_);
  EXPECT_EQ(shown_.back().lines, (QStringList{"Template Ale", "Template Stout"}));
  EXPECT_EQ(help_seen_.back(), kHelpGetTemplate);
  ASSERT_EQ(shell_.child_requests.size(), 1u);
  EXPECT_EQ(shell_.child_requests[0], (ChildRequest{kTemplateCopyKind, stout}));
}

// The same pick is answered with No and then with Yes. The log entry belongs to Amber, and the hop
// and tasting hang on log entry 1, so deleting the recipe has to reach them through the log.
TEST_F(RecipeSelectionTest, DeleteTakesTheRecipeWithItsLogOnlyOnYes) {
  const int32_t amber = Add("Amber");
  Add("Bitter");
  AddLog(1, amber, "03/14/1994");
  AddHop(1, "Cascade", 60, 5.5);
  AddTasting(1, 1, "04/01/1994");
  pick_ = "Amber";

  boxes_.answer = [](const ShownBox&) { return MsgAnswer::kNo; };
  DeleteRecipeFromList(shell_);
  EXPECT_TRUE(RecipeExists(amber));

  boxes_.answer = [](const ShownBox&) { return MsgAnswer::kYes; };
  DeleteRecipeFromList(shell_);
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(boxes_.shown[1].text, "Delete Amber?");
  EXPECT_EQ(boxes_.shown[1].caption, "Recipe Deletion");
  EXPECT_EQ(boxes_.shown[1].style, (MsgStyle{MsgButtons::kYesNoCancel, MsgIcon::kQuestion}));
  EXPECT_FALSE(RecipeExists(amber));
  EXPECT_EQ(RecipeList().items(), Lines{"Bitter"});
  EXPECT_EQ(LiveCount(kLogArea), 1);  // the placeholder
  EXPECT_EQ(LiveCount(kHopArea), 1);
  EXPECT_EQ(LiveCount(kTastingArea), 1);
  EXPECT_TRUE(shell_.child_requests.empty());
}

TEST_F(RecipeSelectionTest, UnFilterInEveryDialogDropsTheFilter) {
  Add("Amber", {"cascade"});
  Add("Bitter");
  Add("Template Ale", {"cascade"});
  using Command = void (*)(ShellServices&);
  const struct {
    const char* name;
    Command command;
  } cases[] = {
      {"Get Recipe", GetRecipe}, {"Get Template", GetTemplate}, {"Delete", DeleteRecipeFromList}};
  press_ = "unfilter";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecipeFilter f;
    // The recipes hold "cascade" in lower case, so this also checks that the search ignores case.
    f.search_text = "CASCADE";
    // The filter must be run anew for each command, because UnFilter in the round before dropped
    // both the filter and its list.
    ASSERT_TRUE(RunRecipeFilter(f, nullptr));
    ASSERT_EQ(RecipeList().items(), (Lines{"Amber", "Template Ale"}));
    c.command(shell_);
    EXPECT_TRUE(shown_.back().unfilter_enabled);
    EXPECT_FALSE(FilterActive());
    // The reset leaves the list empty rather than rebuilding it; the next Get Recipe finds it
    // empty and builds it in full, as the last part of this test shows.
    EXPECT_TRUE(RecipeList().empty());
    EXPECT_TRUE(shell_.child_requests.empty());
  }
  press_ = "cancel";
  GetRecipe(shell_);
  EXPECT_EQ(shown_.back().lines, (QStringList{"Amber", "Bitter", "Template Ale"}));
  EXPECT_FALSE(shown_.back().unfilter_enabled);
}

// The Filter command driven through its real dialogs: a lower-case word typed into the search
// text, OK, then a double-click on the one recipe listed.
TEST_F(RecipeSelectionTest, FilterThenOpenARecipeFromTheList) {
  // The search has two lines, cascade and yeast. Amber holds the first alone, Bitter both and
  // Porter neither; two rows are expected, so one matching line is enough.
  Add("Amber", {"8 lb pale malt", "1 oz Cascade at 60 min"});
  const int32_t bitter = Add("Bitter", {"2 oz CASCADE", "ale yeast"});
  Add("Porter", {"chocolate malt"});
  filter_answer_ = [this](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "DIDUV Filter");
    EXPECT_EQ(shell_.HelpContext(), kHelpFilter);
    auto* text = dialog.findChild<QPlainTextEdit*>("searchText");
    QTest::keyClicks(text, "cascade");
    // Return starts a second line in the search text, which is kept with CR LF in the filter and
    // read back from the field with LF.
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "yeast");
    auto* logged = dialog.findChild<QCheckBox*>("loggedOnly");
    EXPECT_FALSE(logged->isChecked());
    QTest::mouseClick(dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
    return dialog.result();
  };
  std::vector<QString> status_lines;
  // The observer is attached before the command runs, so that it also catches the title and
  // heading lines.
  StatusDialog* status = shell_.MainStatusDialog(true);
  status->setLineObserver([&](int line, const QString& text) {
    status_lines.push_back(QString::number(line) + " " + text);
  });
  // The selection dialog: both recipes holding the word, picked with a double-click.
  dialogs_.answer = [this](QDialog& dialog) {
    auto* list = dialog.findChild<QListView*>("recipes");
    if (list == nullptr) return filter_answer_(dialog);
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_TRUE(dialog.findChild<QPushButton*>("unfilter")->isEnabled());
    EXPECT_EQ(list->currentIndex().row(), 0);
    // Row 1 is Bitter, while the dialog starts on row 0, so opening Bitter shows that the
    // double-click chose the row. The position is in viewport coordinates, hence the clicks go to
    // the viewport.
    const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
    // Qt's item views send doubleClicked when the row was already the pressed one, so a single
    // click comes first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    return dialog.result();
  };

  FilterRecipes(shell_);

  ASSERT_EQ(shell_.child_requests.size(), 1u);
  EXPECT_EQ(shell_.child_requests[0], (ChildRequest{kRecipeWindowKind, bitter}));
  EXPECT_EQ(status_lines,
            (std::vector<QString>{"0 Filter Status", "1 Filtering Recipes", "2 Filtering Amber",
                                  "2 Filtering Bitter", "2 Filtering Porter"}));
  EXPECT_FALSE(status->isVisible());
  EXPECT_EQ(shell_.help_context, kHelpMainWindow);
  ASSERT_NE(ActiveRecipeFilter(), nullptr);
  EXPECT_EQ(ActiveRecipeFilter()->search_text, "cascade\r\nyeast");
  EXPECT_TRUE(boxes_.shown.empty());

  // The next Filter shows the criteria again; Cancel keeps the filter as it was.
  filter_answer_ = [](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("searchText")->toPlainText(), "cascade\nyeast");
    return static_cast<int>(QDialog::Rejected);
  };
  FilterRecipes(shell_);
  EXPECT_TRUE(FilterActive());
  // Still the one request from before: a cancelled Filter does not go on to the selection dialog.
  EXPECT_EQ(shell_.child_requests.size(), 1u);
}

TEST_F(RecipeSelectionTest, CancelDuringTheRunResetsTheFilter) {
  // All four recipes match "malt", so an empty result can come from the cancelled run alone.
  for (const char* name : {"Amber", "Bitter", "Porter", "Stout"}) Add(name, {"malt"});
  filter_answer_ = [](QDialog& dialog) {
    QTest::keyClicks(dialog.findChild<QPlainTextEdit*>("searchText"), "malt");
    QTest::mouseClick(dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
    return dialog.result();
  };
  StatusDialog* status = shell_.MainStatusDialog(true);
  status->setLineObserver([status](int line, const QString& text) {
    // Cancel is pressed from inside the run, at the second of four recipes, when one match has
    // already been seen.
    if (line == 2 && text == "Filtering Bitter") status->findChild<QPushButton*>("cancel")->click();
  });
  FilterRecipes(shell_);
  EXPECT_EQ(Texts(boxes_.shown),
            (std::vector<std::string>{"No matching recipes found. / Get Recipe"}));
  // The partly filtered list is not offered: the message appears in place of the selection dialog.
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(FilterActive());

  press_ = "cancel";
  GetRecipe(shell_);
  EXPECT_EQ(shown_.back().lines, (QStringList{"Amber", "Bitter", "Porter", "Stout"}));
}

}  // namespace
}  // namespace diduv
