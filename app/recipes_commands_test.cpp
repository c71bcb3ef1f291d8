// The recipe commands as the main window serves them: the keys and menu items reach the
// selection, a child window that deletes its own record keeps Delete, and a sort change drops a
// filter in force together with its list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "app/app_test_util.h"
#include "app/main_window.h"
#include "database/lists.h"
#include "database/recipe_filter.h"
#include "database/recipe_store.h"
#include "recipes/recipe_windows.h"
#include "shell/command_ids.h"
#include "testing/program_state.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

class RecipesCommandsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartProgram();
    if (HasFatalFailure()) return;
    for (const char* name : {"Amber", "Bitter"}) {
      RecipeData r;
      r.name = name;
      r.category = "Ale";
      r.lines = {name == std::string("Amber") ? "cascade" : "saaz"};
      ASSERT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
    }
    dialogs_.seen.clear();
    dialogs_.answer = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    testing::ResetProgramState();
  }
};

TEST_F(RecipesCommandsTest, CommandsReachTheirDialogsUnlessAChildTakesThem) {
  const struct {
    int command;
    const char* title;
  } cases[] = {{kCmGetRecipe, "Recipe Selection"},
               {kCmGetTemplate, nullptr},  // no template: a message instead
               {kCmDelete, "Recipe Selection"},
               {kCmFilterRecipes, "DIDUV Filter"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    dialogs_.seen.clear();
    w_->DispatchCommand(c.command);
    if (c.title == nullptr) {
      EXPECT_TRUE(dialogs_.seen.empty());
    } else {
      ASSERT_EQ(dialogs_.seen.size(), 1u);
      EXPECT_EQ(dialogs_.seen[0].title, c.title);
    }
  }
  EXPECT_EQ(boxes_.shown.size(), 1u);

  // A window that deletes its own record keeps Delete from the main window.
  w_->ReplaceChildMaker(kRecipeWindowKind, [](ShellServices& shell, const ChildRequest&) {
    auto* child = new TestChild(shell, "Recipe");
    child->handled_commands = {kCmDelete};
    return child;
  });
  w_->RequestChild({kRecipeWindowKind});
  dialogs_.seen.clear();
  w_->DispatchCommand(kCmDelete);
  EXPECT_TRUE(dialogs_.seen.empty());
}

TEST_F(RecipesCommandsTest, SortChangeDropsTheFilterWithItsList) {
  RecipeFilter f;
  f.search_text = "cascade";
  ASSERT_TRUE(RunRecipeFilter(f, nullptr));
  ASSERT_EQ(RecipeList().size(), 1u);
  w_->DispatchCommand(kCmSortByName);
  EXPECT_TRUE(w_->commandChecked(kCmSortByName));
  EXPECT_FALSE(FilterActive());
  EXPECT_TRUE(RecipeList().empty());
  BuildRecipeList();
  EXPECT_EQ(RecipeList().items(), (std::vector<std::string>{"Amber", "Bitter"}));
}

}  // namespace
}  // namespace diduv
