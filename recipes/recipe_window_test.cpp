// The recipe window driven offscreen on real tables: a recipe typed, saved through the details
// dialog and reopened; the dialog's Cancel; a template copied; the close check; text files in and
// out with the 20000-byte rule; a recipe deleted while its window is open; printing; activation;
// the search; the right mouse button.
#include "recipes/recipe_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <optional>

#include "base/msgbox.h"
#include "controls/clipboard_edit.h"
#include "controls/program_text.h"
#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/settings.h"
#include "recipes/recipe_proposal.h"
#include "recipes/recipe_text.h"
#include "recipes/recipe_windows.h"
#include "shell/command_ids.h"
#include "shell/status_dialog.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/recording_printer.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

// The details dialog's field, combo box and OK, by their names in its form.
QLineEdit* Edit(QDialog& dialog, const char* name) {
  return Named<QLineEdit>(&dialog, QString::fromLatin1(name));
}
QComboBox* Combo(QDialog& dialog, const char* name) {
  return Named<QComboBox>(&dialog, QString::fromLatin1(name));
}
// Presses the dialog's real button, so the dialog's own checks run and may refuse the input. That
// is why callers return dialog.result() afterwards instead of a fixed Accepted.
void ClickOk(QDialog& dialog) { Named<QPushButton>(&dialog, "ok")->click(); }

class RecipeWindowTest : public testing::DatabaseTest {
 protected:
  RecipeWindowTest() {
    Open();
    // The printer sits in an optional so that it is built after Open() has run; a plain member
    // would be constructed before the constructor body.
    printer_.emplace();
  }
  ~RecipeWindowTest() override {
    // The windows hold a reference to shell_, so they are deleted here, in the destructor body,
    // while the members still exist. A test must not delete a window itself, or it would be
    // deleted twice.
    for (RecipeWindow* w : windows_) delete w;
  }

  RecipeWindow* OpenWindow(int mode, int32_t id) {
    RecipeWindow* w = RecipeWindow::Open(shell_, mode, id);
    // Open() gives null when a text file request ends without a window, so that result goes back
    // to the test but is not recorded.
    if (w != nullptr) windows_.push_back(w);
    return w;
  }

  // The recipe details answered with OK after the name is set (and whatever fill does); the other
  // dialogs with OK.
  void AnswerDetails(const std::string& name, std::function<void(QDialog&)> fill = {}) {
    // The name and fill are captured by value because this function returns long before the dialog
    // appears. fill runs after the name is set and may therefore change it again.
    dialogs_.answer = [name, fill](QDialog& dialog) {
      if (dialog.windowTitle() != "DIDUV Recipe Details") return int(QDialog::Accepted);
      Edit(dialog, "name")->setText(QString::fromStdString(name));
      if (fill) fill(dialog);
      ClickOk(dialog);
      return dialog.result();
    };
  }

  // A stored recipe with its text, by the store.
  int32_t Store(const std::string& name, const std::vector<std::string>& lines) {
    RecipeData r;
    r.name = name;
    r.unit = "gallons";
    r.efficiency = 70;
    r.lines = lines;
    // The store writes the new ID into the record through the pointer, and that ID is what the
    // helper returns. A failed store marks the test as failed but does not stop it here.
    EXPECT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
    return r.id;
  }

  // Reads the text straight from the table and its memo, independently of LoadRecipe, so an error
  // shared by storing and loading would still show. It changes the selected area, the index order
  // and the current record.
  static std::vector<std::string> MemoOf(int32_t id) {
    Select(kRecipeArea);
    SET_ORDER_TO(1);
    FIND(StrInt(id, 5));
    // A marker line instead of an empty list, so that a missing record cannot pass for a recipe
    // without text and is readable in the failure output.
    if (!Found()) return {"(not found)"};
    return ReadMemoLines(Recipe().TXT_RCP);
  }

  // Sends real key events, so the editor's automatic indentation takes part, which setPlainText
  // would bypass. Return is pressed between lines and not after the last one, so the text ends
  // without a line break.
  static void Type(RecipeWindow* w, const std::vector<QString>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(w->editor(), Qt::Key_Return);
      QTest::keyClicks(w->editor(), lines[i]);
    }
  }

  FakeShell shell_;
  ScriptedBoxes boxes_;
  ScriptedDialogs dialogs_;
  std::optional<testing::RecordingPrinter> printer_;
  std::vector<RecipeWindow*> windows_;
};

TEST_F(RecipeWindowTest, TypedRecipeSavedThroughTheDetailsDialogAndReopened) {
  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, 0);
  // "[*]" is Qt's placeholder for the modified mark; windowTitle() returns it literally whether or
  // not the mark is displayed.
  EXPECT_EQ(w->windowTitle(), "(Untitled)[*]");
  Type(w, {"  Pale Ale  ", "OG 1.048  FG 1.012", "", "\t8 lb pale malt", "1 oz Cascade"});
  // The text ends in a line without a line break, after an indented line.
  EXPECT_TRUE(w->isWindowModified());

  // Filled inside the dialog's answer and checked after the save, since the dialog's fields can be
  // read only while it is running.
  RecipeDetails proposed;
  bool refused_once = false;
  dialogs_.answer = [&](QDialog& dialog) {
    proposed.name = Edit(dialog, "name")->text().toStdString();
    proposed.sg = Edit(dialog, "sg")->text().toStdString();
    proposed.fg = Edit(dialog, "fg")->text().toStdString();
    proposed.unit = Combo(dialog, "unit")->currentText().toStdString();
    // An empty name is refused and keeps the dialog open.
    Edit(dialog, "name")->clear();
    ClickOk(dialog);
    // True only if the first OK left the dialog unaccepted and its last box named the reason. The
    // empty() test has to come before back(), which is undefined on an empty vector.
    refused_once = dialog.result() != QDialog::Accepted && !boxes_.shown.empty() &&
                   boxes_.shown.back().text == "Field is required";
    Edit(dialog, "name")->setText("Pale Ale");
    Combo(dialog, "method")->setEditText("All Grain");
    Combo(dialog, "category")->setEditText("Pale Ale");
    Edit(dialog, "volume")->setText("5.5");
    // Index 2 is "liters", as the stored record shows further down; it replaces the proposed
    // "gallons".
    Combo(dialog, "unit")->setCurrentIndex(2);
    Edit(dialog, "age")->setText("3");
    ClickOk(dialog);
    return dialog.result();
  };
  ASSERT_TRUE(w->HandleCommand(kCmSave));
  EXPECT_TRUE(refused_once);
  EXPECT_EQ(proposed.name, "Pale Ale");
  EXPECT_EQ(proposed.sg, "1.048");
  EXPECT_EQ(proposed.fg, "1.012");
  EXPECT_EQ(proposed.unit, "gallons");
  // One dialog although OK was pressed twice: the refused press kept the same dialog open instead
  // of starting another.
  ASSERT_EQ(dialogs_.seen.size(), 1u);
  for (const char* label : {"Recipe Name", "Method", "Category", "Starting Gravity",
                            "Ending Gravity", "Recipe makes", "Age beer for", "weeks."}) {
    EXPECT_TRUE(dialogs_.seen[0].labels.contains(label)) << label;
  }

  // The ID exists only since the save; for a new recipe recipeId() was 0 until then.
  const int32_t id = w->recipeId();
  ASSERT_GT(id, 0);
  EXPECT_EQ(w->windowTitle(), "Pale Ale[*]");
  EXPECT_FALSE(w->isWindowModified());
  EXPECT_EQ(w->openMode(), RecipeWindow::kOpenRecipe);

  // The record and its memo, read with the engine.
  Select(kRecipeArea);
  SET_ORDER_TO(1);
  FIND(StrInt(id, 5));
  ASSERT_TRUE(Found());
  const RecipeRecord& r = Recipe();
  EXPECT_EQ(r.CDE_TYPE.str(), "T");
  EXPECT_EQ(TrimRight(r.NAM_RCP.str()), "Pale Ale");
  EXPECT_EQ(TrimRight(r.TXT_METHOD.str()), "All Grain");
  EXPECT_EQ(TrimRight(r.CAT_RCP.str()), "Pale Ale");
  EXPECT_EQ(TrimRight(r.UOM_RCP.str()), "liters");
  // The dialog held these values as text, "1.048" and "1.012"; the record keeps them as numbers.
  EXPECT_DOUBLE_EQ(r.AVG_SG, 1.048);
  EXPECT_DOUBLE_EQ(r.AVG_FG, 1.012);
  EXPECT_DOUBLE_EQ(r.QTY_RCP, 5.5);
  EXPECT_EQ(r.TME_AGE_WK, 3);
  EXPECT_EQ(r.QTY_EFF, 0);
  // Each new line took the indentation of the line above; a line of blanks gives none.
  const std::vector<std::string> text = {"  Pale Ale  ", "  OG 1.048  FG 1.012", "  ",
                                         "\t8 lb pale malt", "\t1 oz Cascade"};
  // The third line was typed as "" and still holds the two blanks taken from the line above. The
  // fourth starts with its tab alone, because the blank line before it passed nothing on.
  EXPECT_EQ(MemoOf(id), text);
  // Saving also adds the category and method typed in the dialog to the lists, so a maintainer
  // changing the save must keep the lists in step with the tables.
  EXPECT_TRUE(CategoryList().Contains("Pale Ale"));
  EXPECT_TRUE(MethodList().Contains("All Grain"));
  // Kept from before the renaming save, so that the check at the end can show that the old line
  // has left the recipe list.
  const std::string line = RecipeLine();
  EXPECT_TRUE(RecipeList().Contains(line));

  // Reopened: the same text and details, unmodified.
  RecipeWindow* again = OpenWindow(RecipeWindow::kOpenRecipe, id);
  // programText() joins the lines with CR LF and adds none after the last line, so the typed text
  // comes back without an extra empty line.
  EXPECT_EQ(again->editor()->programText(),
            "  Pale Ale  \r\n  OG 1.048  FG 1.012\r\n  \r\n\t8 lb pale malt\r\n\t1 oz Cascade");
  EXPECT_EQ(again->windowTitle(), "Pale Ale[*]");
  EXPECT_FALSE(again->isWindowModified());
  EXPECT_EQ(again->details().unit, "liters");
  EXPECT_EQ(again->details().sg, "1.048");
  EXPECT_EQ(again->editor()->textCursor().position(), 0);

  // A second save of the unchanged text keeps the memo and replaces the record in place.
  AnswerDetails("Pale Ale No. 2");
  ASSERT_TRUE(again->save());
  EXPECT_EQ(again->recipeId(), id);
  EXPECT_EQ(MemoOf(id), text);
  EXPECT_EQ(LiveCount(kRecipeArea), 2);  // the placeholder and this recipe
  EXPECT_FALSE(RecipeList().Contains(line));
  // The list holds one line while the table holds two live records: the placeholder is not listed,
  // and the renamed recipe has replaced its old line instead of adding a second.
  EXPECT_EQ(RecipeList().size(), 1u);
}

// A brewer saves the same recipe again and again, edits in between, closes and reopens it,
// restarts the program: every time the tables hold what the window shows.
TEST_F(RecipeWindowTest, SavedAgainAndAgainTheRecipeKeepsWhatTheWindowShows) {
  // Loads the recipe afresh from the store and compares text, details and caption with the window.
  // It catches a save that alters the record, for instance by cutting a line, without showing the
  // result in the editor.
  const auto expect_stored_as_shown = [&](RecipeWindow* w) {
    EXPECT_FALSE(w->isWindowModified());
    RecipeData stored;
    // ASSERT_TRUE returns from this lambda only, so the test goes on with its next step after a
    // failure here.
    ASSERT_TRUE(LoadRecipe(w->recipeId(), &stored));
    EXPECT_EQ(JoinLines(stored.lines), w->editor()->programText());
    EXPECT_EQ(DetailsOf(stored), w->details());
    EXPECT_EQ(w->caption(), Cp437ToQString(stored.name));
    EXPECT_EQ(stored.type, "T");
  };
  // The details dialog answered with OK as it is, or with fields changed first.
  const auto save = [&](RecipeWindow* w, std::function<void(QDialog&)> change = {}) {
    dialogs_.answer = [change](QDialog& dialog) {
      if (change) change(dialog);
      ClickOk(dialog);
      return dialog.result();
    };
    ASSERT_TRUE(w->save());
  };
  const auto type_at_end = [](RecipeWindow* w, const QString& text) {
    // The cursor is moved first because typing goes where it stands, and a freshly loaded recipe
    // has it at the start.
    w->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->editor(), text);
  };

  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, 0);
  // A line longer than a recipe keeps, a character code page 437 lacks, an empty last line.
  const QString long_line = QString(200, 'a') + " " + QString(99, 'b');
  // The long line has 200 + 1 + 99 = 300 characters with its one blank after the 200th, which is
  // where it is expected to break. The final line break makes a fourth, empty line.
  w->editor()->setPlainText("Pale Ale\n" + long_line + "\n5 lb malt \u20ac\n");
  // setPlainText clears the document's modified flag, so it is set by hand to put the window in
  // the state an edit would leave.
  w->editor()->document()->setModified(true);
  // Long and extreme values: the name has exactly the 50 characters that a recipe keeps, and "1.0"
  // and "99.0" must come back with their trailing zero, since the details are compared as a whole.
  save(w, [](QDialog& dialog) {
    Edit(dialog, "name")->setText(QString(50, 'P'));
    Combo(dialog, "method")->setEditText(QString(15, 'm'));
    Combo(dialog, "category")->setEditText(QString(25, 'c'));
    Edit(dialog, "sg")->setText("1.999");
    Edit(dialog, "fg")->setText("1.0");
    Edit(dialog, "volume")->setText("99.0");
    Edit(dialog, "age")->setText("99");
  });
  const int32_t id = w->recipeId();
  expect_stored_as_shown(w);
  // The window shows the text as it is stored: the long line in two, the euro sign as "?".
  EXPECT_EQ(w->editor()->toPlainText(),
            "Pale Ale\n" + QString(200, 'a') + " \n" + QString(99, 'b') + "\n5 lb malt ?\n");
  {
    SCOPED_TRACE("edited and saved twice more, then saved unchanged");
    // The text ends in an empty line, so the typed words become the last line instead of
    // lengthening "5 lb malt ?".
    type_at_end(w, "Mash at 152 F");
    save(w);
    expect_stored_as_shown(w);
    type_at_end(w, ", sparge at 168 F");
    // Index 1 is "imp gal", which the window opened after the restart must still show.
    save(w, [](QDialog& dialog) { Combo(dialog, "unit")->setCurrentIndex(1); });
    expect_stored_as_shown(w);
    save(w);
    expect_stored_as_shown(w);
  }
  // Taken after the last save of this window, as the reference for the windows opened later on the
  // same recipe.
  const QString shown = w->editor()->toPlainText();
  EXPECT_TRUE(w->CanClose());
  {
    SCOPED_TRACE("reopened and saved");
    // The first window stays open on the same recipe; the new one takes its text from the tables,
    // not from that window.
    RecipeWindow* again = OpenWindow(RecipeWindow::kOpenRecipe, id);
    EXPECT_EQ(again->editor()->toPlainText(), shown);
    save(again);
    expect_stored_as_shown(again);
    type_at_end(again, "!");
    save(again);
    expect_stored_as_shown(again);
  }
  {
    SCOPED_TRACE("after a restart");
    Restart();
    RecipeWindow* again = OpenWindow(RecipeWindow::kOpenRecipe, id);
    // The "!" was typed and saved in the second window, so finding it here shows that the latest
    // save reached the tables.
    EXPECT_EQ(again->editor()->toPlainText(), shown + "!");
    EXPECT_EQ(again->details().unit, "imp gal");
    EXPECT_EQ(again->details().volume, "99.0");
    save(again);
    expect_stored_as_shown(again);
    EXPECT_EQ(LiveCount(kRecipeArea), 2);  // the placeholder and this recipe
  }
}

TEST_F(RecipeWindowTest, TrailingEmptyLinesAndALongNameSurviveTheSave) {
  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, 0);
  // Two line breaks at the end mean three lines: "Stout" and two empty ones. Dropping trailing
  // empty lines anywhere between editor and memo would shorten the expected list.
  w->editor()->setProgramText("Stout\r\n\r\n");
  AnswerDetails(std::string(60, 'S'));
  ASSERT_TRUE(w->save());
  EXPECT_EQ(MemoOf(w->recipeId()), (std::vector<std::string>{"Stout", "", ""}));
  // The 60-character name is cut to 50, and the caption follows the stored name, not the one typed
  // in the dialog.
  EXPECT_EQ(w->fileName().toStdString(), std::string(50, 'S'));
  RecipeWindow* again = OpenWindow(RecipeWindow::kOpenRecipe, w->recipeId());
  EXPECT_EQ(again->editor()->programText(), "Stout\r\n\r\n");
}

// The window opens with room for 72 columns and 22 lines of its fixed-pitch font, a fraction of a
// point wide or not: 72 by 22 fit, a 73rd column or a 23rd line scrolls.
TEST_F(RecipeWindowTest, OpensWithRoomFor72ColumnsAnd22Lines) {
  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, 0);
  ClipboardEdit* editor = w->editor();
  w->resize(w->sizeHint());
  w->show();
  const struct {
    int columns;
    int lines;
  } cases[] = {{72, 22}, {73, 22}, {72, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " columns, " + std::to_string(c.lines) + " lines");
    // Builds c.lines rows of c.columns characters each. Every row has the full width, so the
    // column limit is tested on all of them.
    editor->setPlainText(QStringList(c.lines, QString(c.columns, QChar('x'))).join('\n'));
    // Lets the pending layout and resize events run; until then the scroll bars may still have the
    // ranges of the previous text.
    QApplication::processEvents();
    // What does not fit scrolls (and the scroll bar it takes may make the other direction scroll).
    const bool across = editor->horizontalScrollBar()->maximum() > 0;
    const bool down = editor->verticalScrollBar()->maximum() > 0;
    if (c.columns > 72) {
      EXPECT_TRUE(across);
    } else if (c.lines > 22) {
      EXPECT_TRUE(down);
    } else {
      EXPECT_FALSE(across || down);
    }
  }
}

TEST_F(RecipeWindowTest, CancelInTheDetailsDialogWritesNothing) {
  const int32_t id = Store("Pale Ale", {"old"});
  struct Case {
    const char* name;
    int32_t id;
  };
  for (const Case& c : {Case{"new recipe", 0}, Case{"stored recipe", id}}) {
    SCOPED_TRACE(c.name);
    RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, c.id);
    // A copy, not a reference: details() returns a reference to the window's own member, which
    // would always compare equal to itself.
    const RecipeDetails before = w->details();
    QTest::keyClicks(w->editor(), "changed ");
    // Taken after the window is open and the text is changed, so a difference can come only from
    // the save.
    const std::string tables = testing::DatabaseSnapshot();
    // The name is changed before the dialog is rejected, to show that a value entered in a
    // cancelled dialog reaches neither the window nor the tables.
    dialogs_.answer = [](QDialog& dialog) {
      Edit(dialog, "name")->setText("Other");
      return int(QDialog::Rejected);
    };
    EXPECT_FALSE(w->save());
    EXPECT_EQ(testing::DatabaseSnapshot(), tables);
    EXPECT_EQ(w->recipeId(), c.id);
    EXPECT_EQ(w->details(), before);
    // The flag has to survive the cancelled save; otherwise the close check would let the changed
    // text go without a question.
    EXPECT_TRUE(w->isWindowModified());
  }
}

TEST_F(RecipeWindowTest, SavedTemplateCopyIsANewRecipeAndTheTemplateStays) {
  const int32_t template_id = Store("Template Ale", {"Template Ale", "OG 1.050"});
  RecipeData template_before;
  ASSERT_TRUE(LoadRecipe(template_id, &template_before));
  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenTemplate, template_id);
  // The window does not take over the template's ID. With 0 the first save makes a new record;
  // with the template's ID it would overwrite the template.
  EXPECT_EQ(w->recipeId(), 0);
  EXPECT_EQ(w->openMode(), RecipeWindow::kOpenTemplate);
  // A start value that no proposal gives, so the check for "" below fails if the dialog was never
  // shown.
  std::string proposed_name = "unset";
  dialogs_.answer = [&](QDialog& dialog) {
    proposed_name = Edit(dialog, "name")->text().toStdString();
    Edit(dialog, "name")->setText("My Ale");
    ClickOk(dialog);
    return dialog.result();
  };
  ASSERT_TRUE(w->save());
  EXPECT_EQ(proposed_name, "");  // a text starting with Template proposes no name
  EXPECT_NE(w->recipeId(), template_id);
  EXPECT_EQ(w->openMode(), RecipeWindow::kOpenRecipe);
  EXPECT_EQ(MemoOf(w->recipeId()), (std::vector<std::string>{"Template Ale", "OG 1.050"}));
  RecipeData template_after;
  ASSERT_TRUE(LoadRecipe(template_id, &template_after));
  // Compares the whole record, text and details alike, with the state loaded before the copy was
  // made.
  EXPECT_EQ(template_after, template_before);
}

TEST_F(RecipeWindowTest, CloseCheck) {
  const int32_t id = Store("Pale Ale", {"text"});
  struct Case {
    const char* name;
    int32_t id;
    MsgAnswer answer;
    bool dialog_ok;
    std::string question;
    bool may_close;
  };
  // The two questions differ in spacing too: one blank before "Save?" here, two in the question
  // that names the file.
  const std::string untitled = "Untitled file has changed. Save?";
  const std::string named = "File \"Pale Ale\" has changed.  Save?";
  // Both stored cases use the same recipe. The third changes its text, and the fourth still
  // expects "Pale Ale" in the question, so that save must leave the name as it was.
  const Case cases[] = {
      {"untitled, No", 0, MsgAnswer::kNo, true, untitled, true},
      {"untitled, Cancel", 0, MsgAnswer::kCancel, true, untitled, false},
      {"stored, Yes saves", id, MsgAnswer::kYes, true, named, true},
      {"stored, Yes but the save is cancelled", id, MsgAnswer::kYes, false, named, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, c.id);
    EXPECT_TRUE(w->CanClose());  // unmodified: no question
    QTest::keyClicks(w->editor(), "more ");
    // Emptied after the unmodified check, so that shown[0] is the question of this case and not a
    // box from an earlier one.
    boxes_.shown.clear();
    boxes_.answer = [&](const ShownBox&) { return c.answer; };
    dialogs_.answer = [&](QDialog& dialog) {
      if (!c.dialog_ok) return int(QDialog::Rejected);
      ClickOk(dialog);
      return dialog.result();
    };
    // Answering Yes is not enough to close: when the details dialog is then cancelled, nothing was
    // stored and the window has to stay.
    EXPECT_EQ(w->CanClose(), c.may_close);
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown[0].text, c.question);
    EXPECT_EQ(boxes_.shown[0].caption, "File Changed");
    EXPECT_EQ(boxes_.shown[0].style, (MsgStyle{MsgButtons::kYesNoCancel, MsgIcon::kQuestion}));
    if (c.answer == MsgAnswer::kYes && c.dialog_ok) {
      // The words were typed at the start of the loaded text: "more " before "text".
      EXPECT_EQ(MemoOf(id)[0], "more text");
    }
  }
}

TEST_F(RecipeWindowTest, OpenFileLoadsUpTo20000BytesAndGivesLargerOnesToTheEditor) {
  TempDir dir;
  struct Case {
    const char* name;
    int size;
    bool loaded;
  };
  for (const Case& c : {Case{"20000 bytes", 20000, true}, Case{"20001 bytes", 20001, false}}) {
    SCOPED_TRACE(c.name);
    const QString path = dir.path() + "/recipe " + QString::number(c.size) + ".txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes = "Pale Ale\r\nM\xC3\xA4rzen\r\n";
    // The opening lines take 19 bytes, the umlaut counting as two, so 19981 or 19982 fillers bring
    // the file to its exact size. The limit counts bytes, not characters.
    bytes.append(QByteArray(c.size - bytes.size(), 'x'));
    file.write(bytes);
    file.close();
    shell_.launcher.started.clear();
    int32_t context_in_dialog = 0;
    SetFileChooser([&](const FileRequest&) {
      // Read while the file dialog is up, because the help context for opening a file applies
      // during the dialog and would be missed afterwards.
      context_in_dialog = shell_.HelpContext();
      return path;
    });
    shell_.help_context = kHelpMainWindow;
    RecipeWindow* w = OpenWindow(RecipeWindow::kOpenTextFile, 0);
    // The chooser refers to variables of this loop pass, so it is removed before they go out of
    // scope.
    SetFileChooser(nullptr);
    EXPECT_EQ(context_in_dialog, kHelpOpenFile);
    EXPECT_EQ(w != nullptr, c.loaded);
    if (c.loaded) {
      EXPECT_EQ(w->windowTitle(), path + "[*]");
      EXPECT_TRUE(
          w->editor()->toPlainText().startsWith(QString::fromUtf8("Pale Ale\nM\u00e4rzen\nxx")));
      EXPECT_FALSE(w->isWindowModified());
      EXPECT_TRUE(shell_.launcher.started.empty());
      EXPECT_EQ(w->openMode(), RecipeWindow::kOpenTextFile);
    } else {
      ASSERT_EQ(shell_.launcher.started.size(), 1u);
      EXPECT_EQ(shell_.launcher.started[0].program, QString::fromStdString(ExternalEditor()));
      // The path contains a blank and must still arrive as a single argument, not split in two.
      EXPECT_EQ(shell_.launcher.started[0].arguments, QStringList{path});
    }
  }
  // The user cancels the file dialog: no window, and the help context is the main window's.
  ScriptedFiles files;
  shell_.help_context = kHelpMainWindow;
  EXPECT_EQ(OpenWindow(RecipeWindow::kOpenTextFile, 0), nullptr);
  EXPECT_EQ(shell_.help_context, kHelpMainWindow);
}

// A FIFO would hold the window until another program writes to it; /dev/zero never ends.
TEST_F(RecipeWindowTest, OpenFileRefusesWhatIsNoRegularFileAtOnce) {
  TempDir dir;
  const QString fifo = dir.path() + "/pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  // Both report a size of 0, so the size limit alone would let them through; the check has to look
  // at the kind of file before reading.
  for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
    SCOPED_TRACE(path.toStdString());
    boxes_.shown.clear();
    SetFileChooser([&](const FileRequest&) { return path; });
    EXPECT_EQ(OpenWindow(RecipeWindow::kOpenTextFile, 0), nullptr);
    SetFileChooser(nullptr);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              "The file \"" + path.toStdString() + "\" cannot be read: it is not a regular file.");
    // A refused path must not go to the external editor either, which is where files over the
    // limit are sent.
    EXPECT_TRUE(shell_.launcher.started.empty());
  }
}

TEST_F(RecipeWindowTest, SaveToFileWritesUtf8WithCrLfAndKeepsTheCaption) {
  TempDir dir;
  const int32_t id = Store("Pale Ale", {"old"});
  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, id);
  w->editor()->setPlainText(QString::fromUtf8("M\u00e4rzen \u20ac\n\nend"));
  ScriptedFiles files;
  files.answers = {dir.path() + "/out.txt"};
  w->saveToFile();
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_TRUE(files.requests[0].save);
  // For a stored recipe no file name is suggested, since its caption is a recipe name and not a
  // path.
  EXPECT_TRUE(files.requests[0].file.isEmpty());
  QFile file(dir.path() + "/out.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file is UTF-8 and keeps the euro sign as three bytes, where the recipe store can only put
  // "?". Nothing follows "end", so no line break is added.
  EXPECT_EQ(file.readAll(), QByteArray("M\xC3\xA4rzen \xE2\x82\xAC\r\n\r\nend"));
  EXPECT_EQ(w->windowTitle(), "Pale Ale[*]");
  EXPECT_FALSE(w->isWindowModified());
  EXPECT_EQ(MemoOf(id), (std::vector<std::string>{"old"}));  // the record is not touched

  // Saved as a recipe, the euro sign has no place in code page 437: the user is told once.
  w->editor()->insertPlainText(QString::fromUtf8("\u20ac"));
  AnswerDetails("Pale Ale");
  boxes_.shown.clear();
  ASSERT_TRUE(w->save());
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text.find("2 characters"), 0u);
  // 0x84 is the umlaut in code page 437, so it is kept, while each euro sign becomes "?".
  EXPECT_EQ(MemoOf(id), (std::vector<std::string>{"?M\x84rzen ?", "", "end"}));
}

TEST_F(RecipeWindowTest, RecipeDeletedWhileItsWindowIsOpenIsSavedAsANewOne) {
  const int32_t other = Store("Other", {"other text"});
  const int32_t id = Store("Pale Ale", {"text"});
  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, id);
  // Deleted through the store, without the window's knowledge: it still holds the old ID when its
  // save begins.
  ASSERT_TRUE(DeleteStoredRecipe(id));
  QTest::keyClicks(w->editor(), "kept ");
  AnswerDetails("Pale Ale");
  ASSERT_TRUE(w->save());
  ASSERT_FALSE(boxes_.shown.empty());
  EXPECT_NE(boxes_.shown[0].text.find("deleted"), std::string::npos);
  // The recipe gets a new, higher ID instead of its old one, so its number is not brought back for
  // a record that was deleted.
  EXPECT_GT(w->recipeId(), id);
  EXPECT_EQ(MemoOf(w->recipeId()), (std::vector<std::string>{"kept text"}));
  // The neighbouring recipe is checked because a save that wrote to whatever record was current
  // would damage it.
  EXPECT_EQ(MemoOf(other), (std::vector<std::string>{"other text"}));
  EXPECT_FALSE(RecipeExists(id));

  // A window opened on the deleted ID is empty and holds a new recipe.
  RecipeWindow* empty = OpenWindow(RecipeWindow::kOpenRecipe, id);
  EXPECT_EQ(empty->recipeId(), 0);
  EXPECT_EQ(empty->windowTitle(), "(Untitled)[*]");
  EXPECT_TRUE(empty->editor()->toPlainText().isEmpty());
}

TEST_F(RecipeWindowTest, TextOfMoreThan1024LinesIsRefusedAndKept) {
  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, 0);
  w->editor()->setPlainText(QString("line\n").repeated(1025));  // 1026 lines
  w->editor()->document()->setModified(true);
  const std::string tables = testing::DatabaseSnapshot();
  // The dialog would be accepted if it appeared, so a false result from save() comes from the line
  // limit and not from a cancelled dialog.
  AnswerDetails("Long");
  EXPECT_FALSE(w->save());
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_NE(boxes_.shown[0].text.find("1026"), std::string::npos);
  EXPECT_NE(boxes_.shown[0].text.find("1024"), std::string::npos);
  // The refusal has to come before the first write; a partly stored text would change the
  // snapshot.
  EXPECT_EQ(testing::DatabaseSnapshot(), tables);
  EXPECT_TRUE(w->isWindowModified());
  EXPECT_EQ(w->recipeId(), 0);
}

TEST_F(RecipeWindowTest, DeleteAsksAndRemovesTheRecipe) {
  const int32_t id = Store("Pale Ale", {"text"});
  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, id);
  boxes_.answer = [](const ShownBox&) { return MsgAnswer::kNo; };
  w->HandleCommand(kCmDelete);
  EXPECT_TRUE(RecipeExists(id));
  boxes_.answer = [](const ShownBox&) { return MsgAnswer::kYes; };
  // Shown first, since a window that was never visible would pass the isVisible() check below
  // without having been closed.
  w->show();
  w->HandleCommand(kCmDelete);
  EXPECT_FALSE(RecipeExists(id));
  // The window object is still used here and deleted later by the fixture, so closing it after the
  // deletion must hide it without destroying it at once.
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(boxes_.shown[0].text, "Delete Recipe?");
  EXPECT_EQ(boxes_.shown[0].caption, "Recipe Deletion");
}

TEST_F(RecipeWindowTest, PrintsTheEditorsTextWithTheLogEntries) {
  const int32_t id = Store("Pale Ale", {"stored text"});
  AddLog(1, id, "04/01/1995");
  RecipeWindow* unsaved = OpenWindow(RecipeWindow::kOpenRecipe, 0);
  // A recipe that was never saved has no record to report on: the command ends before its dialog,
  // and nothing reaches the printer.
  unsaved->print();
  EXPECT_TRUE(printer_->documents().empty());
  EXPECT_TRUE(dialogs_.seen.empty());

  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, id);
  w->editor()->setPlainText("edited text");
  // Leaves the log entries as the one section chosen, so their heading comes right after the top
  // lines of the report.
  dialogs_.answer = [](QDialog& dialog) {
    Named<QAbstractButton>(&dialog, "text")->setChecked(false);
    Named<QAbstractButton>(&dialog, "statistics")->setChecked(false);
    Named<QAbstractButton>(&dialog, "logEntries")->setChecked(true);
    return int(QDialog::Accepted);
  };
  QStringList status;
  w->HandleCommand(kCmPrint);
  ASSERT_EQ(dialogs_.seen.size(), 1u);
  EXPECT_EQ(dialogs_.seen[0].title, "Print Recipe");
  ASSERT_EQ(printer_->documents().size(), 1u);
  std::vector<std::string> lines = printer_->Lines();
  // Stops the test before lines[3] and lines[4] are read from a report that is too short.
  ASSERT_GE(lines.size(), 5u);
  // The heading is 33 + 13 + 33 = 79 characters wide.
  EXPECT_EQ(lines[3], std::string(33, '=') + " Log Entries " + std::string(33, '='));
  EXPECT_EQ(lines[4], "   Date Started     : 04/01/1995");

  // The text as the editor holds it now; the status window kept for the next print.
  dialogs_.answer = nullptr;
  // The record still holds "stored text", so finding "edited text" shows that the report takes its
  // text from the editor, without a save before it.
  w->print();
  lines = printer_->Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "edited text"), lines.end());
  auto* status_window = w->findChild<StatusDialog*>();
  ASSERT_NE(status_window, nullptr);
  EXPECT_EQ(status_window->windowTitle(), "Print Status");
  EXPECT_EQ(status_window->line1(), "Printing Pale Ale");
  EXPECT_FALSE(status_window->isVisible());
}

TEST_F(RecipeWindowTest, ActivationEnablesItsCommandsAndRightClickOpensTheLog) {
  const int32_t id = Store("Pale Ale", {"text"});
  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, id);
  const int commands[] = {kCmSave, kCmSaveToFile, kCmPrint,  kCmEditUndo,
                          kCmFind, kCmFindNext,   kCmReplace};
  w->ActivationChanged(true);
  for (int command : commands) EXPECT_TRUE(shell_.CommandEnabled(command)) << command;
  EXPECT_TRUE(shell_.edit_menu_enabled);
  EXPECT_EQ(shell_.help_context, kHelpRecipeWindow);
  w->ActivationChanged(false);
  // Menu entries and tool buttons are checked separately, so that one left enabled after
  // deactivation is noticed even if the other is off.
  for (int command : commands) {
    EXPECT_FALSE(shell_.menu_enabled[command]) << command;
    EXPECT_FALSE(shell_.tool_enabled[command]) << command;
  }
  EXPECT_FALSE(shell_.edit_menu_enabled);
  EXPECT_EQ(shell_.help_context, kHelpMainWindow);

  // A right click asks the main window for Open Log, which starts from the window's recipe.
  emit w->editor()->customContextMenuRequested(QPoint(5, 5));
  EXPECT_EQ(shell_.run_commands, std::vector<int>{kCmOpenLog});
  // False means the window leaves Open Log to the main window, which can ask RecipeNumber() for
  // the recipe to start from.
  EXPECT_FALSE(w->HandleCommand(kCmOpenLog));
  EXPECT_EQ(w->RecipeNumber(), id);
}

TEST_F(RecipeWindowTest, FindFindNextAndReplace) {
  RecipeWindow* w = OpenWindow(RecipeWindow::kOpenRecipe, 0);
  w->editor()->setPlainText("Pale malt\n2 lb MALT\ncrystal malt");
  w->editor()->moveCursor(QTextCursor::Start);
  dialogs_.answer = [](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("find")->setText("malt");
    return int(QDialog::Accepted);
  };
  w->HandleCommand(kCmFind);
  // "malt" begins at position 5 of "Pale malt", after four letters and a blank.
  EXPECT_EQ(w->editor()->textCursor().selectionStart(), 5);
  w->HandleCommand(kCmFindNext);  // case-insensitive: MALT
  EXPECT_EQ(w->editor()->textCursor().selectedText(), "MALT");
  // Still one dialog: Find Next repeats the last request without asking again.
  ASSERT_EQ(dialogs_.seen.size(), 1u);
  EXPECT_TRUE(dialogs_.seen[0].labels.contains("Search for:"));

  w->editor()->moveCursor(QTextCursor::Start);
  // With case sensitivity on, "MALT" in the second line must stay, unlike in the search before;
  // with the prompt off, the replacement runs through without a question for each hit.
  dialogs_.answer = [](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("find")->setText("malt");
    dialog.findChild<QLineEdit*>("replace")->setText("grain");
    dialog.findChild<QCheckBox*>("caseSensitive")->setChecked(true);
    dialog.findChild<QCheckBox*>("all")->setChecked(true);
    dialog.findChild<QCheckBox*>("prompt")->setChecked(false);
    return int(QDialog::Accepted);
  };
  w->HandleCommand(kCmReplace);
  EXPECT_EQ(w->editor()->toPlainText(), "Pale grain\n2 lb MALT\ncrystal grain");
  EXPECT_TRUE(dialogs_.seen.back().labels.contains("Replace with:"));
  w->editor()->undo();  // one step undoes the whole replacement
  EXPECT_EQ(w->editor()->toPlainText(), "Pale malt\n2 lb MALT\ncrystal malt");

  boxes_.shown.clear();
  // From the end there is nothing left to find, although "malt" stands earlier in the text: the
  // search does not wrap round to the start.
  w->editor()->moveCursor(QTextCursor::End);
  w->HandleCommand(kCmFindNext);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "\"malt\" was not found.");
}

}  // namespace
}  // namespace diduv
