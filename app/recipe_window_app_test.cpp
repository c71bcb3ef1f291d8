// The recipe window in the real main window: New Recipe opens it and enables its commands, F2
// saves through the details dialog, Get Recipe opens it again by its ID, and the program's end
// asks about a changed recipe; the Edit commands' keys in its text and in a log window's fields.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/app_test_util.h"
#include "app/main_window.h"
#include "base/msgbox.h"
#include "controls/clipboard_edit.h"
#include "database/recipe_store.h"
#include "log/log_windows.h"
#include "recipes/recipe_window.h"
#include "recipes/recipe_windows.h"
#include "shell/command_ids.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

class RecipeWindowAppTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartProgram();
  }
  void TearDown() override {
    boxes_.answer = [](const ShownBox&) { return MsgAnswer::kNo; };
    MainWindowFixture::TearDown();
  }

  RecipeWindow* Active() const { return dynamic_cast<RecipeWindow*>(w_->activeChild()); }
};

TEST_F(RecipeWindowAppTest, NewRecipeSavedWithF2AndOpenedAgainById) {
  w_->DispatchCommand(kCmNewRecipe);
  RecipeWindow* recipe = Active();
  ASSERT_NE(recipe, nullptr);
  for (int command :
       {kCmSave, kCmSaveToFile, kCmPrint, kCmEditUndo, kCmFind, kCmFindNext, kCmReplace}) {
    EXPECT_TRUE(w_->CommandEnabled(command)) << command;
  }
  EXPECT_TRUE(w_->editMenu()->isEnabled());
  EXPECT_EQ(w_->HelpContext(), kHelpRecipeWindow);

  QTest::keyClicks(recipe->editor(), "Brown Ale OG 1.052");
  dialogs_.answer = [](QDialog& dialog) {
    if (dialog.windowTitle() == "DIDUV Recipe Details") {
      Named<QPushButton>(&dialog, "ok")->click();
      return dialog.result();
    }
    return int(QDialog::Accepted);
  };
  QTest::keyClick(recipe->editor(), Qt::Key_F2);
  ASSERT_EQ(dialogs_.seen.size(), 2u);  // the About dialog, then the details
  EXPECT_EQ(dialogs_.seen[1].title, "DIDUV Recipe Details");
  const int32_t id = recipe->recipeId();
  ASSERT_GT(id, 0);
  EXPECT_EQ(recipe->windowTitle(), "Brown Ale OG 1.052[*]");

  dialogs_.answer = [id](QDialog& dialog) {
    if (auto* ask = qobject_cast<QInputDialog*>(&dialog)) ask->setIntValue(id);
    return int(QDialog::Accepted);
  };
  w_->DispatchCommand(kCmGetRecipe);
  RecipeWindow* again = Active();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, recipe);
  EXPECT_EQ(again->editor()->toPlainText(), "Brown Ale OG 1.052");

  // A changed recipe is asked about when the program ends; Cancel keeps it running.
  QTest::keyClicks(again->editor(), "!");
  boxes_.answer = [](const ShownBox&) { return MsgAnswer::kCancel; };
  EXPECT_FALSE(w_->close());
  ASSERT_FALSE(boxes_.shown.empty());
  EXPECT_EQ(boxes_.shown.back().text, "File \"Brown Ale OG 1.052\" has changed.  Save?");
}

// The keys of Clear All and Undo belong to the Edit commands, as the accelerator table has them,
// also where the focused field has a binding of its own for the key (Ctrl+Del would delete a word
// there).
TEST_F(RecipeWindowAppTest, ClearAllAndUndoKeysWinOverTheFieldsOwnBindings) {
  struct Field {
    const char* name;
    ChildKind window;
    const char* widget;  // its name in the window; "" for the recipe window's editor
    QString text;
  } const fields[] = {
      {"the recipe text", kRecipeWindowKind, "", "Pale Ale from the garden"},
      {"a log window's notes", kLogWindowKind, "notes", "Pitched at 68 F"},
      {"a log window's gravity", kLogWindowKind, "startingGravity", "1.050"},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    QWidget* window = w_->RequestChild({f.window});
    ASSERT_NE(window, nullptr);
    QWidget* field = *f.widget == '\0' ? window->focusProxy() : Named<QWidget>(window, f.widget);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    const auto text = [field] {
      if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
      return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
    };
    QTest::keyClicks(field, f.text);
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(text(), "");
    QTest::keyClick(field, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(text(), f.text);
  }
}

}  // namespace
}  // namespace diduv
