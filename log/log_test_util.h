// The fixture of the brewing log's window tests: real tables in a fresh data directory, the
// lists and settings read, a fake frame, and scripted message boxes and dialogs.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/settings.h"
#include "log/log_window.h"
#include "shell/seams.h"
#include "testing/database_fixture.h"
#include "testing/shell_kit.h"

namespace diduv {

class LogWindowTest : public testing::DatabaseTest {
 protected:
  LogWindowTest() {
    Open();
    CreateLists();
    ReadSettings();
  }
  ~LogWindowTest() override {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (dynamic_cast<LogWindow*>(w) != nullptr) delete w;
    }
  }

  int32_t SaveRecipe(const std::string& type = "T", std::vector<std::string> lines = {"text"}) {
    RecipeData r;
    r.type = type;
    r.name = "Pale Ale";
    r.volume = 5;
    r.unit = "gallons";
    r.sg = 1.050;
    r.lines = std::move(lines);
    EXPECT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
    return r.id;
  }

  // The log window's field of that name in its form ("startingGravity").
  static QLineEdit* Field(LogWindow& w, const char* name) {
    return Named<QLineEdit>(&w, QString::fromLatin1(name));
  }
  static void Type(LogWindow& w, const char* name, const QString& text) {
    QLineEdit* field = Field(w, name);
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  static QString Alcohol(LogWindow& w) { return Named<QLabel>(&w, "alcohol")->text(); }

  FakeShell shell;
  ScriptedBoxes boxes;
  ScriptedDialogs dialogs;
};

}  // namespace diduv
