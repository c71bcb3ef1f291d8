// Every window and dialog of the program as a brewer who does not see the screen meets it, one
// table over all of them: each is opened as the menus and buttons open it, in the real program
// on a data directory with a recipe, a formulated recipe, a hop, a log entry and a tasting; then,
// through Qt's accessibility interface, every control that takes the focus must have a name a
// screen reader speaks (a closed list, whose name on this desktop is its current entry, its label
// too), the Tab key must visit every one of them, row by row, left to right, and no two may share
// a mnemonic.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPrintDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/app_test_util.h"
#include "app/main_window.h"
#include "database/lists.h"
#include "database/log_store.h"
#include "database/recipe_lookup.h"
#include "database/recipe_store.h"
#include "database/reference_store.h"
#include "database/session.h"
#include "database/tasting_store.h"
#include "log/log_windows.h"
#include "recipes/recipe_windows.h"
#include "reference/reference_windows.h"
#include "shell/command_ids.h"
#include "shell/help_viewer.h"
#include "shell/status_dialog.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

// The widget a screen reader speaks for w: an editable list's line edit is the list.
QWidget* Spoken(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w) {
    return combo;
  }
  return w;
}

bool TakesTheFocus(const QWidget* w, const QWidget* window) {
  if (w->window() != window || !w->isVisible() || !w->isEnabled() ||
      (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy() != nullptr) {
    return false;
  }
  // Of a set of radio buttons Tab reaches the one checked; the arrow keys move within the set.
  auto* radio = qobject_cast<const QRadioButton*>(w);
  return radio == nullptr || radio->isChecked() || !radio->autoExclusive();
}

QString Describe(const QWidget* w) {
  return QString::fromLatin1(w->metaObject()->className()) + " \"" + w->objectName() + "\"";
}

void InReadingOrder(QWidget* w, std::vector<QWidget*>* out);

// The widgets of layout as they read: a grid or a form row by row, each row left to right, a box
// in the direction it runs.
void InReadingOrder(QLayout* layout, std::vector<QWidget*>* out) {
  std::vector<std::pair<std::pair<int, int>, QLayoutItem*>> items;
  for (int i = 0; i < layout->count(); ++i) {
    std::pair<int, int> key{i, 0};
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      int row, column, rows, columns;
      grid->getItemPosition(i, &row, &column, &rows, &columns);
      key = {row, column};
    } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
      int row;
      QFormLayout::ItemRole role;
      form->getItemPosition(i, &row, &role);
      key = {row, role == QFormLayout::FieldRole ? 1 : 0};
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout);
               box != nullptr && (box->direction() == QBoxLayout::RightToLeft ||
                                  box->direction() == QBoxLayout::BottomToTop)) {
      key = {-i, 0};
    }
    items.push_back({key, layout->itemAt(i)});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, item] : items) {
    if (item->widget() != nullptr) {
      InReadingOrder(item->widget(), out);
    } else if (item->layout() != nullptr) {
      InReadingOrder(item->layout(), out);
    }
  }
}

// w, then what it holds: its layout as it reads, then any child outside the layout by its place.
void InReadingOrder(QWidget* w, std::vector<QWidget*>* out) {
  out->push_back(w);
  const size_t first = out->size();
  if (w->layout() != nullptr) InReadingOrder(w->layout(), out);
  std::vector<QWidget*> loose;
  for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow() && std::find(out->begin() + static_cast<std::ptrdiff_t>(first),
                                        out->end(), child) == out->end()) {
      loose.push_back(child);
    }
  }
  std::stable_sort(loose.begin(), loose.end(), [](QWidget* a, QWidget* b) {
    return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
  });
  for (QWidget* child : loose) InReadingOrder(child, out);
}

// The faults a person who does not see the screen meets in root (a dialog, or a document
// window's widget): controls that take the focus but have no name a screen reader speaks, and
// a Tab order that is not the reading order or leaves a control out.
std::vector<std::string> Faults(QWidget* root) {
  std::vector<std::string> faults;
  const auto fault = [&](const QString& text) { faults.push_back(text.toStdString()); };
  QWidget* window = root->window();
  std::vector<QWidget*> order;
  InReadingOrder(root, &order);
  std::vector<QWidget*> inputs;
  for (QWidget* w : order) {
    if (TakesTheFocus(w, window) && std::find(inputs.begin(), inputs.end(), w) == inputs.end()) {
      inputs.push_back(w);
    }
  }
  for (QWidget* w : inputs) {
    QWidget* spoken = Spoken(w);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(spoken);
    if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty()) {
      fault(Describe(spoken) + " has no name");
    }
    auto* combo = qobject_cast<QComboBox*>(spoken);
    if (a != nullptr && combo != nullptr && !combo->isEditable()) {
      bool labelled = false;
      for (const auto& [label, relation] : a->relations(QAccessible::Label)) {
        labelled = labelled || !label->text(QAccessible::Name).trimmed().isEmpty();
      }
      if (!labelled) fault(Describe(spoken) + " has no label");
    }
  }
  // Each mnemonic leads to one control.
  std::map<QKeySequence, QWidget*> mnemonics;
  for (QWidget* w : order) {
    if (!w->isVisible() || w->window() != window) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w); label != nullptr && label->buddy() != nullptr) {
      text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      text = button->text();
    }
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (key.isEmpty()) continue;
    if (auto [at, added] = mnemonics.emplace(key, w); !added) {
      fault(Describe(w) + " and " + Describe(at->second) + " share " + key.toString());
    }
  }
  if (inputs.size() < 2) return faults;

  // Tab from the first control round the window once.
  inputs.front()->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  for (size_t i = 1; i < inputs.size(); ++i) {
    QWidget* from = QApplication::focusWidget();
    QTest::keyClick(from, Qt::Key_Tab);
    QWidget* to = QApplication::focusWidget();
    if (to == inputs[i]) continue;
    fault("Tab goes from " + Describe(from) + " to " +
          (to == nullptr ? QStringLiteral("outside the window") : Describe(to)) + ", not to " +
          Describe(inputs[i]));
    break;
  }
  return faults;
}

class AccessibleWindowsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // The malt and style lists.
    for (const char* seed : {"ZYMSMALT.SDF", "ZYMSAHA.SDF"}) {
      std::filesystem::copy_file(std::string(DIDUV_SOURCE_DIR) + "/resources/" + seed,
                                 data_.slash_path() + seed);
    }
    StartProgram();
    if (HasFatalFailure()) return;
    RecipeData red;
    red.name = "Irish Red Ale";
    red.category = "Irish Red";
    red.method = "Extract";
    red.volume = 5;
    red.unit = "gallons";
    red.sg = 1.048;
    red.fg = 1.012;
    red.lines = {"Irish Red Ale", "", "6 lb amber extract", "1 oz Fuggles 60 min"};
    ASSERT_EQ(StoreRecipe(&red).status, StoreOutcome::Status::kStored);
    recipe_ = red.id;
    HopEntry cascade;
    cascade.name = "Cascade";
    cascade.alpha = 5.5;
    ASSERT_EQ(AddReferenceHop(&cascade), ReferenceStatus::kDone);
    w_->Session().hop_name_list.Add("Cascade");
    LogEntryData entry;
    entry.id_rcp = recipe_;
    entry.date_started = "06/05/2027";
    ASSERT_EQ(StoreLogEntry(&entry, nullptr, false).status, LogStoreOutcome::Status::kStored);
    log_ = entry.id_log;
    TastingData tasting;
    tasting.id_log = log_;
    tasting.judge = "Ann";
    tasting.date = "07/05/2027";
    ASSERT_TRUE(StoreTasting(&tasting, nullptr));
    dialogs_.answer = [this](QDialog& dialog) { return Answer(dialog); };
    // Nothing the looking typed is saved.
    boxes_.answer = [](const ShownBox&) { return MsgAnswer::kNo; };
  }

  // What a test looks at in each window and dialog, with its title.
  std::function<void(QWidget* root, const QString& title)> look_;
  // The titles of the windows and dialogs looked at, in order.
  std::vector<std::string> looked_;
  // What is done inside a dialog, by its title, once it was looked at; the dialog is closed
  // with the answer returned (Rejected when there is nothing to do).
  std::map<QString, std::function<int(QDialog&)>> inside_;

  void Look(QWidget* root, const QString& title) {
    looked_.push_back(title.toStdString());
    if (look_) look_(root, title);
  }

  int Answer(QDialog& dialog) {
    // Qt's own file and print dialogs are Qt's to name.
    if (qobject_cast<QFileDialog*>(&dialog) != nullptr ||
        qobject_cast<QPrintDialog*>(&dialog) != nullptr) {
      return QDialog::Rejected;
    }
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)) << dialog.windowTitle().toStdString();
    const QString title = dialog.windowTitle();
    Look(&dialog, title);
    const auto it = inside_.find(title);
    const int result = it == inside_.end() ? int(QDialog::Rejected) : it->second(dialog);
    dialog.hide();
    return result;
  }

  // Opens a document window and looks at it.
  QWidget* OpenChild(const ChildRequest& request) {
    QWidget* child = w_->RequestChild(request);
    EXPECT_NE(child, nullptr) << request.kind.name;
    if (child == nullptr) return nullptr;
    QApplication::processEvents();
    Look(child, child->windowTitle().remove("[*]"));
    return child;
  }

  // Every window and dialog in turn.
  void OpenEverything() {
    const auto command = [this](int id) {
      w_->DispatchCommand(id);
      QCoreApplication::sendPostedEvents();
    };
    const auto click = [](QWidget* root, const char* name) {
      if (auto* button = Named<QPushButton>(root, QString::fromLatin1(name))) button->click();
    };
    const auto accept_first = [](QDialog& dialog) {
      auto* list = dialog.findChild<QListWidget*>();
      EXPECT_TRUE(list != nullptr && list->count() > 0) << dialog.windowTitle().toStdString();
      if (list != nullptr && list->count() > 0) list->item(0)->setSelected(true);
      return int(QDialog::Accepted);
    };
    inside_ = {
        {"Hop Maintenance",
         [&](QDialog& d) {
           click(&d, "add");
           return int(QDialog::Rejected);
         }},
        {"Malt/Sugar Maintenance",
         [&](QDialog& d) {
           click(&d, "add");
           return int(QDialog::Rejected);
         }},
        {"Recipe Style Maintenance",
         [&](QDialog& d) {
           click(&d, "add");
           return int(QDialog::Rejected);
         }},
        {"Malt Selection", accept_first},
        {"Hop Selection", accept_first},
        {"Print Recipe", [](QDialog&) { return int(QDialog::Accepted); }},
        {"Recipe Tasting Notes",
         [&](QDialog& d) {
           click(&d, "add");
           return d.result();
         }},
        {"Recipe Judging",
         [&](QDialog& d) {
           click(&d, "notesButton");
           return int(QDialog::Rejected);
         }},
    };

    // The frame's dialogs.
    command(kCmAbout);
    command(kCmCheckData);
    command(kCmPrinterSetup);
    // The recipes'.
    command(kCmGetRecipe);
    command(kCmFilterRecipes);
    OpenChild({kRecipeWindowKind, recipe_});
    command(kCmSave);
    command(kCmFind);
    command(kCmReplace);
    command(kCmPrint);  // the print options, then the preview of the report
    command(kCmOpenLog);
    command(kCmCloseAll);
    QWidget* formulator = OpenChild({kFormulatorKind, 0});
    if (formulator != nullptr) {
      click(formulator, "maltPick");
      Named<QListWidget>(formulator, "malts")->setCurrentRow(0);
      click(formulator, "maltEdit");
      click(formulator, "hopPick");
      Named<QListWidget>(formulator, "hops")->setCurrentRow(0);
      click(formulator, "hopEdit");
      click(formulator, "notes");
      Named<QLineEdit>(formulator, "name")->setText("Pale Formula");
      command(kCmSave);
    }
    command(kCmCloseAll);
    // The reference lists'.
    command(kCmHopMaintenance);
    command(kCmMaltMaintenance);
    command(kCmStyleMaintenance);
    // The log's.
    command(kCmIbuPreferences);
    command(kCmPreferences);
    OpenChild({kLogWindowKind, 0, log_});
    command(kCmHopIbuCalculator);
    command(kCmJudgeLog);
    command(kCmPrintLabels);
    command(kCmCloseAll);
    // The status dialog with its Cancel button, and the help window.
    StatusDialog* status = w_->MainStatusDialog(true);
    status->SetStatusTitle("Status");
    status->SetStatusLine1("Filtering");
    Look(status, "Status");
    status->HideStatusDialog();
    HelpViewer help;
    help.ShowIndex();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    Look(&help, help.windowTitle());
    help.close();
  }

  int32_t recipe_ = 0;
  int32_t log_ = 0;
};

const std::vector<std::string> kEverything = {
    "About",
    "Check Data",
    "Printer Setup",
    "Recipe Selection",
    "DIDUV Filter",
    "Irish Red Ale",
    "DIDUV Recipe Details",
    "Find",
    "Replace",
    "Print Recipe",
    "Print Preview - Recipe - Irish Red Ale",
    "Log Selection",
    "Recipe Formulator - (Untitled)",
    "Malt Selection",
    "Malt Usage Details",
    "Hop Selection",
    "Hop Details",
    "Recipe Formulator Notes",
    "Style Comparison",
    "Hop Maintenance",
    "Hop Details",
    "Malt/Sugar Maintenance",
    "Malt/Sugar Details",
    "Recipe Style Maintenance",
    "AHA Style Details",
    "Hop IBU Preferences",
    "Preferences",
    "Log Entry-Irish Red Ale",
    "Hop IBU Calculator",
    "Recipe Tasting Notes",
    "Recipe Judging",
    "Tasting Notes",
    "Print Beer Labels",
    "Status",
    "DiduV Help",
};

TEST_F(AccessibleWindowsTest, EveryControlHasANameAndTabReadsEachWindowRowByRow) {
  std::map<std::string, std::vector<std::string>> faults;
  look_ = [&](QWidget* root, const QString& title) {
    for (const std::string& f : Faults(root)) faults[title.toStdString()].push_back(f);
  };
  OpenEverything();
  EXPECT_EQ(looked_, kEverything) << ::testing::PrintToString(looked_);
  for (const auto& [title, list] : faults) {
    for (const std::string& f : list) ADD_FAILURE() << title << ": " << f;
  }
}

// The frame's keys are the frame's in every document window: no label or button of one takes a
// letter of the menu bar's popups or an accelerator of the frame as its mnemonic; the Tools
// popup, whose letter belongs to Get Template (Alt+T), opens with Alt pressed and released alone,
// then T; F10 opens the menus too.
TEST_F(AccessibleWindowsTest, TheFramesKeysStayTheFramesAndAltThenTOpensTheToolsMenu) {
  std::set<QKeySequence> frame_keys;
  QMenu* tools = nullptr;
  for (QAction* popup : w_->menuBar()->actions()) {
    frame_keys.insert(QKeySequence::mnemonic(popup->text()));
    if (popup->text() == "&Tools") tools = popup->menu();
  }
  ASSERT_NE(tools, nullptr);
  for (const CommandRow* row : w_->registry().CommandsInMenuOrder()) {
    if (*row->key != '\0')
      frame_keys.insert(QKeySequence::fromString(QString::fromLatin1(row->key)));
  }
  ASSERT_TRUE(frame_keys.count(QKeySequence(Qt::ALT | Qt::Key_T)) == 1);
  const ChildRequest windows[] = {
      {kFormulatorKind, 0}, {kRecipeWindowKind, recipe_}, {kLogWindowKind, 0, log_}};
  for (const ChildRequest& request : windows) {
    SCOPED_TRACE(request.kind.name);
    QWidget* child = w_->RequestChild(request);
    ASSERT_NE(child, nullptr);
    QApplication::processEvents();
    for (QWidget* w : child->findChildren<QWidget*>()) {
      QString text;
      if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
      const QKeySequence mnemonic = QKeySequence::mnemonic(text);
      EXPECT_TRUE(mnemonic.isEmpty() || frame_keys.count(mnemonic) == 0)
          << Describe(w).toStdString() << " takes " << mnemonic.toString().toStdString();
    }
    // The frame is the active window again once the last popup has gone.
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == w_; }));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(child->isAncestorOf(focus) || child == focus) << Describe(focus).toStdString();
    // F10 opens the File popup, from which the arrow keys go on.
    QTest::keyClick(focus, Qt::Key_F10);
    QMenu* file = w_->menuBar()->actions().first()->menu();
    EXPECT_TRUE(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), focus);
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt, Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T);
    EXPECT_TRUE(tools->isVisible());
    // Escape closes the popup, Escape again leaves the menu bar: the keyboard is back where it was.
    QTest::keyClick(tools, Qt::Key_Escape);
    EXPECT_FALSE(tools->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), focus);
    w_->DispatchCommand(kCmCloseAll);
  }
}

// The faults of a window on a HiDPI screen: the window larger than the screen's free area (or
// a document window than the document area), a control given less room than its text needs, a
// control cut off by the edge of its window.
std::vector<std::string> SizeFaults(QWidget* root, const QRect& room) {
  std::vector<std::string> faults;
  const auto fault = [&](const QString& text) { faults.push_back(text.toStdString()); };
  const auto size = [](const QSize& s) {
    return QString("%1 x %2").arg(s.width()).arg(s.height());
  };
  QWidget* window = root->isWindow() ? root : root->parentWidget();  // a document window's frame
  const QRect place = root->isWindow()
                          ? window->frameGeometry()
                          : QRect(window->mapTo(window->window(), QPoint(0, 0)), window->size());
  if (!room.contains(place)) {
    fault("the window (" + size(place.size()) + ") does not fit its room (" + size(room.size()) +
          ")");
  }
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    const bool control =
        qobject_cast<QLabel*>(w) != nullptr || qobject_cast<QAbstractButton*>(w) != nullptr ||
        qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr;
    if (!control || qobject_cast<QComboBox*>(w->parentWidget()) != nullptr) continue;
    const QSize needs = w->minimumSizeHint();
    if (w->width() < needs.width() || w->height() < needs.height()) {
      fault(Describe(w) + " has " + size(w->size()) + ", needs " + size(needs));
    }
    // Inside a window that does not scroll, all of it is in the window.
    bool scrolls = false;
    for (QWidget* p = w->parentWidget(); p != nullptr && p != root->window();
         p = p->parentWidget()) {
      scrolls = scrolls || qobject_cast<QAbstractScrollArea*>(p) != nullptr;
    }
    const QRect at(w->mapTo(root, QPoint(0, 0)), w->size());
    if (!scrolls && !root->rect().contains(at)) fault(Describe(w) + " is cut off by the window");
  }
  return faults;
}

// The screens of a 4K laptop at twice the scale and of a full HD screen at one and a half, as
// offscreen platform configurations.
struct ScaledScreen {
  const char* scale;
  int width;
  int height;
};
constexpr ScaledScreen kScaledScreens[] = {{"1.5", 1920, 1080}, {"2", 3840, 2160}};

// Every window and dialog at the scale of QT_SCALE_FACTOR fits the screen and clips nothing. The
// test runs itself once per screen with the scale set before Qt starts (DIDUV_SCALED_PASS); a
// run with DIDUV_SCREENSHOT_DIR set leaves a picture of each window there (under Xvfb, with
// DIDUV_DARK_PALETTE set, on a dark desktop).
TEST_F(AccessibleWindowsTest, OnHiDpiScreensEveryWindowFitsTheScreenAndNothingIsClipped) {
  if (!qEnvironmentVariableIsSet("DIDUV_SCALED_PASS")) {
    for (const ScaledScreen& screen : kScaledScreens) {
      SCOPED_TRACE(screen.scale);
      TempDir dir;
      const QString config = dir.path() + "/screen.json";
      QFile file(config);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QString(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, )"
                         R"("height": %2, "logicalDpi": 96, "dpr": 1}]})")
                     .arg(screen.width)
                     .arg(screen.height)
                     .toUtf8());
      file.close();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("DIDUV_SCALED_PASS", "1");
      env.insert("QT_SCALE_FACTOR", screen.scale);
      env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
      QProcess run;
      run.setProcessEnvironment(env);
      run.setProcessChannelMode(QProcess::MergedChannels);
      run.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=AccessibleWindowsTest.OnHiDpiScreens*"});
      ASSERT_TRUE(run.waitForFinished(60000));
      const QString out = QString::fromUtf8(run.readAll());
      EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
      EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    }
    return;
  }
  if (qEnvironmentVariableIsSet("DIDUV_DARK_PALETTE")) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3d));
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x54));
    dark.setColor(QPalette::Midlight, QColor(0x44, 0x44, 0x48));
    dark.setColor(QPalette::Mid, QColor(0x26, 0x26, 0x28));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    dark.setColor(QPalette::Shadow, QColor(0x0c, 0x0c, 0x0c));
    dark.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Highlight, QColor(0x26, 0x4f, 0x78));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x6c, 0xb6, 0xff));
    dark.setColor(QPalette::LinkVisited, QColor(0xc0, 0x9c, 0xff));
    dark.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3d));
    dark.setColor(QPalette::ToolTipText, QColor(0xe6, 0xe6, 0xe6));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    QApplication::setPalette(dark);
  }
  const QString shots = qEnvironmentVariable("DIDUV_SCREENSHOT_DIR");
  std::map<std::string, std::vector<std::string>> faults;
  int shot = 0;
  look_ = [&](QWidget* root, const QString& title) {
    QApplication::processEvents();
    const QRect screen = root->screen()->availableGeometry();
    const QRect room =
        root->isWindow() ? screen
                         : QRect(QPoint(0, 0), w_->documentArea()->viewport()->size())
                               .translated(w_->documentArea()->viewport()->mapTo(w_, QPoint(0, 0)));
    for (const std::string& f : SizeFaults(root, room)) faults[title.toStdString()].push_back(f);
    if (!shots.isEmpty()) {
      QWidget* picture = root->isWindow() ? root : root->window();
      picture->grab().save(QString("%1/%2 %3.png")
                               .arg(shots)
                               .arg(++shot, 2, 10, QChar('0'))
                               .arg(QString(title).replace('/', '-')));
    }
  };
  Look(w_, w_->windowTitle());
  OpenEverything();
  for (const auto& [title, list] : faults) {
    for (const std::string& f : list) ADD_FAILURE() << title << ": " << f;
  }
}

}  // namespace
}  // namespace diduv
