// A dialog window in the main window's document area: its default button, Enter and Escape,
// Tab going round its own controls, the focus child kept across activations, its command
// handlers, and the scrolling of a window smaller than its form.
#include "shell/dialog_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "app/app_test_util.h"
#include "log/log_windows.h"
#include "recipes/recipe_windows.h"
#include "shell/command_ids.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

// A form as uic would set it up: two fields, OK, Cancel and Help (with their dialog ids) and a
// field far down the form.
class SampleWindow : public tDialogWindow {
 public:
  explicit SampleWindow(ShellServices& shell, bool ok_is_default = false) : tDialogWindow(shell) {
    form()->setWindowTitle("Sample Log");
    form()->resize(400, 900);
    name = new QLineEdit(form());
    name->setGeometry(10, 10, 200, 24);
    gravity = new QLineEdit(form());
    gravity->setGeometry(10, 40, 200, 24);
    ok = new QPushButton("OK", form());
    ok->setProperty(kControlIdProperty, 1);
    ok->setGeometry(10, 70, 80, 28);
    ok->setDefault(ok_is_default);
    cancel = new QPushButton("Cancel", form());
    cancel->setProperty(kControlIdProperty, 2);
    cancel->setGeometry(100, 70, 80, 28);
    help = new QPushButton("Help", form());
    help->setProperty(kControlIdProperty, 998);
    help->setGeometry(190, 70, 80, 28);
    middle = new QLineEdit(form());
    middle->setGeometry(10, 450, 200, 24);
    notes = new QLineEdit(form());
    notes->setGeometry(10, 850, 200, 24);
    FinishForm();
  }
  void windowActivated(bool active) override { activations.push_back(active); }
  void okPressed() override {
    if (on_ok) {
      on_ok();
    } else {
      tDialogWindow::okPressed();
    }
  }
  using ChildWindow::SetCommandHandler;

  std::function<void()> on_ok;  // what OK does instead of closing

  QLineEdit* name;
  QLineEdit* gravity;
  QPushButton* ok;
  QPushButton* cancel;
  QPushButton* help;
  QLineEdit* middle;
  QLineEdit* notes;
  std::vector<bool> activations;
};

class DialogWindowTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    StartProgram();
    if (HasFatalFailure()) return;
    w_->ReplaceChildMaker(kLogWindowKind, [this](ShellServices& shell, const ChildRequest&) {
      window_ = new SampleWindow(shell);
      return window_;
    });
    w_->ReplaceChildMaker(kRecipeWindowKind, [](ShellServices& shell, const ChildRequest&) {
      return new TestChild(shell, "Other");
    });
    QApplication::setActiveWindow(w_);
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_FALSE(widget->isVisible());
  }

  SampleWindow* Open() {
    w_->RequestChild({kLogWindowKind, 1});
    return window_;
  }

  SampleWindow* window_ = nullptr;
};

TEST_F(DialogWindowTest, TheFormGivesTitleDefaultButtonAndTemplateSize) {
  SampleWindow* window = Open();
  EXPECT_EQ(window->windowTitle(), "Sample Log");
  EXPECT_EQ(window->defaultButton(), window->ok);  // no default in the form: OK becomes it
  EXPECT_TRUE(window->ok->isDefault());
  EXPECT_EQ(window->templateSize(), QSize(400, 900));
  EXPECT_EQ(window->control(998), window->help);
  EXPECT_EQ(window->control(7), nullptr);
}

TEST_F(DialogWindowTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  SampleWindow* window = Open();
  int saves = 0;
  window->on_ok = [&] { ++saves; };
  window->name->setFocus();
  QTest::keyClick(window->name, Qt::Key_Return);
  EXPECT_EQ(saves, 1);
  // Enter on a focused push button presses that button.
  window->help->setFocus();
  QTest::keyClick(window->help, Qt::Key_Return);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(help_.calls, (std::vector<std::string>{"context 1"}));

  bool gone = false;
  QObject::connect(window, &QObject::destroyed, [&] { gone = true; });
  QTest::keyClick(window->gravity, Qt::Key_Escape);  // Cancel closes by default
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(w_->documentArea()->subWindowList().isEmpty());
}

TEST_F(DialogWindowTest, TabGoesRoundTheWindowsOwnControls) {
  SampleWindow* window = Open();
  window->name->setFocus();
  std::vector<QWidget*> visited;
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(window->form()->focusWidget(), Qt::Key_Tab);
    visited.push_back(window->form()->focusWidget());
  }
  EXPECT_EQ(visited,
            (std::vector<QWidget*>{window->gravity, window->ok, window->cancel, window->help,
                                   window->middle, window->notes, window->name}));
  QTest::keyClick(window->form()->focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(window->form()->focusWidget(), window->notes);
}

TEST_F(DialogWindowTest, TheFocusChildComesBackWhenTheWindowIsActivatedAgain) {
  SampleWindow* window = Open();
  window->gravity->setFocus();
  w_->RequestChild({kRecipeWindowKind});  // another window becomes active
  EXPECT_EQ(window->activations, (std::vector<bool>{true, false}));
  w_->documentArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
  EXPECT_EQ(window->activations, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(window->form()->focusWidget(), window->gravity);
}

TEST_F(DialogWindowTest, CommandsReachTheWindowsHandlers) {
  SampleWindow* window = Open();
  int prints = 0;
  window->SetCommandHandler(106, [&] { ++prints; });
  w_->DispatchCommand(106);
  EXPECT_EQ(prints, 1);
  EXPECT_FALSE(window->HandleCommand(103));
  // A later handler replaces the earlier one, and runs once a command.
  window->SetCommandHandler(106, [&] { prints += 10; });
  w_->DispatchCommand(106);
  EXPECT_EQ(prints, 11);
}

TEST_F(DialogWindowTest, EditCommandsTheWindowLeavesActOnTheFocusedField) {
  SampleWindow* window = Open();
  window->name->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), window->name);
  QApplication::clipboard()->setText("Kolsch");
  w_->DispatchCommand(kCmEditPaste);
  EXPECT_EQ(window->name->text(), "Kolsch");
  w_->DispatchCommand(kCmEditUndo);
  EXPECT_EQ(window->name->text(), "");
  QApplication::clipboard()->clear();
}

TEST_F(DialogWindowTest, ASmallWindowScrollsTheFocusedControlIntoView) {
  SampleWindow* window = Open();
  window->setScrollable(true);
  QWidget* frame = window->parentWidget();
  frame->resize(300, 250);
  QApplication::processEvents();
  ASSERT_GT(window->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(window->verticalScrollBar()->value(), 0);
  const int step = window->verticalScrollBar()->singleStep();
  EXPECT_EQ(step % 2, 0);

  window->middle->setFocus(Qt::TabFocusReason);
  const int value = window->verticalScrollBar()->value();
  // Centred: the field's middle is the middle of what is shown.
  const int centre = window->middle->geometry().center().y() - value;
  EXPECT_NEAR(centre, window->viewport()->height() / 2, 1);
  // Near the end of the form it is shown as far down as the form goes.
  window->notes->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(window->verticalScrollBar()->value(), window->verticalScrollBar()->maximum());

  // A new size scrolls back to the top left.
  frame->resize(320, 260);
  QApplication::processEvents();
  EXPECT_EQ(window->verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace diduv
