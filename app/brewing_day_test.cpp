// A brewing day in the real program, offscreen: a recipe formulated from the seeded malts and a
// reference hop for a style and saved; printed on a machine without a printer, so the pages go to
// the preview and are saved from it as a PDF; the same report made by the command line; the
// program started again on the same data and the recipe found as it was saved.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "app/print_command.h"
#include "app/program_data.h"
#include "database/formulation_store.h"
#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/settings.h"
#include "printing/current_printer.h"
#include "printing/print_job.h"
#include "recipes/formulator_window.h"
#include "shell/command_ids.h"
#include "shell/print_preview.h"
#include "storage/country.h"
#include "storage/cp437.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "testing/database_fixture.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

constexpr char kNow[] = "06/05/2027 14:30";

std::tm BrewingDay() {
  std::tm tm{};
  tm.tm_year = 2027 - 1900;
  tm.tm_mon = 5;
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 30;
  return tm;
}

std::string Squeezed(const std::string& line) {
  return QString::fromStdString(line).simplified().toStdString();
}

// The non-empty lines of a PDF file, squeezed, all pages in order.
std::vector<std::string> PdfLines(const QString& file) {
  QProcess process;
  process.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", file, "-"});
  EXPECT_TRUE(process.waitForFinished(30000));
  std::vector<std::string> lines;
  for (QString line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
    const std::string s = Squeezed(line.remove('\f').toStdString());
    if (!s.empty()) lines.push_back(s);
  }
  return lines;
}

class BrewingDayTest : public testing::DatabaseTest {
 protected:
  BrewingDayTest() {
    CopySeedFiles();
    Open();
    AddHop(0, "Cascade", 0, 5.5);
    Close();
    dialogs_.answer = [this](QDialog& dialog) { return Answer(dialog); };
  }
  ~BrewingDayTest() override {
    Stop();
    ProgramPrintJob().SetTranscript(nullptr);
    SetClock(nullptr);
    ::unsetenv("DIDUV_NOW");
  }

  // The program on the data directory, as far as its message loop.
  void Start() {
    InitEngine();
    ResetSettings();
    SetProgramDataDirectory(dir());
    app_ = std::make_unique<ZivuApplication>(MainWindowDeps{&launcher_, &help_});
    ASSERT_TRUE(app_->Start());
    w_ = app_->mainWindow();
  }
  // Its end: the windows closed, the settings written, the tables closed.
  void Stop() {
    if (app_ == nullptr) return;
    boxes_.answer = [](const ShownBox&) { return kIdNo; };
    if (w_ != nullptr) w_->close();
    app_->End();
    app_.reset();
    w_ = nullptr;
    CloseProgramTables();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    boxes_.answer = nullptr;
  }

  FormulatorWindow* Formulator() const {
    return dynamic_cast<FormulatorWindow*>(w_->activeChild());
  }
  QString Text(int id) const {
    QWidget* control = Formulator()->control(id);
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(control)) return box->currentText();
    return {};
  }
  QStringList Lines(int id) const {
    QStringList out;
    auto* list = qobject_cast<QListWidget*>(Formulator()->control(id));
    for (int row = 0; row < list->count(); ++row) out.push_back(list->item(row)->text());
    return out;
  }
  void Click(int id) { qobject_cast<QPushButton*>(Formulator()->control(id))->click(); }

  // The selection dialogs pick the names in pick_; the preview saves its pages as preview_pdf_.
  int Answer(QDialog& dialog) {
    if (auto* preview = dynamic_cast<PrintPreviewDialog*>(&dialog)) {
      preview_pages_ = preview->pageCount();
      EXPECT_TRUE(preview->savePdf(preview_pdf_));
      return QDialog::Accepted;
    }
    if (dialog.windowTitle().endsWith("Selection")) {
      if (auto* list = dialog.findChild<QListWidget*>()) {
        for (int row = 0; row < list->count(); ++row) {
          const QString name = list->item(row)->text().section('\t', 0, 0).trimmed();
          if (pick_.contains(name)) list->item(row)->setSelected(true);
        }
      }
    }
    return QDialog::Accepted;
  }

  RecordingLauncher launcher_;
  RecordingHelp help_;
  ScriptedBoxes boxes_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<ZivuApplication> app_;
  ZivuMainWindow* w_ = nullptr;
  QStringList pick_;
  QString preview_pdf_;
  int preview_pages_ = 0;
};

TEST_F(BrewingDayTest, FormulatePrintAndFindItAgain) {
  Start();
  // Tests install no printer: the reports go to the preview on screen.
  ASSERT_EQ(w_->Printer().kind(), CurrentPrinter::Kind::kPreview);

  // Formulate: two seeded malts, the reference hop, a style, a name; save through the style
  // comparison.
  w_->DispatchCommand(kCmFormulateRecipe);
  ASSERT_NE(Formulator(), nullptr);
  pick_ = {"Pale 2-Row", "Crystal 40L"};
  Click(111);
  pick_ = {"Cascade"};
  Click(116);
  ASSERT_EQ(Lines(110).size(), 2) << Lines(110).join('|').toStdString();
  ASSERT_EQ(Lines(115).size(), 1);
  auto* style = qobject_cast<QComboBox*>(Formulator()->control(101));
  ASSERT_GT(style->count(), 3);
  style->setCurrentIndex(3);
  QTest::keyClicks(Formulator()->control(102), "Brewing Day Pale");
  Click(1);
  const int32_t id = Formulator()->recipeId();
  ASSERT_NE(id, 0);
  const QString gravity = Text(108);
  const QString ibus = Text(109);
  const QStringList malts = Lines(110);
  EXPECT_NE(gravity, "1.000");
  EXPECT_FALSE(ibus.trimmed().isEmpty());

  // Print: the options, then the preview (after the command), saved as a PDF.
  SetClock(BrewingDay);
  std::vector<std::string> printed;
  ProgramPrintJob().SetTranscript([&printed](std::string_view line) { printed.emplace_back(line); });
  preview_pdf_ = QString::fromStdString(File("day.pdf"));
  w_->DispatchCommand(kCmPrint);
  QCoreApplication::sendPostedEvents();
  ProgramPrintJob().SetTranscript(nullptr);
  ASSERT_EQ(preview_pages_, 1);
  ASSERT_GT(printed.size(), 15u);
  std::vector<std::string> printed_lines;
  for (const std::string& line : printed) {
    if (!Squeezed(Cp437ToUtf8(line)).empty()) printed_lines.push_back(Squeezed(Cp437ToUtf8(line)));
  }
  EXPECT_EQ(PdfLines(preview_pdf_), printed_lines);
  EXPECT_EQ(printed_lines[1], "06/05/2027 14:30: 0 Brewing Day Pale");
  EXPECT_EQ(Squeezed(printed[5]), "Starting Gravity : " + gravity.toStdString());
  Stop();

  // The same report from the command line, for a script.
  ::setenv("DIDUV_NOW", kNow, 1);
  std::ostringstream out, err;
  ASSERT_EQ(RunPrintCommand({"print", "recipe", std::to_string(id), "--text", File("day.txt"),
                             "--data-dir", dir()},
                            out, err),
            0)
      << err.str();
  std::ifstream text(File("day.txt"));
  std::vector<std::string> scripted;
  for (std::string line; std::getline(text, line);) scripted.push_back(line);

  // The next day: the program finds the recipe in its list and opens it as it was saved; printed
  // from there it gives the command line's lines.
  Start();
  const std::vector<std::string>& list = RecipeList().items();
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const std::string& line) {
    return line.find("Brewing Day Pale") != std::string::npos;
  }));
  w_->RequestChild(kChildFormulator, id, 0);
  ASSERT_NE(Formulator(), nullptr);
  EXPECT_EQ(Text(102), "Brewing Day Pale");
  EXPECT_EQ(Text(108), gravity);
  EXPECT_EQ(Text(109), ibus);
  EXPECT_EQ(Lines(110), malts);
  SetClock(BrewingDay);
  printed.clear();
  ProgramPrintJob().SetTranscript([&printed](std::string_view line) { printed.emplace_back(line); });
  preview_pdf_ = QString::fromStdString(File("again.pdf"));
  w_->DispatchCommand(kCmPrint);
  QCoreApplication::sendPostedEvents();
  ProgramPrintJob().SetTranscript(nullptr);
  std::vector<std::string> printed_utf8;
  for (const std::string& line : printed) printed_utf8.push_back(Cp437ToUtf8(line));
  EXPECT_EQ(scripted, printed_utf8);
}

}  // namespace
}  // namespace diduv
