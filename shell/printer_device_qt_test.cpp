#include "shell/printer_device_qt.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "base/msgbox.h"
#include "printing/print_job.h"
#include "shell/print_preview.h"
#include "shell/seams.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

// Runs one of the PDF tools of poppler-utils on a file and returns what it wrote.
QString RunPdfTool(const QString& tool, const QStringList& arguments) {
  const QString program = QStandardPaths::findExecutable(tool);
  EXPECT_FALSE(program.isEmpty()) << tool.toStdString() << " is missing (poppler-utils)";
  if (program.isEmpty()) return {};
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList PdfPages(const QString& file) {
  return RunPdfTool("pdftotext", {"-layout", file, "-"}).split('\f');
}

int PdfPageCount(const QString& file) {
  const QRegularExpressionMatch m =
      QRegularExpression("Pages:\\s+(\\d+)").match(RunPdfTool("pdfinfo", {file}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A print job on the Qt devices, printing to a PDF file in a temporary directory.
class QtPrinterDeviceTest : public ::testing::Test {
 protected:
  QtPrinterDeviceTest() {
    previous_handler_ =
        SetMsgBoxHandler([this](const std::string& text, const std::string& caption, MsgStyle) {
          messages_.push_back(caption + ": " + text);
          return MsgAnswer::kOk;
        });
    current_.SelectPdfFile(Pdf().toStdString());
    job_.SetDeviceFactory(QtPrinterDeviceFactory(&current_));
  }
  ~QtPrinterDeviceTest() override { SetMsgBoxHandler(previous_handler_); }

  QString Pdf() const { return dir_.filePath("report.pdf"); }

  // Opens the log report's layout and returns the number of lines a page holds.
  int BeginLogReport() {
    EXPECT_TRUE(job_.PrinterBegin(kJobLog, current_.DeviceName()));
    job_.PrinterSetMargins(3, 3, 10);
    job_.PrinterSetTabText("        ");
    return job_.lines_per_page() - 6;
  }

  QTemporaryDir dir_;
  CurrentPrinter current_;
  PrintJob job_;
  std::vector<std::string> messages_;
  MsgBoxHandler previous_handler_;
};

TEST_F(QtPrinterDeviceTest, ReportLinesReachThePdfPageByPage) {
  const int per_page = BeginLogReport();
  // A 300-dpi page in a 10-point font holds a few dozen lines, not hundreds.
  EXPECT_GT(job_.line_height(), 30);
  EXPECT_GE(per_page, 30);
  EXPECT_LE(per_page, 80);
  for (int i = 1; i <= per_page; ++i) job_.PrinterWriteLine("First page line " + std::to_string(i));
  job_.PrinterWriteLine("Second page: Pils\x84ner");  // code page 437 a-umlaut
  job_.PrinterWriteLine("Hops:\tCascade");
  job_.PrinterEnd();

  EXPECT_EQ(PdfPageCount(Pdf()), 2);
  const QString info = RunPdfTool("pdfinfo", {Pdf()});
  EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+PLog"))) << info.toStdString();
  const QStringList pages = PdfPages(Pdf());
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains("First page line 1\n")) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(QString("First page line %1").arg(per_page)));
  EXPECT_FALSE(pages[0].contains("Second page"));
  EXPECT_TRUE(pages[1].contains(QString::fromUtf8("Second page: Pilsäner")))
      << pages[1].toStdString();
  EXPECT_TRUE(pages[1].contains(QRegularExpression("Hops:\\s+Cascade")));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(QtPrinterDeviceTest, FirstLineSitsAtTheLeftOffsetAndFourthPosition) {
  BeginLogReport();
  const int line_height = job_.line_height();
  job_.PrinterWriteLine("Marker");
  job_.PrinterEnd();
  const QRegularExpressionMatch m =
      QRegularExpression(
          "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
          "yMax=\"([0-9.]+)\">Marker</word>")
          .match(RunPdfTool("pdftotext", {"-bbox", Pdf(), "-"}));
  ASSERT_TRUE(m.hasMatch());
  // Points from the paper's edge: the quarter-inch unprintable border plus device units at 300
  // dots per inch (72 points to the inch).
  const double border = 18.0;
  EXPECT_NEAR(m.captured(1).toDouble(), border + 10 * 72.0 / 300, 2.0);
  const double cell_top = border + 4 * line_height * 72.0 / 300;
  EXPECT_GE(m.captured(2).toDouble(), cell_top - 2.0);
  EXPECT_LE(m.captured(3).toDouble(), cell_top + line_height * 72.0 / 300);
}

TEST_F(QtPrinterDeviceTest, EjectsMakePagesOnlyWhenFollowedByLinesOrAnotherEject) {
  struct Case {
    const char* name;
    int full_pages;   // pages written to the last line position
    int extra_lines;  // lines after them
    int new_pages;    // PrinterNewPage calls after that
    int want_pages;
  } const kCases[] = {
      {"exactly a full page", 1, 0, 0, 1},
      {"a full page and a line", 1, 1, 0, 2},
      {"one line and an eject", 0, 1, 1, 1},
      {"one line and two ejects leave an empty page", 0, 1, 2, 2},
      {"nothing printed", 0, 0, 0, 1},  // a PDF has at least one page
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const int per_page = BeginLogReport();
    for (int i = 0; i < c.full_pages * per_page + c.extra_lines; ++i) job_.PrinterWriteLine("x");
    for (int i = 0; i < c.new_pages; ++i) job_.PrinterNewPage();
    job_.PrinterEnd();
    EXPECT_EQ(PdfPageCount(Pdf()), c.want_pages);
  }
}

TEST_F(QtPrinterDeviceTest, UnwritablePdfOrUnknownPrinterFailsWithTheMessage) {
  current_.SelectPdfFile(dir_.filePath("no/such/folder/report.pdf").toStdString());
  EXPECT_FALSE(job_.PrinterBegin(kJobRecipe, current_.DeviceName()));
  EXPECT_FALSE(job_.PrinterBegin(kJobRecipe, "No printer of this name"));
  EXPECT_EQ(messages_, (std::vector<std::string>{"Error: Printer Initialization failed",
                                                 "Error: Printer Initialization failed"}));
}

// Every paper a report page is laid out on holds 66 line positions, in the largest font that
// allows (10 points on paper tall enough).
TEST(ReportFontTest, EveryPaperHoldsTheReportsPage) {
  struct Case {
    QPageSize::PageSizeId paper;
    double want_points_at_least;
    double want_points_at_most;
  } const kCases[] = {
      {QPageSize::A4, 7.5, 8.0},
      {QPageSize::Letter, 7.0, 7.5},
      {QPageSize::Legal, 9.0, 10.0},
      {QPageSize::A3, 10.0, 10.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(QPageSize::name(c.paper).toStdString());
    QPrinter page(QPrinter::HighResolution);
    ConfigureReportPage(&page);
    page.setPageSize(QPageSize(c.paper));
    const double points = ReportFontPoints(&page, page.height());
    EXPECT_GE(points, c.want_points_at_least);
    EXPECT_LE(points, c.want_points_at_most);
    const int line_height = LineHeightFor(QFontMetrics(ReportFont(points), &page).height());
    EXPECT_GE(page.height() / line_height, 66);
    if (points < 10.0) {
      const int bigger = LineHeightFor(QFontMetrics(ReportFont(points + 0.5), &page).height());
      EXPECT_LT(page.height() / bigger, 66);
    }
  }
}

TEST(CurrentPrinterTest, PdfChoiceSetsUpQPrinterForItsFile) {
  CurrentPrinter current;
  current.SelectPdfFile("/tmp/labels.pdf");
  QPrinter printer;
  ConfigureQPrinter(current, &printer);
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(printer.outputFileName(), "/tmp/labels.pdf");
}

TEST(CurrentPrinterTest, DefaultsFollowTheInstalledPrinters) {
  const std::vector<PrinterChoice> choices = PrinterChoices();
  ASSERT_GE(choices.size(), 2u);
  EXPECT_EQ(choices.front().kind, CurrentPrinter::Kind::kPreview);
  EXPECT_EQ(choices.back().kind, CurrentPrinter::Kind::kPdfFile);
  const CurrentPrinter start = DefaultCurrentPrinter();
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    // No printer: the preview on screen is the printer at start, and setup offers it and the
    // PDF file.
    EXPECT_EQ(start.kind(), CurrentPrinter::Kind::kPreview);
    EXPECT_EQ(start.DeviceName(), kPreviewDeviceName);
    EXPECT_EQ(choices.size(), 2u);
    QPrinter printer;
    ConfigureQPrinter(start, &printer);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName().toStdString(), DefaultPdfFileName());
  } else {
    EXPECT_EQ(start.DeviceName(), QPrinterInfo::defaultPrinterName().toStdString());
  }
}

// Printer setup goes from the preview to a PDF file and back: the choice the user had is the one
// selected, a PDF file needs a name, and Cancel changes nothing.
TEST(CurrentPrinterTest, PrinterSetupChoosesPreviewOrPdfFile) {
  ScriptedBoxes boxes;
  boxes.answer = [](const ShownBox&) { return MsgAnswer::kOk; };
  struct Step {
    const char* name;
    QString choose;  // the entry selected before OK ("" keeps the selection)
    QString file;    // the PDF file's name typed
    bool accept;
    QString want_selected;  // the entry selected when the dialog opened
    CurrentPrinter::Kind want_kind;
    std::string want_file;
  } const kSteps[] = {
      {"preview at start, then a PDF file", "PDF file", "/tmp/r", true,
       "Preview on screen (print or save as PDF from there)", CurrentPrinter::Kind::kPdfFile,
       "/tmp/r.pdf"},
      {"the PDF file kept on Cancel", "Preview on screen (print or save as PDF from there)", "",
       false, "PDF file", CurrentPrinter::Kind::kPdfFile, "/tmp/r.pdf"},
      {"back to the preview", "Preview on screen (print or save as PDF from there)", "", true,
       "PDF file", CurrentPrinter::Kind::kPreview, ""},
  };
  CurrentPrinter current;
  current.SelectPreview();
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    QString selected;
    SetModalRunner([&](QDialog& dialog) {
      auto* list = dialog.findChild<QListWidget*>("printers");
      selected = list->currentItem()->text();
      const QList<QListWidgetItem*> items = list->findItems(step.choose, Qt::MatchExactly);
      if (!items.isEmpty()) list->setCurrentItem(items.front());
      if (!step.file.isEmpty()) dialog.findChild<QLineEdit*>("pdfFile")->setText(step.file);
      if (!step.accept) return static_cast<int>(QDialog::Rejected);
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      return dialog.result();
    });
    const bool confirmed = RunPrinterSetup(nullptr, &current);
    SetModalRunner(nullptr);
    EXPECT_EQ(confirmed, step.accept);
    EXPECT_EQ(selected, step.want_selected);
    EXPECT_EQ(current.kind(), step.want_kind);
    EXPECT_EQ(current.pdf_file(), step.want_file);
  }

  // A PDF file without a name is not taken.
  int opened = 0;
  SetModalRunner([&](QDialog& dialog) {
    ++opened;
    auto* list = dialog.findChild<QListWidget*>("printers");
    list->setCurrentRow(list->count() - 1);
    dialog.findChild<QLineEdit*>("pdfFile")->setText("  ");
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return dialog.result();
  });
  EXPECT_FALSE(RunPrinterSetup(nullptr, &current));
  SetModalRunner(nullptr);
  EXPECT_EQ(current.kind(), CurrentPrinter::Kind::kPreview);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Name the PDF file the reports are written to.");
}

// The preview lays a report out exactly as the PDF does: the same lines on the same pages, and
// "Save as PDF" from the preview writes the same text.
TEST_F(QtPrinterDeviceTest, PreviewShowsThePagesThePdfPrints) {
  const auto print_report = [this](const std::string& device) {
    ASSERT_TRUE(job_.PrinterBegin(kJobRecipe, device, "Recipe - Irish Red Ale"));
    job_.PrinterSetMargins(3, 3, 10);
    for (int i = 1; i <= 130; ++i) job_.PrinterWriteLine("Line " + std::to_string(i));
    job_.PrinterEnd();
  };
  print_report(current_.DeviceName());
  const int pdf_pages = PdfPageCount(Pdf());
  ASSERT_GE(pdf_pages, 2);

  std::vector<PreviewPages> shown;
  CurrentPrinter preview;
  preview.SelectPreview();
  job_.SetDeviceFactory([&shown](std::string_view name) -> std::unique_ptr<PrinterDevice> {
    if (name != kPreviewDeviceName) return nullptr;
    return std::make_unique<PreviewPrinterDevice>(
        [&shown](const PreviewPages& pages) { shown.push_back(pages); });
  });
  print_report(preview.DeviceName());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(static_cast<int>(shown[0].pages.size()), pdf_pages);
  EXPECT_EQ(shown[0].job_name, "PRecipe");
  EXPECT_EQ(shown[0].title, "Recipe - Irish Red Ale");

  const QString saved = dir_.filePath("preview.pdf");
  PrintPreviewDialog dialog(shown[0], nullptr);
  EXPECT_EQ(dialog.pageCount(), pdf_pages);
  ASSERT_TRUE(dialog.savePdf(saved));
  EXPECT_EQ(PdfPages(saved), PdfPages(Pdf()));
}

// With the preview as the current printer, the program's factory shows the preview window once
// the print command is over (its print status hidden), not in the middle of PrinterEnd.
TEST_F(QtPrinterDeviceTest, ThePreviewChoiceOpensThePreviewWindowAfterThePrintCommand) {
  QStringList titles;
  SetModalRunner([&titles](QDialog& dialog) {
    titles.push_back(dialog.windowTitle());
    return static_cast<int>(QDialog::Accepted);
  });
  CurrentPrinter preview;
  preview.SelectPreview();
  job_.SetDeviceFactory(QtPrinterDeviceFactory(&preview));
  ASSERT_TRUE(job_.PrinterBegin(kJobLog, preview.DeviceName()));
  job_.PrinterWriteLine("Pale Ale");
  job_.PrinterEnd();
  EXPECT_TRUE(titles.isEmpty());
  QCoreApplication::sendPostedEvents();
  SetModalRunner(nullptr);
  EXPECT_EQ(titles, QStringList{"Print Preview"});
  EXPECT_TRUE(messages_.empty());
}

// The preview is used from the keyboard: pages by Page Down, End, Home and Page Up, never past
// the ends; Ctrl+S saves the PDF where the chooser says and the window tells where it went.
TEST_F(QtPrinterDeviceTest, PreviewKeysTurnPagesAndSaveThePdf) {
  PreviewPages pages;
  pages.job_name = "PRecipe";
  pages.title = "Recipe - Irish/Red Ale";  // a name from the recipe table
  pages.resolution = 300;
  for (int p = 1; p <= 3; ++p) pages.pages.push_back({{30, 120, "Page line " + std::to_string(p)}});
  PrintPreviewDialog dialog(pages, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Print Preview - Recipe - Irish/Red Ale");
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    int want_page;
  } const kSteps[] = {
      {Qt::Key_PageUp, Qt::NoModifier, 1}, {Qt::Key_PageDown, Qt::NoModifier, 2},
      {Qt::Key_End, Qt::NoModifier, 3},    {Qt::Key_PageDown, Qt::NoModifier, 3},
      {Qt::Key_Home, Qt::NoModifier, 1},
  };
  for (const Step& step : kSteps) {
    QTest::keyClick(&dialog, static_cast<Qt::Key>(step.key), step.modifiers);
    EXPECT_EQ(dialog.currentPage(), step.want_page) << step.key;
  }
  ScriptedFiles files;
  files.answers = {dir_.filePath("kept")};
  QTest::keyClick(&dialog, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_TRUE(files.requests[0].save);
  // The report and the recipe's name, made safe as a file name, beside the other PDF files.
  const QFileInfo proposed(files.requests[0].file);
  EXPECT_EQ(proposed.fileName(), "Recipe - Irish-Red Ale.pdf");
  EXPECT_EQ(proposed.absolutePath(),
            QFileInfo(QString::fromStdString(DefaultPdfFileName())).absolutePath());
  EXPECT_EQ(dialog.statusText(), "Saved as " + dir_.filePath("kept.pdf"));
  EXPECT_EQ(PdfPageCount(dir_.filePath("kept.pdf")), 3);
  EXPECT_TRUE(PdfPages(dir_.filePath("kept.pdf"))[2].contains("Page line 3"));
}

TEST(SafeFileNameTest, ANameFromATableBecomesOneFileName) {
  struct Case {
    const char* name;
    QString in;
    QString out;
  };
  const QString long_name(120, QChar('a'));
  const Case cases[] = {
      {"a plain name stays", "Recipe - Irish Red Ale", "Recipe - Irish Red Ale"},
      {"no folders", "Log - Pale/Amber\\Dark", "Log - Pale-Amber-Dark"},
      {"no characters other file systems refuse", "Judging - \"Best\"? <1> | a:b*",
       "Judging - -Best-- -1- - a-b-"},
      {"no control characters or runs of blanks", "Stout\n\tNo.\x01 1   Dry", "Stout--No.- 1 Dry"},
      {"no hidden file, no going up", "../..", "-"},
      {"no dots or blanks at the ends", " . Pale Ale. ", "Pale Ale"},
      {"nothing left", " . ", "DiduV"},
      {"120 characters stay", long_name, long_name},
      {"one more is cut", long_name + "b", long_name},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafeFileName(c.in), c.out) << c.name;
  }
  EXPECT_EQ(QFileInfo(ProposedPdfFileName("")).fileName(), "DiduV.pdf");
  EXPECT_EQ(QFileInfo(ProposedPdfFileName("Labels - Stout")).fileName(), "Labels - Stout.pdf");
}

}  // namespace
}  // namespace diduv
