// The main window as the user meets it: started through the application object with scripted
// dialogs, its menu and keys, the child windows' commands, Close all and Exit, the toolbar's
// placements, the typed child request and ShowRecipe, and the commands it serves itself.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "app/app_test_util.h"
#include "app/owl_toolbar.h"
#include "app/program_data.h"
#include "base/msgbox.h"
#include "database/lists.h"
#include "database/records.h"
#include "database/settings.h"
#include "log/log_windows.h"
#include "recipes/recipe_windows.h"
#include "shell/command_ids.h"
#include "shell/help_viewer.h"
#include "shell/launcher.h"
#include "shell/seams.h"
#include "shell/status_dialog.h"
#include "storage/engine.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

// Fixture of the tests below. Start() brings the program up and swaps the makers of four kinds of
// child window for scripted ones, so a test sees which requests reached a maker (made_) and which
// children came of them (children_) without a real recipe window being built.
class MainWindowTest : public MainWindowFixture {
 protected:
  // Has to run before Start(): the constructor of the main window reads the settings, so a file
  // written later would not be seen. The QFile goes out of scope here, which closes it and puts
  // the bytes on disk.
  void WriteSettingsFile(const char* bytes) {
    QFile file(data_.path() + "/ZYMSHST.DAT");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // A fatal failure inside StartProgram() returns from that function alone, hence the test of
  // HasFatalFailure() before w_ is used.
  void Start() {
    StartProgram();
    if (HasFatalFailure()) return;
    // The hook is a single slot, so this replaces one set earlier. closeEvent calls it after the
    // children have agreed, so closed_ stays false when a close is refused.
    w_->SetClosedHook([this] { closed_ = true; });
    // Children that show the recipe of their request.
    for (ChildKind kind : {kRecipeWindowKind, kFormulatorKind, kStoredRecipeKind}) {
      // The request is recorded before the child is made, so titles count requests from one: the
      // first is "Recipe 1". A cancelled file request counts too, although it adds nothing to
      // children_.
      w_->ReplaceChildMaker(kind, [this](ShellServices& shell, const ChildRequest& r) {
        made_.push_back(r);
        auto* child = new TestChild(shell, QStringLiteral("Recipe %1").arg(made_.size()));
        // ShowRecipe and ActiveRecipeNumber look for this number; zero stands for a child with no
        // recipe, and ShowRecipe refuses to look for it.
        child->recipe_number = r.recipe_id;
        // A plain pointer that owns nothing: the child belongs to its frame window, which is
        // deleted on close. After a close and ProcessDeletes() the entry must not be followed.
        children_.push_back(child);
        return child;
      });
    }
    // The user cancels the file choice: no window.
    w_->ReplaceChildMaker(kRecipeFromFileKind, [this](ShellServices&, const ChildRequest& r) {
      // A maker that returns null makes RequestChild stop before it builds a frame window, so the
      // request is on record but the document area stays as it was.
      made_.push_back(r);
      return nullptr;
    });
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    // Checked after the base class has torn down, so a dialog or window a test left open is
    // reported with its class and title. The checks are not fatal, so several leftovers are listed
    // together.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      EXPECT_FALSE(widget->isVisible())
          << widget->metaObject()->className() << " " << widget->windowTitle().toStdString();
    }
  }

  // Relies on the maker installed by Start() having just appended its child; before Start()
  // children_ would be empty and back() invalid.
  TestChild* OpenRecipe(int32_t recipe_id = 0) {
    w_->RequestChild({kRecipeWindowKind, recipe_id});
    return children_.back();
  }

  // Child frames carry WA_DeleteOnClose, which only posts their deletion. No event loop runs in a
  // test body to carry it out, so the pending deletions of all objects are delivered here.
  void ProcessDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Requests in the order the makers received them, the cancelled ones included.
  std::vector<ChildRequest> made_;
  std::vector<TestChild*> children_;
  bool closed_ = false;
};

// The menu bar as text: one line per item, "-" for a separator, "> popup" for a submenu, an item
// as its id and text followed by its state.
void Flatten(const QMenu* menu, const QString& indent, QStringList* out) {
  // The order of the cases matters: separators and submenus carry no command id, so they are
  // sorted out before an item is printed with its id.
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      out->push_back(indent + "-");
    } else if (action->menu() != nullptr) {
      out->push_back(indent + "> " + action->text() + (action->isEnabled() ? "" : " [grayed]"));
      Flatten(action->menu(), indent + "  ", out);
    } else {
      // The id is the action's data, set by createMenus. The tab between text and key becomes "|",
      // so that &Save... with the key F2, while grayed, reads "103 &Save...|F2 [grayed]".
      QString line = indent + QString::number(action->data().toInt()) + " " + action->text();
      line.replace('\t', "|");
      if (!action->isEnabled()) line += " [grayed]";
      if (action->isChecked()) line += " [checked]";
      out->push_back(line);
    }
  }
}

// The scripted answer runs while the About dialog is open, so its checks see the state that the
// constructor and SetupWindow left behind, before the user could do anything. It asks app_ for the
// window, since Start() has not returned yet.
TEST_F(MainWindowTest, StartsWithTheAboutDialogAndTheCommandsOfChildWindowsGrayed) {
  // When the About dialog shows, everything else is in place: the tables, the settings, the
  // toolbar and the grayed commands.
  dialogs_.answer = [this](QDialog&) {
    for (int area = 1; area <= 6; ++area) EXPECT_TRUE(AreaInUse(area)) << area;
    // This test writes no settings file, so category order is what the program starts with by
    // itself.
    EXPECT_EQ(SortOrderSetting(), 'C');
    ZivuMainWindow* w = app_->mainWindow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->toolbar(), nullptr);
    EXPECT_NE(w->documentArea(), nullptr);
    // Print stands for the commands whose rows are marked grayed_at_setup; SetupWindow grays them
    // after the toolbar exists, so both menu and button follow.
    EXPECT_FALSE(w->CommandEnabled(kCmPrint));
    return static_cast<int>(QDialog::Accepted);
  };
  Start();
  // Fatal, because the lines below index the first dialog.
  ASSERT_EQ(dialogs_.seen.size(), 1u);
  EXPECT_EQ(dialogs_.seen[0].title, "About");
  EXPECT_TRUE(dialogs_.seen[0].labels.contains("DIDUV"));
  EXPECT_TRUE(dialogs_.seen[0].labels.contains("Version 3.1"));
  EXPECT_EQ(dialogs_.seen[0].buttons, QStringList{"O&k"});
  EXPECT_EQ(w_->windowTitle(), "DiduV - Brewer's database");

  QStringList menu;
  for (QAction* popup : w_->menuBar()->actions()) {
    menu.push_back(popup->text() + (popup->isEnabled() ? "" : " [grayed]"));
    Flatten(popup->menu(), "  ", &menu);
  }
  // A grayed popup and its grayed items are separate states: Edit is grayed as a whole, yet its
  // Delete and Clear All items show no mark of their own. The two blanks before the mark of
  // Horizontal are right: the item's text itself ends in one.
  const QStringList want = {
      "&File",
      "  101 &New Recipe|Alt-N",
      "  135 Formulate Recipe...",
      "  102 &Get Recipe...|F3",
      "  114 Get &Template...|Alt-T",
      "  104 &Open File...",
      "  103 &Save...|F2 [grayed]",
      "  123 Save to &File... [grayed]",
      "  105 &Delete...",
      "  107 Open &Log...|Alt-L",
      "  106 &Print...|Alt-P [grayed]",
      "  119 P&rinter setup...",
      "  -",
      "  140 Back &Up Now",
      "  141 Restore From &Backup...",
      "  142 &Check Data...",
      "  -",
      "  24340 E&xit|Alt-X",
      "&Edit [grayed]",
      "  24325 &Undo|Alt+BkSp [grayed]",
      "  -",
      "  24320 &Cut|Shift+Del [grayed]",
      "  24321 C&opy|Ctrl+Ins [grayed]",
      "  24322 &Paste|Shift+Ins [grayed]",
      "  24323 &Delete|Del",
      "  24324 C&lear All|Ctrl+Del",
      "&Search",
      "  129 Filter &ZIVU Recipes",
      "  24326 &Find... [grayed]",
      "  24328 Find &Next|F4 [grayed]",
      "  24327 &Replace... [grayed]",
      "&Options",
      "  > &Sort Order",
      "    112 by &Category [checked]",
      "    113 by &Recipe Name",
      "  > &Toolbar",
      "    126 &Horizontal  [checked]",
      "    127 &Left Vertical",
      "    128 &Right Vertical",
      "  109 &Pack Database",
      "  > E&xport",
      "    110 To &ZXF file...",
      "    130 To &text file...",
      "    138 To &BeerXML file...",
      "  111 &Import ZXF file...",
      "  139 Import &BeerXML file...",
      "  -",
      "  131 &Hop Maintenance...",
      "  133 &Malt Maintenance...",
      "  134 &AHA Style Maintenance...",
      "  125 &Configure External Editor...",
      "  137 Set &Hop IBU Preferences...",
      "  143 P&references...",
      "&Tools",
      "  115 Calculator",
      "  116 Calendar",
      "  117 Hop IBU Calculator... [grayed]",
      "  132 Judge Log entry... [grayed]",
      "  118 Print Beer Labels... [grayed]",
      "&Window",
      "  24338 Close &all",
      "  24337 &Cascade|Shift+F5",
      "  24336 &Tile|Shift+F4",
      "  24335 Arrange &Icons",
      "&Help",
      "  120 Help &Index",
      "  122 &Help on Help",
      "  124 Help on &Topic",
      "  136 &Brewing Tutorial",
      "  -",
      "  121 &About",
  };
  // Compared as one text of many lines, so that a failure prints the lines that differ instead of
  // two long lists.
  EXPECT_EQ(menu.join("\n").toStdString(), want.join("\n").toStdString());
  // Positions count from zero: File 0, Edit 1, Search 2, Options 3, Tools 4, Window 5. createMenus
  // finds the Window menu by position, so a popup put before it would make another menu receive
  // the list of child windows.
  EXPECT_EQ(w_->menuBar()->actions().at(5)->menu(), w_->windowMenu());

  // The toolbar grays the same commands where it has a button.
  for (int command : {kCmSave, kCmEditCut, kCmEditCopy, kCmEditPaste, kCmEditUndo, kCmFind,
                      kCmFindNext, kCmHopIbuCalculator, kCmJudgeLog, kCmPrint}) {
    EXPECT_FALSE(w_->toolbar()->toolEnabled(command)) << command;
  }
  // The counterpart of the loop above: Get Recipe needs no child window, so a toolbar grayed as a
  // whole would fail here.
  EXPECT_TRUE(w_->toolbar()->toolEnabled(kCmGetRecipe));
  EXPECT_EQ(w_->HelpContext(), kHelpMainWindow);
}

TEST_F(MainWindowTest, SettingsOfNameOrderAndRightToolbarAreShownAtStart) {
  // Written before Start() so the constructor finds it. The checks below show how the two lines
  // are read: S1 as name order, TR as the toolbar on the right.
  WriteSettingsFile("S1\r\nTR\r\n");
  Start();
  EXPECT_FALSE(w_->commandChecked(kCmSortByCategory));
  EXPECT_TRUE(w_->commandChecked(kCmSortByName));
  EXPECT_TRUE(w_->commandChecked(kCmToolbarRight));
  EXPECT_FALSE(w_->commandChecked(kCmToolbarHorizontal));
  // The mark is kept twice, in checked_ and in the action itself; both are checked because
  // setChecked has to keep them in step.
  EXPECT_FALSE(w_->commandAction(kCmToolbarHorizontal)->isChecked());
  const QWidget* client = w_->frameClient();
  const QRect bar = w_->toolbar()->geometry();
  EXPECT_EQ(w_->toolbar()->GetPosition(), ToolbarPlacement::kRight);
  EXPECT_EQ(bar.width(), 32);
  // The strip reaches one pixel past the right edge. In a client 640 wide it starts at 640 + 1 -
  // 32 = 609, and the document area is then 609 wide.
  EXPECT_EQ(bar.x() + bar.width(), client->width() + 1);
  EXPECT_EQ(bar.y(), -1);
  // Starting at -1 with a height of one more than the client, the strip ends exactly at the
  // client's lower edge.
  EXPECT_EQ(bar.height(), client->height() + 1);
  EXPECT_EQ(w_->documentArea()->geometry(), QRect(0, 0, bar.x(), client->height()));
}

TEST_F(MainWindowTest, ToolbarCommandsMoveItAndLayTheFrameOutAgain) {
  Start();
  const QWidget* client = w_->frameClient();
  // One pixel is outside at the left, top and right. A strip 32 high that starts at -1 ends at 31,
  // which is where the document area begins.
  EXPECT_EQ(w_->toolbar()->geometry(), QRect(-1, -1, client->width() + 2, 32));
  EXPECT_EQ(w_->documentArea()->geometry().top(), 31);

  w_->DispatchCommand(kCmToolbarLeft);
  EXPECT_EQ(w_->toolbar()->geometry(), QRect(-1, -1, 32, client->height() + 1));
  EXPECT_EQ(w_->documentArea()->geometry(), QRect(31, 0, client->width() - 31, client->height()));
  // toolbarPosition hides the bar while it moves and the frame is laid out again; this makes sure
  // it was shown afterwards.
  EXPECT_TRUE(w_->toolbar()->isVisible());
  EXPECT_EQ(ToolbarPositionSetting(), 'L');
  EXPECT_TRUE(w_->commandChecked(kCmToolbarLeft));
  EXPECT_FALSE(w_->commandChecked(kCmToolbarHorizontal));
  // Buttons stacked from (2, 2) with 8-pixel gaps at the separators.
  EXPECT_EQ(w_->toolbar()->toolRect(0), (EdgeRect{2, 2, 26, 26}));
  // Tool 1 is a separator: the first button ends at 26, the gap of 8 puts the next at 34, and its
  // 24 pixels end at 58.
  EXPECT_EQ(w_->toolbar()->toolRect(2), (EdgeRect{2, 34, 26, 58}));

  // The position already checked changes nothing, even though the click toggled the item.
  w_->commandAction(kCmToolbarLeft)->trigger();
  // Triggering a checkable action clears its mark first. The handler puts back the value of
  // checked_ before it dispatches; toolbarPosition then returns early for an unchanged position
  // and would not have repaired the mark.
  EXPECT_TRUE(w_->commandAction(kCmToolbarLeft)->isChecked());
  EXPECT_EQ(w_->toolbar()->geometry(), QRect(-1, -1, 32, client->height() + 1));

  // Here the handler first restores the old, unchecked state, and toolbarPosition then sets all
  // three marks for the new place.
  w_->commandAction(kCmToolbarHorizontal)->trigger();
  EXPECT_EQ(w_->toolbar()->geometry(), QRect(-1, -1, client->width() + 2, 32));
  EXPECT_EQ(w_->documentArea()->geometry().top(), 31);
  EXPECT_TRUE(w_->commandAction(kCmToolbarHorizontal)->isChecked());
  EXPECT_FALSE(w_->commandAction(kCmToolbarLeft)->isChecked());
  EXPECT_EQ(ToolbarPositionSetting(), 'H');

  // A new size of the frame is laid out at once.
  w_->resize(700, 500);
  // Lets the new size reach the client widget, whose resizeEvent calls LayoutFrame; no command is
  // involved.
  QApplication::processEvents();
  EXPECT_EQ(w_->toolbar()->geometry().width(), client->width() + 2);
  EXPECT_EQ(w_->documentArea()->geometry().height(), client->height() - 31);
}

// Appends a recipe to the table in area 1. It can be called only after Start(), when the tables
// are open, and it leaves area 1 selected, so a test that works on another area has to select that
// one again.
void AddRecipe(int32_t id, const char* name) {
  Select(1);
  ClearRecord();
  Recipe().ID_RCP = id;
  Recipe().CDE_TYPE = "T";
  Recipe().NAM_RCP = name;
  Append();
}

TEST_F(MainWindowTest, SortOrderCommandsSetTheCheckMarksAndEmptyTheRecipeList) {
  Start();
  AddRecipe(1, "Pale Ale");
  // Built by hand, because the program leaves the recipe list empty at the start and after a
  // change of the sort order until something needs it.
  BuildRecipeList();
  // Makes the checks for an empty list below mean something: there has to be an entry for the
  // command to drop.
  ASSERT_EQ(RecipeList().size(), 1u);
  w_->commandAction(kCmSortByName)->trigger();
  EXPECT_TRUE(w_->commandChecked(kCmSortByName));
  EXPECT_FALSE(w_->commandChecked(kCmSortByCategory));
  EXPECT_EQ(SortOrderSetting(), 'N');
  EXPECT_TRUE(RecipeList().empty());
  BuildRecipeList();
  EXPECT_EQ(RecipeList()[0], "Pale Ale");  // the name alone in name order
  w_->commandAction(kCmSortByCategory)->trigger();
  // The list was rebuilt in name order just before, so this shows that changing back empties it as
  // well.
  EXPECT_TRUE(RecipeList().empty());
  EXPECT_TRUE(w_->commandAction(kCmSortByCategory)->isChecked());
  EXPECT_FALSE(w_->commandAction(kCmSortByName)->isChecked());
  EXPECT_EQ(SortOrderSetting(), 'C');
}

TEST_F(MainWindowTest, AnActiveChildEnablesItsCommandsAndClosingItGraysThem) {
  Start();
  TestChild* pale = OpenRecipe();
  EXPECT_EQ(w_->activeChild(), pale);
  // The main window enables none of these on activation. subWindowActivated merely tells the
  // child, which enables its commands through the shell services.
  for (int command :
       {kCmSave, kCmSaveToFile, kCmPrint, kCmEditUndo, kCmFind, kCmFindNext, kCmReplace}) {
    EXPECT_TRUE(w_->CommandEnabled(command)) << command;
  }
  EXPECT_TRUE(w_->toolbar()->toolEnabled(kCmSave));
  EXPECT_TRUE(w_->toolbar()->toolEnabled(kCmPrint));
  EXPECT_TRUE(w_->editMenu()->isEnabled());
  EXPECT_EQ(w_->HelpContext(), kHelpRecipeWindow);

  TestChild* stout = OpenRecipe();
  // On a change the old child is told false before the new one is told true, so the graying done
  // by the one cannot undo the enabling done by the other.
  EXPECT_EQ(pale->activations, (std::vector<bool>{true, false}));
  EXPECT_EQ(stout->activations, (std::vector<bool>{true}));

  // The Window menu lists the children, the active one checked.
  emit w_->windowMenu()->aboutToShow();
  QStringList listed;
  for (QAction* action : w_->windowMenu()->actions()) {
    // The fixed commands of the Window menu carry their id as data, while the entries for child
    // windows carry none; that is how the two are told apart here.
    if (!action->isSeparator() && action->data().isNull()) {
      listed.push_back(action->text() + (action->isChecked() ? " *" : ""));
    }
  }
  // Numbers follow the order of creation, and the digit is the mnemonic. The star is added by this
  // test for the checked entry.
  EXPECT_EQ(listed, (QStringList{"&1 Recipe 1", "&2 Recipe 2 *"}));

  w_->DispatchCommand(kCmCloseAll);
  // Until the posted deletions are carried out the closed frames could still be in the list that
  // is checked next.
  ProcessDeletes();
  EXPECT_TRUE(w_->documentArea()->subWindowList().isEmpty());
  EXPECT_FALSE(w_->CommandEnabled(kCmSave));
  EXPECT_FALSE(w_->toolbar()->toolEnabled(kCmSave));
  EXPECT_FALSE(w_->editMenu()->isEnabled());
  // The context goes back to that of the main window once no child is left to set one.
  EXPECT_EQ(w_->HelpContext(), kHelpMainWindow);
}

TEST_F(MainWindowTest, CommandsReachTheActiveChildFirst) {
  Start();
  TestChild* child = OpenRecipe();
  child->handled_commands = {kCmSave, kCmCalculator};
  w_->DispatchCommand(kCmCalculator);  // the child takes it: nothing is started
  EXPECT_TRUE(launcher_.started.empty());
  w_->DispatchCommand(kCmCalendar);  // offered, declined, served by the main window
  // Both commands were offered to the child, the one it took and the one it declined, so being
  // offered first does not depend on the outcome.
  EXPECT_EQ(child->offered, (std::vector<int>{kCmCalculator, kCmCalendar}));
  ASSERT_EQ(launcher_.started.size(), 1u);
  // The launcher is handed the name in kCalendarProgram as it stands; finding a desktop program
  // for it is the launcher's work.
  EXPECT_EQ(launcher_.started[0].program, "CALENDAR.EXE");
  EXPECT_TRUE(launcher_.started[0].arguments.isEmpty());
  child->handled_commands.clear();
  w_->DispatchCommand(kCmCalculator);
  EXPECT_EQ(launcher_.started.back().program, "CALC.EXE");
}

TEST_F(MainWindowTest, ACalculatorThatCannotBeStartedIsToldWithTheProgramsLookedFor) {
  Start();
  // Makes Start() report failure, the one case in which startCalculator speaks to the user.
  launcher_.result = false;
  w_->DispatchCommand(kCmCalculator);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "Calculator");
  EXPECT_EQ(boxes_.shown[0].style, (MsgStyle{MsgButtons::kOk, MsgIcon::kInformation}));
  // The names come from the same function the message is built from, so the test does not fix the
  // list itself, only that the user is told all of it.
  for (const QString& name : ProcessLauncher::DesktopCandidates("CALC.EXE")) {
    EXPECT_NE(boxes_.shown[0].text.find(name.toStdString()), std::string::npos) << qPrintable(name);
  }
  // Started: nothing to tell.
  launcher_.result = true;
  w_->DispatchCommand(kCmCalculator);
  EXPECT_EQ(boxes_.shown.size(), 1u);
}

TEST_F(MainWindowTest, AcceleratorKeysSendTheirCommandsUnlessTheItemIsGrayed) {
  Start();
  TestChild* child = OpenRecipe();
  child->setFocusPolicy(Qt::StrongFocus);
  child->setFocus();
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int command;
  };
  // The keys of the accelerator table. Alt+T takes another path than the rest: it is also the
  // mnemonic of Tools, so FrameMenuBar claims it and triggers the action itself instead of the
  // action having a shortcut.
  const Key keys[] = {
      {Qt::Key_N, Qt::AltModifier, kCmNewRecipe},
      {Qt::Key_F3, Qt::NoModifier, kCmGetRecipe},
      {Qt::Key_T, Qt::AltModifier, kCmGetTemplate},  // not the Tools menu's mnemonic
      {Qt::Key_F2, Qt::NoModifier, kCmSave},
      {Qt::Key_L, Qt::AltModifier, kCmOpenLog},
      {Qt::Key_P, Qt::AltModifier, kCmPrint},
      {Qt::Key_X, Qt::AltModifier, kCmExit},
      {Qt::Key_Backspace, Qt::AltModifier, kCmEditUndo},
      {Qt::Key_Delete, Qt::ShiftModifier, kCmEditCut},
      {Qt::Key_Insert, Qt::ControlModifier, kCmEditCopy},
      {Qt::Key_Insert, Qt::ShiftModifier, kCmEditPaste},
      {Qt::Key_Delete, Qt::ControlModifier, kCmEditClear},
      {Qt::Key_F4, Qt::NoModifier, kCmFindNext},
      {Qt::Key_F5, Qt::ShiftModifier, kCmCascade},
      {Qt::Key_F4, Qt::ShiftModifier, kCmTile},
      {Qt::Key_F1, Qt::NoModifier, kCmHelpOnTopic},
  };
  for (const Key& k : keys) {
    // A shortcut is dead while its action is grayed, and a claimed key falls through to the popup,
    // so each command is enabled first.
    w_->EnableCommand(k.command, true);
    // The child takes all of the commands, so a key sent below has no further effect: Alt+X does
    // not close the window and Alt+N opens no child.
    child->handled_commands.push_back(k.command);
  }
  for (const Key& k : keys) {
    SCOPED_TRACE(k.command);
    child->offered.clear();
    QTest::keyClick(child, k.key, k.modifiers);
    // Exactly one entry, so a key that reached its command twice, or also reached another one,
    // would fail too.
    EXPECT_EQ(child->offered, std::vector<int>{k.command});
  }
  // Keys that are not in the table send nothing.
  child->offered.clear();
  // The Edit menu prints Del beside its Delete item, but that is text and no accelerator: the key
  // stays with the field that has the focus.
  QTest::keyClick(child, Qt::Key_Delete);
  QTest::keyClick(child, Qt::Key_F5);
  EXPECT_TRUE(child->offered.empty());
  // A grayed item's key sends nothing.
  w_->EnableCommand(kCmSave, false);
  QTest::keyClick(child, Qt::Key_F2);
  EXPECT_TRUE(child->offered.empty());
}

TEST_F(MainWindowTest, CloseAllClosesNoneWhenOneRefuses) {
  Start();
  TestChild* pale = OpenRecipe();
  TestChild* stout = OpenRecipe();
  bool pale_gone = false;
  bool stout_gone = false;
  // The flags are locals the children point to. Both children are deleted before the test ends, so
  // neither pointer outlives its flag.
  pale->destroyed_flag = &pale_gone;
  stout->destroyed_flag = &stout_gone;
  // The refusing child is the one made last, so the other has already agreed when the refusal
  // comes and must still stay open.
  stout->may_close = false;

  w_->DispatchCommand(kCmCloseAll);
  ProcessDeletes();
  EXPECT_FALSE(pale_gone);
  EXPECT_FALSE(stout_gone);
  // Children are asked in order of creation and the asking stops at a refusal. Were the refusing
  // child the first one, the other would not be asked at all.
  EXPECT_EQ(pale->close_checks, 1);
  EXPECT_EQ(stout->close_checks, 1);
  EXPECT_EQ(w_->documentArea()->subWindowList().size(), 2);

  stout->may_close = true;
  w_->DispatchCommand(kCmCloseAll);
  // With both agreed, closeAll marks the frames with agreeToClose, and their closeEvent goes ahead
  // without asking again.
  ProcessDeletes();
  EXPECT_TRUE(pale_gone);
  EXPECT_TRUE(stout_gone);
  // Each was asked once more, and not again while it closed.
}

TEST_F(MainWindowTest, ExitClosesOnlyWhenEveryChildAgrees) {
  Start();
  TestChild* child = OpenRecipe();
  child->may_close = false;
  w_->DispatchCommand(kCmExit);
  EXPECT_TRUE(w_->isVisible());
  EXPECT_FALSE(closed_);
  child->may_close = true;
  // The key goes to the child, which takes no command in this test, so Exit falls through to the
  // main window's own server.
  QTest::keyClick(child, Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(closed_);
  EXPECT_FALSE(w_->isVisible());
  // closeEvent closes the help viewer on the way out; the destructor does so again, but the window
  // still exists here.
  EXPECT_EQ(help_.calls.back(), "close");
}

TEST_F(MainWindowTest, CommandsRequestTheirKindOfChildAndAnUnknownKindOpensNothing) {
  Start();
  w_->DispatchCommand(kCmFormulateRecipe);
  w_->DispatchCommand(kCmOpenFile);
  w_->DispatchCommand(kCmNewRecipe);
  // Requests without a recipe compare equal to ones naming just the kind. The cancelled file
  // request is among them, in its place.
  EXPECT_EQ(made_, (std::vector<ChildRequest>{
                       {kFormulatorKind}, {kRecipeFromFileKind}, {kRecipeWindowKind}}));
  // The file choice was cancelled: no window for it.
  EXPECT_EQ(w_->documentArea()->subWindowList().size(), 2);

  // A kind no folder registered is the program's fault: said so, and nothing opens.
  EXPECT_EQ(w_->RequestChild({ChildKind{"no such window"}, 1, 2}), nullptr);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].caption, "Program error");
  EXPECT_NE(boxes_.shown[0].text.find("\"no such window\""), std::string::npos);
  EXPECT_EQ(w_->documentArea()->subWindowList().size(), 2);
}

TEST_F(MainWindowTest, ShowRecipeActivatesTheWindowOfTheRecipeOrOpensOne) {
  Start();
  TestChild* pale = OpenRecipe(42);
  TestChild* stout = OpenRecipe(43);
  EXPECT_EQ(w_->activeChild(), stout);
  EXPECT_EQ(w_->ActiveRecipeNumber(), 43);

  // Shown already: that window comes forward, restored from an icon, and nothing opens.
  w_->documentArea()->subWindowList()[0]->showMinimized();
  // The frame at index 0, just minimised, is that of recipe 42, since the list is in order of
  // creation. ShowRecipe finds it by its number, restores it and then activates it.
  EXPECT_EQ(w_->ShowRecipe(42), pale);
  EXPECT_EQ(w_->activeChild(), pale);
  EXPECT_FALSE(w_->documentArea()->activeSubWindow()->isMinimized());
  // Still the two requests made by OpenRecipe: no maker was called for a recipe already on view.
  EXPECT_EQ(made_.size(), 2u);

  // Shown by none: the recipe viewer opens it.
  QWidget* opened = w_->ShowRecipe(7);
  ASSERT_NE(opened, nullptr);
  // The kind comes from the registry's recipeViewer(), so ShowRecipe names no window itself.
  EXPECT_EQ(made_.back(), (ChildRequest{kStoredRecipeKind, 7}));
  EXPECT_EQ(w_->activeChild(), opened);

  // A minimised active window gives Open Log no recipe.
  w_->documentArea()->activeSubWindow()->showMinimized();
  EXPECT_EQ(w_->ActiveRecipeNumber(), 0);
}

TEST_F(MainWindowTest, HelpCommandsUseTheCurrentContext) {
  Start();
  w_->DispatchCommand(kCmHelpOnTopic);
  OpenRecipe();
  QTest::keyClick(children_.back(), Qt::Key_F1);
  w_->DispatchCommand(kCmBrewingTutorial);
  w_->DispatchCommand(kCmHelpIndex);
  w_->DispatchCommand(kCmHelpOnHelp);
  // Help on Topic follows the current context: 1 for the main window, then 2 once a recipe window
  // is active. The tutorial goes to its fixed context 11 whatever is active.
  EXPECT_EQ(help_.calls, (std::vector<std::string>{"context 1", "context 2", "context 11", "index",
                                                   "help on help"}));
  w_->DispatchCommand(kCmAbout);
  // The last dialog is checked, as the one from the start of the program is also on record.
  EXPECT_EQ(dialogs_.seen.back().title, "About");
}

TEST_F(MainWindowTest, EveryRegisteredHelpContextHasItsTopic) {
  Start();
  QFile file(FindHelpFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  std::vector<int32_t> contexts;
  // A registered context needs two things in the help file: an anchor with its number to jump to,
  // and a link that leads there. The trace names the context that lacks one.
  for (const auto& [context, what] : w_->registry().helpContexts()) {
    SCOPED_TRACE(what);
    contexts.push_back(context);
    EXPECT_TRUE(text.contains(QStringLiteral("<a name=\"topic-%1\">").arg(context)));
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"#topic-%1\"").arg(context)));
  }
  // The numbers the help file has always had.
  EXPECT_EQ(contexts,
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST_F(MainWindowTest, ConfigureEditorKeepsTheEditorWhenTheFileDoesNotExist) {
  Start();
  TempDir dir;
  // Blanks, a semicolon and quotes in the name show that the path is stored as chosen, with
  // nothing split off or quoted.
  const QString editor = dir.path() + "/my editor; \"v2\"";
  QFile file(editor);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  std::vector<int32_t> contexts;
  QString answer = dir.path() + "/no-such-editor";
  // The chooser holds references to locals of this test, so assigning to answer scripts the next
  // choice. It is taken out again further down, before those locals end.
  SetFileChooser([&](const FileRequest& request) {
    EXPECT_EQ(request.caption, "Configure Editor");
    EXPECT_FALSE(request.save);
    // Read while the chooser is open, when ScopedHelpContext has put the chooser's context in
    // force; the check after the command shows that the old one came back.
    contexts.push_back(w_->HelpContext());
    request.help();  // the chooser's Help button
    return answer;
  });
  w_->DispatchCommand(kCmConfigureEditor);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Invalid Editor entered.");
  EXPECT_EQ(boxes_.shown[0].caption, "Configure Editor");
  EXPECT_EQ(boxes_.shown[0].style, (MsgStyle{MsgButtons::kOk, MsgIcon::kStop}));
  // The refused choice leaves the setting at the editor the program starts with.
  EXPECT_EQ(ExternalEditorSetting(), "WRITE.EXE");
  EXPECT_EQ(w_->HelpContext(), kHelpMainWindow);

  answer = editor;
  w_->DispatchCommand(kCmConfigureEditor);
  EXPECT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(ExternalEditorSetting(), editor.toStdString());

  // A path longer than the settings file keeps would name another program next time.
  answer = dir.path() + "/" + QString(90, 'e');
  // The file is really created, so FileExists would accept it and its length alone is the reason
  // for the refusal.
  QFile long_file(answer);
  ASSERT_TRUE(long_file.open(QIODevice::WriteOnly));
  long_file.close();
  w_->DispatchCommand(kCmConfigureEditor);
  EXPECT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(ExternalEditorSetting(), editor.toStdString());

  answer.clear();  // cancelled
  w_->DispatchCommand(kCmConfigureEditor);
  EXPECT_EQ(boxes_.shown.size(), 2u);
  SetFileChooser(nullptr);
  // Four choosers were opened, the cancelled one included, and each ran under context 6.
  EXPECT_EQ(contexts, (std::vector<int32_t>{6, 6, 6, 6}));
  EXPECT_EQ(help_.calls,
            (std::vector<std::string>{"context 6", "context 6", "context 6", "context 6"}));
}

TEST_F(MainWindowTest, PackShowsEveryTableAndSkipsTablesOfOneRecord) {
  Start();
  AddRecipe(1, "Pale Ale");
  AddRecipe(2, "Stout");
  AddRecipe(3, "Bock");
  Select(1);
  // The recipe appended last is the last record, so this lands on Bock.
  GoBottom();
  DeleteRec();  // Bock
  Select(2);
  GoTop();
  DeleteRec();  // the log table's placeholder: a table of one record is never packed
  // With this off, the deleted placeholder still counts, which shows that the log table holds
  // exactly one record before the pack. The setting is put back before the command runs.
  SetDeleted(false);
  ASSERT_EQ(RecCount(), 1);
  SetDeleted(true);

  QStringList shown;
  // Creates the dialog ahead of the command so that an observer can be attached. packDatabase then
  // gets the same dialog, and asks for it without the Cancel button that is requested here.
  StatusDialog* status = w_->MainStatusDialog(true);
  status->setLineObserver([&](int line, const QString& text) {
    shown.push_back(QString::number(line) + " " + text);
    // Every table is packed with the commit switches off.
    if (line == 2) {
      EXPECT_FALSE(CommitOnWrite());
    }
    EXPECT_FALSE(status->CancelShown());
  });
  w_->DispatchCommand(kCmPackDatabase);
  // The number is the line: 0 the title, 1 the fixed text, 2 the current table. The log table is
  // announced although its single record keeps it from being packed.
  EXPECT_EQ(shown, (QStringList{"0 Pack ZIVU database", "1 Packing ZIVU database",
                                "2 Packing Recipes...", "2 Packing Log entries...",
                                "2 Packing Hop values...", "2 Packing Taste Note values...",
                                "2 Packing Malt values...", "2 Packing AHA Style values..."}));
  EXPECT_FALSE(status->isVisible());
  EXPECT_EQ(w_->keptStatusDialog(), status);  // kept for the next use
  // The pack turned both commit switches off for its work; leaving them off would change how later
  // writes are saved.
  EXPECT_TRUE(CommitOnWrite());
  EXPECT_TRUE(IndexCommit());
  Select(1);
  // The placeholder and three recipes made four records; the pack removed Bock.
  EXPECT_EQ(RecCount(), 3);  // placeholder, Pale Ale, Stout
  Select(2);
  SetDeleted(false);
  // The deleted placeholder is still in the log table, so the table was left alone.
  EXPECT_EQ(RecCount(), 1);
  SetDeleted(true);
}

TEST_F(MainWindowTest, ToolbarButtonsPostTheirCommands) {
  Start();
  OWLToolbar* bar = w_->toolbar();
  const EdgeRect help_button = bar->toolRect(bar->toolOf(kCmHelpOnTopic));
  const QPoint at = OWLToolbar::widgetPoint(help_button.left + 5, help_button.top + 5);
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
  // The main window listens through a queued connection, so a click returns before the command
  // runs. sendPostedEvents then delivers it.
  EXPECT_TRUE(help_.calls.empty());  // posted, not yet delivered
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(help_.calls, (std::vector<std::string>{"context 1"}));
}

TEST_F(MainWindowTest, EveryToolbarButtonShowsItsMenuTextWithoutTheKeyAsTooltip) {
  Start();
  OWLToolbar* bar_ = w_->toolbar();
  // A point five pixels inside the command's button, in the widget's coordinates, wherever the
  // button stands in the strip.
  const auto Inside = [bar_](int command) {
    const EdgeRect r = bar_->toolRect(bar_->toolOf(command));
    return OWLToolbar::widgetPoint(r.left + 5, r.top + 5);
  };
  // Every button has one, and it is its command's menu text without the key or the mnemonic.
  for (int i = 0; i < bar_->toolCount(); ++i) {
    if (bar_->toolIsSeparator(i)) {
      EXPECT_EQ(bar_->toolTip(i), "") << i;
    } else {
      // An empty tip would mean that the button's command has no row in the registry, since the
      // tip is made from the text of that row.
      EXPECT_FALSE(bar_->toolTip(i).isEmpty()) << bar_->toolCommand(i);
      EXPECT_FALSE(bar_->toolTip(i).contains('&')) << bar_->toolCommand(i);
      EXPECT_FALSE(bar_->toolTip(i).contains('\t')) << bar_->toolCommand(i);
    }
  }
  const std::vector<std::pair<int, QString>> texts = {
      {kCmHelpOnTopic, "Help on Topic"},
      {kCmGetRecipe, "Get Recipe..."},
      {kCmSave, "Save..."},
      {kCmEditUndo, "Undo"},
      {kCmEditCopy, "Copy"},
      {kCmFilterRecipes, "Filter ZIVU Recipes"},
      {kCmHopIbuCalculator, "Hop IBU Calculator..."}};
  for (const auto& [command, text] : texts) {
    EXPECT_EQ(bar_->toolTip(bar_->toolOf(command)), text) << command;
  }
  // A tooltip request over a button shows it; over a separator, nothing.
  QHelpEvent over_button(QEvent::ToolTip, Inside(kCmFindNext),
                         bar_->mapToGlobal(Inside(kCmFindNext)));
  // Sent straight to the bar, so the tip does not depend on a pointer resting over it for a while.
  QApplication::sendEvent(bar_, &over_button);
  EXPECT_EQ(QToolTip::text(), "Find Next");
  const EdgeRect gap = bar_->toolRect(1);  // the separator after Help on Topic
  const QPoint in_gap = OWLToolbar::widgetPoint(gap.left + 2, gap.top + 2);
  EXPECT_EQ(bar_->toolAt(in_gap), -1);
  QHelpEvent over_gap(QEvent::ToolTip, in_gap, bar_->mapToGlobal(in_gap));
  QApplication::sendEvent(bar_, &over_gap);
  // Hiding a tip takes a moment, so this polls for up to 200 times 10 ms, two seconds, and stops
  // as soon as the text is gone.
  for (int i = 0; i < 200 && !QToolTip::text().isEmpty(); ++i) QTest::qWait(10);  // it fades
  EXPECT_EQ(QToolTip::text(), "");
}

TEST_F(MainWindowTest, AScreenReaderFindsTheToolbarsButtonsNamedByTheirCommandsAndPressesThem) {
  Start();
  OWLToolbar* bar = w_->toolbar();
  QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->role(), QAccessible::ToolBar);
  EXPECT_FALSE(strip->text(QAccessible::Name).isEmpty());
  // One push button per button, in order, the separators left out, named as their tooltips.
  QStringList names;
  for (int i = 0; i < bar->toolCount(); ++i) {
    if (!bar->toolIsSeparator(i)) names << bar->toolTip(i);
  }
  // Fatal, because the loop below asks for the children by index. A button added to the toolbar
  // changes this number.
  ASSERT_EQ(strip->childCount(), 15);
  QStringList spoken;
  for (int i = 0; i < strip->childCount(); ++i) {
    QAccessibleInterface* button = strip->child(i);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::PushButton) << i;
    EXPECT_EQ(button->parent(), strip);
    // Index and child have to agree in both directions, as a screen reader goes either way.
    EXPECT_EQ(strip->indexOfChild(button), i);
    spoken << button->text(QAccessible::Name);
  }
  EXPECT_EQ(spoken, names);
  const auto button_of = [&](int command) {
    const EdgeRect r = bar->toolRect(bar->toolOf(command));
    // Accessible interfaces work in screen coordinates, hence mapToGlobal. The middle is used: a
    // button from 2 to 26 is asked for at 14.
    const QPoint centre =
        bar->mapToGlobal(OWLToolbar::widgetPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    return strip->childAt(centre.x(), centre.y());
  };
  QAccessibleInterface* help = button_of(kCmHelpOnTopic);
  QAccessibleInterface* save = button_of(kCmSave);
  ASSERT_NE(help, nullptr);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(help->text(QAccessible::Name), "Help on Topic");
  EXPECT_TRUE(help->rect().contains(bar->mapToGlobal(bar->rect().topLeft()) + QPoint(10, 10)));
  // Grayed with its command, as the menu item is.
  EXPECT_TRUE(save->state().disabled);
  EXPECT_FALSE(help->state().disabled);
  w_->EnableCommand(kCmSave, true);
  // The same interface is asked again after the change, so the state has to be read from the tool
  // at the time and not kept from before.
  EXPECT_FALSE(save->state().disabled);
  // Grayed again, since the press of this button further down must send nothing.
  w_->EnableCommand(kCmSave, false);
  // The press action sends the command as a click does; a grayed button's sends nothing.
  QAccessibleActionInterface* press = help->actionInterface();
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  // The spy records the signal when it is emitted, so the count can be checked before the queued
  // command reaches the main window.
  QSignalSpy posted(bar, &OWLToolbar::commandPosted);
  press->doAction(QAccessibleActionInterface::pressAction());
  save->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(posted.size(), 1);
  EXPECT_EQ(posted[0].at(0).toInt(), kCmHelpOnTopic);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(help_.calls, (std::vector<std::string>{"context 1"}));
}

}  // namespace
}  // namespace diduv
