// The recipe commands as the main window serves them: the keys and menu items reach the
// selection, a child window that deletes its own record keeps Delete, and a sort change drops a
// filter in force together with its list.
#include "app/recipes_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <memory>

#include "app/application.h"
#include "app/main_window.h"
#include "app/program_data.h"
#include "database/lists.h"
#include "database/recipe_filter.h"
#include "database/recipe_store.h"
#include "database/settings.h"
#include "shell/command_ids.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

class RecipesCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngine();
    ResetSettings();
    SetProgramDataDirectory(data_.slash_path());
    SetErrorReporter(
        [](const ErrorReport& report) { ADD_FAILURE() << "engine error: " << report.message; });
    app_ = std::make_unique<ZivuApplication>(MainWindowDeps{&launcher_, &help_});
    ASSERT_TRUE(app_->Start());
    w_ = app_->mainWindow();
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
    if (w_ != nullptr) w_->close();
    if (app_ != nullptr) app_->End();
    app_.reset();
    CloseProgramTables();
    SetErrorReporter(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetWindowState();
  }

  TempDir data_;
  RecordingLauncher launcher_;
  RecordingHelp help_;
  ScriptedBoxes boxes_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<ZivuApplication> app_;
  ZivuMainWindow* w_ = nullptr;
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
  w_->SetChildMaker(kChildRecipe, [](ShellServices& shell, int32_t, int32_t) {
    auto* child = new TestChild(shell, "Recipe");
    child->handled_commands = {kCmDelete};
    return child;
  });
  w_->RequestChild(kChildRecipe, 0, 0);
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
