// A brewing day in the real program, offscreen, on a machine without a printer: a recipe
// formulated from the seeded malts and a reference hop for a style and saved; its log opened,
// the bitterness calculated and the entry saved; the beer judged twice with notes; the recipe,
// the log, a judging and the labels printed, each shown in the preview and saved from it as a
// PDF; the same reports made by the command line; the recipes exported to a ZXF file and imported
// into a second data directory; the program started again on the first directory, where
// everything is found as it was saved.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "app/print_command.h"
#include "app/program_data.h"
#include "database/lists.h"
#include "database/log_store.h"
#include "database/recipe_store.h"
#include "database/settings.h"
#include "database/tasting_store.h"
#include "log/log_window.h"
#include "log/log_windows.h"
#include "printing/current_printer.h"
#include "printing/print_job.h"
#include "recipes/formulator_window.h"
#include "recipes/recipe_windows.h"
#include "shell/command_ids.h"
#include "shell/print_preview.h"
#include "storage/country.h"
#include "storage/cp437.h"
#include "storage/engine.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/program_state.h"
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

// The non-empty lines of a report's lines (code page 437), squeezed, without its form feeds.
std::vector<std::string> SqueezedLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    const std::string s = Squeezed(Cp437ToUtf8(line));
    if (!s.empty() && line != "\f") out.push_back(s);
  }
  return out;
}

std::vector<std::string> Utf8(const std::vector<std::string>& cp437) {
  std::vector<std::string> out;
  for (const std::string& line : cp437) out.push_back(Cp437ToUtf8(line));
  return out;
}

std::vector<std::string> ReadLines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void CopySeeds(const std::string& dir) {
  for (const char* seed : {"ZYMSMALT.SDF", "ZYMSAHA.SDF"}) {
    std::filesystem::copy_file(std::string(DIDUV_SOURCE_DIR) + "/resources/" + seed, dir + seed,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

class BrewingDayTest : public testing::DatabaseTest {
 protected:
  BrewingDayTest() {
    CopySeedFiles();
    Open();
    AddHop(0, "Cascade", 0, 5.5);
    Close();
    dialogs_.answer = [this](QDialog& dialog) { return Answer(dialog); };
    // Every question ("Print judging?", "Print log entry?") is answered Yes.
    boxes_.answer = [](const ShownBox& box) { return DefaultAnswer(box.style.buttons); };
  }
  ~BrewingDayTest() override {
    Stop();
    ProgramPrintJob().SetTranscript(nullptr);
    SetClock(nullptr);
    ::unsetenv("DIDUV_NOW");
  }

  // The program on data directory dir, as far as its message loop.
  void Start(const std::string& dir) {
    InitEngine();
    testing::RenewSession();
    SetProgramDataDirectory(dir);
    app_ = std::make_unique<ZivuApplication>(MainWindowDeps{&launcher_, &help_});
    ASSERT_TRUE(app_->Start());
    w_ = app_->mainWindow();
    SetClock(BrewingDay);
  }
  // Its end: the windows closed, the settings written, the tables closed.
  void Stop() {
    if (app_ == nullptr) return;
    if (w_ != nullptr) w_->close();
    app_->End();
    app_.reset();
    w_ = nullptr;
    CloseProgramTables();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  template <typename W>
  W* Active() const {
    return dynamic_cast<W*>(w_->activeChild());
  }
  // The active window's control of that name in its form.
  QWidget* Control(const char* name) const {
    return Named<QWidget>(w_->activeChild(), QString::fromLatin1(name));
  }
  QString Text(const char* name) const {
    QWidget* control = Control(name);
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(control)) return box->currentText();
    return {};
  }
  QStringList Lines(const char* name) const {
    QStringList out;
    auto* list = qobject_cast<QListWidget*>(Control(name));
    for (int row = 0; row < list->count(); ++row) out.push_back(list->item(row)->text());
    return out;
  }
  void Click(const char* name) { qobject_cast<QPushButton*>(Control(name))->click(); }
  void Type(const char* name, const QString& text) {
    auto* field = qobject_cast<QLineEdit*>(Control(name));
    field->selectAll();
    QTest::keyClicks(field, text);
  }

  // Runs press (a print command) and returns the lines the report sent; the preview that opens
  // after the command saves its pages as the PDF file name, whose text must be those lines.
  std::vector<std::string> Printed(const std::function<void()>& press, const std::string& name) {
    std::vector<std::string> lines;
    ProgramPrintJob().SetTranscript([&lines](std::string_view line) { lines.emplace_back(line); });
    preview_pdf_ = QString::fromStdString(File(name));
    previews_ = 0;
    press();
    QCoreApplication::sendPostedEvents();
    ProgramPrintJob().SetTranscript(nullptr);
    EXPECT_EQ(previews_, 1) << name;
    EXPECT_EQ(PdfLines(preview_pdf_), SqueezedLines(lines)) << name;
    return lines;
  }

  // The command line's text output of args (after "print") on the first data directory.
  std::vector<std::string> Scripted(std::vector<std::string> args) {
    args.insert(args.begin(), "print");
    args.insert(args.end(), {"--text", File("scripted.txt"), "--data-dir", dir()});
    std::ostringstream out, err;
    EXPECT_EQ(RunPrintCommand(args, out, err), 0) << err.str();
    return ReadLines(File("scripted.txt"));
  }

  // The dialogs as a brewer answers them on this day.
  int Answer(QDialog& dialog) {
    const QString title = dialog.windowTitle();
    if (auto* preview = dynamic_cast<PrintPreviewDialog*>(&dialog)) {
      ++previews_;
      EXPECT_TRUE(preview->savePdf(preview_pdf_));
      return QDialog::Accepted;
    }
    if (title.endsWith("Selection")) {
      if (auto* list = dialog.findChild<QListView*>()) {
        QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(); ++row) {
          const QModelIndex index = model->index(row, 0);
          const QString name = index.data().toString().section('\t', 0, 0).trimmed();
          if (!pick_.contains(name)) continue;
          if (list->selectionMode() == QAbstractItemView::SingleSelection) {
            list->setCurrentIndex(index);
          } else {
            list->selectionModel()->select(index, QItemSelectionModel::Select);
          }
        }
      }
      return QDialog::Accepted;
    }
    if (title == "Hop IBU Calculator") {
      // The formulator's hop came along; the calculator's OK takes the rows as they are.
      Named<QPushButton>(&dialog, "ok")->click();
      return dialog.result();
    }
    if (title == "Recipe Tasting Notes") {
      Named<QPushButton>(&dialog, "add")->click();
      return dialog.result();
    }
    if (title == "Recipe Judging") {
      const Judging& j = judgings_[judged_++];
      Named<QLineEdit>(&dialog, "judge")->setText(j.judge);
      Named<QLineEdit>(&dialog, "date")->setText(j.date);
      const char* const groups[kRatingCount] = {"clarity", "headRetention", "aroma",
                                                "balance", "aftertaste",    "bubbles",
                                                "body",    "drinkability"};
      for (size_t g = 0; g < kRatingCount; ++g) {
        Named<QRadioButton>(&dialog, groups[g] + QString::number(j.ratings[g]))->click();
      }
      notes_ = j.notes;
      Named<QPushButton>(&dialog, "notesButton")->click();
      if (j.print) Named<QPushButton>(&dialog, "print")->click();
      Named<QPushButton>(&dialog, "ok")->click();
      return dialog.result();
    }
    if (title == "Tasting Notes") {
      dialog.findChild<QPlainTextEdit*>()->setPlainText(notes_);
      return QDialog::Accepted;
    }
    if (title == "Print Beer Labels") {
      Named<QPushButton>(&dialog, "ok")->click();
      return dialog.result();
    }
    return QDialog::Accepted;
  }

  struct Judging {
    QString judge;
    QString date;
    std::array<int, kRatingCount> ratings;
    QString notes;
    bool print;
  };
  const std::vector<Judging> judgings_ = {
      {"Ann", "06/26/2027", {3, 2, 6, 8, 4, 3, 4, 8}, "Clean and bright\nA dry finish", false},
      {"Ben", "07/10/2027", {4, 3, 7, 9, 5, 4, 4, 9}, "Better with age\nHops faded", true},
  };
  size_t judged_ = 0;
  QString notes_;

  RecordingLauncher launcher_;
  RecordingHelp help_;
  ScriptedBoxes boxes_;
  ScriptedDialogs dialogs_;
  ScriptedFiles files_;
  std::unique_ptr<ZivuApplication> app_;
  ZivuMainWindow* w_ = nullptr;
  QStringList pick_;
  QString preview_pdf_;
  int previews_ = 0;
};

TEST_F(BrewingDayTest, FormulateLogJudgePrintExchangeAndFindItAgain) {
  Start(dir());
  // Tests install no printer: the reports go to the preview on screen.
  ASSERT_EQ(w_->Printer().kind(), CurrentPrinter::Kind::kPreview);

  // Formulate: two seeded malts, the reference hop, a style, a name; saved through the style
  // comparison.
  w_->DispatchCommand(kCmFormulateRecipe);
  ASSERT_NE(Active<FormulatorWindow>(), nullptr);
  pick_ = {"Pale 2-Row", "Crystal 40L"};
  Click("maltPick");
  pick_ = {"Cascade"};
  Click("hopPick");
  ASSERT_EQ(Lines("malts").size(), 2) << Lines("malts").join('|').toStdString();
  ASSERT_EQ(Lines("hops").size(), 1);
  auto* style = qobject_cast<QComboBox*>(Control("style"));
  ASSERT_GT(style->count(), 3);
  style->setCurrentIndex(3);
  QTest::keyClicks(Control("name"), "Brewing Day Pale");
  Click("save");
  const int32_t recipe_id = Active<FormulatorWindow>()->recipeId();
  ASSERT_NE(recipe_id, 0);
  const QString gravity = Text("origGrav");
  const QString ibus = Text("hopIbus");
  const QStringList malts = Lines("malts");
  EXPECT_NE(gravity, "1.000");
  EXPECT_FALSE(ibus.trimmed().isEmpty());
  RecipeData saved;
  ASSERT_TRUE(LoadRecipe(recipe_id, &saved));

  // The recipe printed from its window: the preview, its PDF.
  const std::vector<std::string> recipe_lines =
      Printed([this] { w_->DispatchCommand(kCmPrint); }, "recipe.pdf");
  ASSERT_GT(recipe_lines.size(), 15u);
  EXPECT_EQ(Squeezed(recipe_lines[1]), "06/05/2027 14:30: 0 Brewing Day Pale");
  EXPECT_EQ(Squeezed(recipe_lines[5]), "Starting Gravity : " + gravity.toStdString());

  // Its log: a new entry with the formulator's hop, the bitterness calculated, saved.
  w_->DispatchCommand(kCmOpenLog);
  ASSERT_NE(Active<LogWindow>(), nullptr);
  Type("dateStarted", "06/05/2027");
  Type("dateBottled", "06/12/2027");
  Type("startingGravity", gravity);
  Type("finishingGravity", "1.010");
  w_->DispatchCommand(kCmHopIbuCalculator);
  const QString log_ibus = Text("hopIbus");
  EXPECT_FALSE(log_ibus.trimmed().isEmpty());
  w_->DispatchCommand(kCmSave);
  EXPECT_EQ(boxes_.shown.back().text, "Log Entry has been saved");
  const int32_t log_id = Active<LogWindow>()->entryNumber();
  ASSERT_GT(log_id, 0);

  // Judged twice with notes; the second judging printed from its dialog.
  w_->DispatchCommand(kCmJudgeLog);
  std::vector<std::string> judging_lines =
      Printed([this] { w_->DispatchCommand(kCmJudgeLog); }, "judging.pdf");
  ASSERT_EQ(judged_, 2u);
  EXPECT_EQ(TastingNotes(log_id, 1), "Clean and bright\r\nA dry finish");
  EXPECT_EQ(TastingNotes(log_id, 2), "Better with age\r\nHops faded");
  const std::vector<std::string> judged = SqueezedLines(judging_lines);
  EXPECT_NE(std::find(judged.begin(), judged.end(), "Age when tasted : 28 days"), judged.end());
  EXPECT_EQ(std::vector<std::string>(judged.end() - 3, judged.end()),
            (std::vector<std::string>{"Comments:", "Better with age", "Hops faded"}));

  // The log and the labels printed from the log window.
  const std::vector<std::string> log_lines =
      Printed([this] { w_->DispatchCommand(kCmPrint); }, "log.pdf");
  const std::vector<std::string> log_text = SqueezedLines(log_lines);
  EXPECT_NE(
      std::find(log_text.begin(), log_text.end(), "Hop IBUs : " + log_ibus.trimmed().toStdString()),
      log_text.end());
  const std::vector<std::string> label_lines =
      Printed([this] { w_->DispatchCommand(kCmPrintLabels); }, "labels.pdf");
  EXPECT_EQ(
      std::count(label_lines.begin(), label_lines.end(), CenterText("Bottled on 06/12/2027", 33)),
      48);

  // The recipes exported to a ZXF file.
  const std::string zxf = File("DAY.ZXF");
  files_.answers = {QString::fromStdString(zxf)};
  w_->DispatchCommand(kCmExportZxf);
  ASSERT_TRUE(std::filesystem::exists(zxf));
  Stop();

  // A script makes the same reports from the command line (the recipe as its window shows it
  // opened again, below).
  ::setenv("DIDUV_NOW", kNow, 1);
  const std::vector<std::string> scripted_recipe = Scripted({"recipe", std::to_string(recipe_id)});
  EXPECT_EQ(Scripted({"log", std::to_string(log_id)}), Utf8(log_lines));
  EXPECT_EQ(Scripted({"judging", std::to_string(log_id), "2", "--notes"}), Utf8(judging_lines));
  EXPECT_EQ(Scripted({"labels", std::to_string(log_id)}), Utf8(label_lines));

  // A second brewer imports the file into a data directory of their own: the recipe arrives
  // field by field and line by line.
  TempDir other;
  CopySeeds(other.slash_path());
  Start(other.slash_path());
  files_.answers.push_back(QString::fromStdString(zxf));
  w_->DispatchCommand(kCmImportZxf);
  RecipeData imported;
  bool found = false;
  for (int32_t id = 1; id < 10 && !found; ++id) {
    found = LoadRecipe(id, &imported) && imported.name == saved.name;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(imported.type, saved.type);
  EXPECT_EQ(imported.category, saved.category);
  EXPECT_EQ(imported.method, saved.method);
  EXPECT_EQ(imported.volume, saved.volume);
  EXPECT_EQ(imported.unit, saved.unit);
  EXPECT_EQ(imported.age_weeks, saved.age_weeks);
  EXPECT_EQ(imported.sg, saved.sg);
  EXPECT_EQ(imported.fg, saved.fg);
  EXPECT_EQ(imported.efficiency, saved.efficiency);
  EXPECT_EQ(imported.lines, saved.lines);
  Stop();

  // The next day, the first directory again: the recipe in the list and opened as it was saved,
  // its log entry with the bitterness, both judgings.
  Start(dir());
  EXPECT_TRUE(RecipeList().empty());  // built by its first user, not by the start
  BuildRecipeList();
  const std::vector<std::string>& list = RecipeList().items();
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const std::string& line) {
    return line.find("Brewing Day Pale") != std::string::npos;
  }));
  w_->RequestChild({kFormulatorKind, recipe_id});
  ASSERT_NE(Active<FormulatorWindow>(), nullptr);
  EXPECT_EQ(Text("name"), "Brewing Day Pale");
  EXPECT_EQ(Text("origGrav"), gravity);
  EXPECT_EQ(Text("hopIbus"), ibus);
  EXPECT_EQ(Lines("malts"), malts);
  EXPECT_EQ(Utf8(Printed([this] { w_->DispatchCommand(kCmPrint); }, "again.pdf")), scripted_recipe);
  LogEntryData entry;
  ASSERT_TRUE(LoadLogEntry(log_id, &entry));
  EXPECT_EQ(entry.id_rcp, recipe_id);
  EXPECT_EQ(entry.date_bottled, "06/12/2027");
  EXPECT_EQ(Squeezed(entry.hop_ibus), log_ibus.trimmed().toStdString());
  TastingData first, second;
  ASSERT_TRUE(LoadTasting(log_id, 1, &first));
  ASSERT_TRUE(LoadTasting(log_id, 2, &second));
  EXPECT_EQ(first.judge, "Ann");
  EXPECT_EQ(second.judge, "Ben");
  EXPECT_EQ(TotalScore(second), 45);
}

}  // namespace
}  // namespace diduv
