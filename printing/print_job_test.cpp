#include "printing/print_job.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/msgbox.h"
#include "testing/recording_printer_device.h"

namespace diduv {
namespace {

struct ShownMessage {
  std::string text;
  std::string caption;
  MsgStyle style;
};

// A print job on a recording printer named "Recorder", with the messages it shows captured.
class PrintJobTest : public ::testing::Test {
 protected:
  PrintJobTest() {
    previous_handler_ = SetMsgBoxHandler(
        [this](const std::string& text, const std::string& caption, MsgStyle style) {
          messages_.push_back({text, caption, style});
          return MsgAnswer::kOk;
        });
    UseDevice(RecordingDeviceSettings{});
  }
  ~PrintJobTest() override { SetMsgBoxHandler(previous_handler_); }

  void UseDevice(RecordingDeviceSettings settings) {
    job_.SetDeviceFactory(RecordingDeviceFactory("Recorder", settings, documents_));
  }
  RecordedDocument& LastDocument() { return *documents_->back(); }
  void WriteLines(int n) {
    for (int i = 0; i < n; ++i) job_.PrinterWriteLine("line " + std::to_string(i + 1));
  }

  PrintJob job_;
  std::shared_ptr<std::vector<std::shared_ptr<RecordedDocument>>> documents_ =
      std::make_shared<std::vector<std::shared_ptr<RecordedDocument>>>();
  std::vector<ShownMessage> messages_;
  MsgBoxHandler previous_handler_;
};

TEST_F(PrintJobTest, BeginFailuresShowTheMessageAndPrintNothing) {
  struct Case {
    const char* name;
    const char* device;
    int begin_status;
  } const kCases[] = {
      {"no such printer", "Elsewhere", 1},
      {"no printer chosen", "", 1},
      {"document refused", "Recorder", 0},
      {"document refused with an error", "Recorder", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    RecordingDeviceSettings settings;
    settings.begin_status = c.begin_status;
    UseDevice(settings);
    EXPECT_FALSE(job_.PrinterBegin(kJobLog, c.device));
    EXPECT_FALSE(job_.printing());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Printer Initialization failed");
    EXPECT_EQ(messages_[0].caption, "Error");
    EXPECT_EQ(messages_[0].style, (MsgStyle{MsgButtons::kOk, MsgIcon::kExclamation}));
    job_.PrinterWriteLine("nowhere");  // a report that ignored the failure prints nothing
    job_.PrinterEnd();
  }
  for (const auto& document : *documents_) EXPECT_TRUE(document->AllLines().empty());
}

TEST_F(PrintJobTest, BeginNamesTheDocumentAndMeasuresThePage) {
  struct Case {
    const char* name;
    int character_height;
    int printable_height;
    int want_line_height;
    int want_lines_per_page;
  } const kCases[] = {
      {"ordinary font", 20, 1000, 23, 43},  // 20 + 10 - 7
      {"line height exactly 0", 5, 1000, 10, 100},
      {"line height below 0", 4, 1000, 10, 100},
      {"no font at all", 0, 1000, 10, 100},
      {"smallest positive", 6, 1000, 2, 500},
      {"page smaller than the minimum", 20, 50, 23, 7},  // 2 lines raised to 3 + 3 + 1
      {"no printable height", 20, 0, 23, 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordingDeviceSettings settings;
    settings.character_height = c.character_height;
    settings.printable_height = c.printable_height;
    UseDevice(settings);
    ASSERT_TRUE(job_.PrinterBegin(kJobJudge, "Recorder"));
    EXPECT_EQ(LastDocument().job_name, "PJudge");
    EXPECT_EQ(job_.line_height(), c.want_line_height);
    EXPECT_EQ(job_.lines_per_page(), c.want_lines_per_page);
    EXPECT_EQ(job_.current_line(), 3);  // the top margin in force
    job_.PrinterEnd();
  }
  EXPECT_TRUE(messages_.empty());
}

// The log report's layout: margins 3, 3, 10 on a page of 43 line positions of 23 units.
TEST_F(PrintJobTest, LinesFillPositionsFromTopPlusOneToBottomMargin) {
  ASSERT_TRUE(job_.PrinterBegin(kJobLog, "Recorder"));
  job_.PrinterSetMargins(3, 3, 10);
  WriteLines(37);  // 43 - 3 - 3 lines fill the page
  EXPECT_EQ(LastDocument().ejected_pages, 1);
  job_.PrinterWriteLine("next");
  job_.PrinterEnd();

  const RecordedDocument& document = LastDocument();
  ASSERT_EQ(document.pages.size(), 3u);  // two printed pages and the empty one after the eject
  ASSERT_EQ(document.pages[0].size(), 37u);
  EXPECT_EQ(document.pages[0].front().x, 10);
  EXPECT_EQ(document.pages[0].front().y, 4 * 23);  // first line at position 4
  EXPECT_EQ(document.pages[0].back().y, 40 * 23);  // last at lines per page - 3
  EXPECT_EQ(document.pages[0].back().text, "line 37");
  ASSERT_EQ(document.pages[1].size(), 1u);
  EXPECT_EQ(document.pages[1][0].y, 4 * 23);  // the next page starts at top + 1
  EXPECT_EQ(document.pages[1][0].text, "next");
  EXPECT_TRUE(document.pages[2].empty());
  EXPECT_EQ(document.ejected_pages, 2);
  EXPECT_TRUE(document.ended);
  EXPECT_TRUE(document.released);
  EXPECT_FALSE(job_.printing());
}

TEST_F(PrintJobTest, EndEjectsOnlyAPageThatHoldsSomething) {
  struct Case {
    const char* name;
    int lines;
    int want_ejected;
  } const kCases[] = {
      {"right after the margins", 0, 0},
      {"one line", 1, 1},
      {"exactly a full page", 37, 1},
      {"a page and a line", 38, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(job_.PrinterBegin(kJobLog, "Recorder"));
    job_.PrinterSetMargins(3, 3, 10);
    WriteLines(c.lines);
    job_.PrinterEnd();
    EXPECT_EQ(LastDocument().ejected_pages, c.want_ejected);
    EXPECT_TRUE(LastDocument().ended);
    EXPECT_TRUE(LastDocument().released);
  }
}

// Labels use no margins: positions 1 to lines per page, the eject when the last one is reached.
TEST_F(PrintJobTest, ZeroMarginsUseEveryPosition) {
  RecordingDeviceSettings settings;
  settings.printable_height = 7 * 23;  // 7 line positions
  UseDevice(settings);
  ASSERT_TRUE(job_.PrinterBegin(kJobLabels, "Recorder"));
  job_.PrinterSetMargins(0, 0, 0);
  WriteLines(8);
  job_.PrinterEnd();
  const RecordedDocument& document = LastDocument();
  ASSERT_EQ(document.pages[0].size(), 7u);
  EXPECT_EQ(document.pages[0][0].x, 0);
  EXPECT_EQ(document.pages[0][0].y, 23);
  EXPECT_EQ(document.pages[0][6].y, 7 * 23);
  ASSERT_EQ(document.pages[1].size(), 1u);
  EXPECT_EQ(document.pages[1][0].y, 23);
  EXPECT_EQ(document.ejected_pages, 2);
}

// The minimum lines per page applied at PrinterBegin is the one of the margins set before it.
TEST_F(PrintJobTest, MarginsPersistIntoTheNextJob) {
  RecordingDeviceSettings settings;
  settings.printable_height = 2 * 23;
  UseDevice(settings);
  ASSERT_TRUE(job_.PrinterBegin(kJobLabels, "Recorder"));
  EXPECT_EQ(job_.lines_per_page(), 7);  // raised to the initial 3 + 3 + 1
  job_.PrinterSetMargins(0, 0, 0);
  job_.PrinterEnd();

  ASSERT_TRUE(job_.PrinterBegin(kJobLabels, "Recorder"));
  EXPECT_EQ(job_.lines_per_page(), 2);  // the minimum is now 0 + 0 + 1
  EXPECT_EQ(job_.current_line(), 0);
  job_.PrinterWriteLine("a");
  EXPECT_EQ(LastDocument().pages[0][0].x, 0);
  job_.PrinterEnd();
}

TEST_F(PrintJobTest, TabExpansionStaysOnOnceSwitchedOn) {
  ASSERT_TRUE(job_.PrinterBegin(kJobLog, "Recorder"));
  job_.PrinterSetMargins(3, 3, 10);
  job_.PrinterWriteLine("raw\tTAB");
  job_.PrinterSetTabText("        ");
  job_.PrinterWriteLine("Hops:\tCascade\t5.5");
  job_.PrinterWriteLine("");
  job_.PrinterEnd();

  ASSERT_TRUE(job_.PrinterBegin(kJobRecipe, "Recorder"));  // sets no tab text of its own
  job_.PrinterWriteLine(std::string(100, '\t'));
  job_.PrinterEnd();

  const std::vector<RecordedDocument::Line> first = (*documents_)[0]->AllLines();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].text, "raw\tTAB");
  EXPECT_EQ(first[1].text, "Hops:        Cascade        5.5");
  EXPECT_EQ(first[2].text, "");
  const std::vector<RecordedDocument::Line> second = (*documents_)[1]->AllLines();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].text, std::string(800, ' '));  // longer than 255 and printed whole
}

// After a refused new page no page is ejected and the document is not ended, but the lines go on
// being drawn and the device is released.
TEST_F(PrintJobTest, FailedNewPageStopsEjectingButKeepsDrawing) {
  RecordingDeviceSettings settings;
  settings.fail_new_page_at = 1;
  UseDevice(settings);
  ASSERT_TRUE(job_.PrinterBegin(kJobLog, "Recorder"));
  job_.PrinterSetMargins(3, 3, 10);
  WriteLines(40);
  EXPECT_LE(job_.page_status(), 0);
  job_.PrinterNewPage();
  job_.PrinterEnd();

  const RecordedDocument& document = LastDocument();
  EXPECT_EQ(document.new_page_requests, 1);
  EXPECT_EQ(document.ejected_pages, 0);
  const std::vector<RecordedDocument::Line> lines = document.AllLines();
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[37].y, 4 * 23);  // the current line went back to the top all the same
  EXPECT_FALSE(document.ended);
  EXPECT_TRUE(document.released);
  EXPECT_FALSE(job_.printing());
  EXPECT_TRUE(messages_.empty());  // a failed new page shows nothing
}

// PrinterEnd says whether the document went out; a device that could not end it (a PDF file not
// written whole) has its words shown, once the printer is let go of.
TEST_F(PrintJobTest, EndTellsWhetherTheDocumentWentOut) {
  struct Case {
    const char* name;
    int fail_new_page_at;
    std::string end_failure;
    bool want_out;
  } const kCases[] = {
      {"ended", 0, "", true},
      {"its end failed", 0, "Cannot write Recipe.pdf: No space left on device.", false},
      {"a page refused before the end", 1, "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    RecordingDeviceSettings settings;
    settings.fail_new_page_at = c.fail_new_page_at;
    settings.end_failure = c.end_failure;
    UseDevice(settings);
    ASSERT_TRUE(job_.PrinterBegin(kJobRecipe, "Recorder"));
    WriteLines(40);
    EXPECT_EQ(job_.PrinterEnd(), c.want_out);
    EXPECT_TRUE(LastDocument().released);
    if (c.end_failure.empty()) {
      EXPECT_TRUE(messages_.empty());
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_EQ(messages_[0].text, c.end_failure);
      EXPECT_EQ(messages_[0].caption, "Error");
      EXPECT_EQ(messages_[0].style, (MsgStyle{MsgButtons::kOk, MsgIcon::kExclamation}));
    }
  }
  EXPECT_TRUE(job_.PrinterEnd());  // idle: nothing to go out
}

TEST_F(PrintJobTest, NewPageWhileIdleOnlyMovesTheCurrentLine) {
  job_.PrinterSetMargins(2, 1, 0);
  job_.PrinterWriteLine("x");
  job_.PrinterNewPage();
  EXPECT_EQ(job_.current_line(), 2);
  job_.PrinterEnd();
  EXPECT_TRUE(documents_->empty());
}

TEST_F(PrintJobTest, BeginWhilePrintingFinishesTheOpenDocumentFirst) {
  ASSERT_TRUE(job_.PrinterBegin(kJobLog, "Recorder"));
  job_.PrinterWriteLine("first report");
  ASSERT_TRUE(job_.PrinterBegin(kJobJudge, "Recorder"));
  EXPECT_EQ((*documents_)[0]->ejected_pages, 1);
  EXPECT_TRUE((*documents_)[0]->ended);
  EXPECT_TRUE((*documents_)[0]->released);
  job_.PrinterEnd();
}

TEST(ProgramPrintJobTest, FreeFunctionsDriveTheOneJob) {
  auto documents = std::make_shared<std::vector<std::shared_ptr<RecordedDocument>>>();
  ProgramPrintJob().SetDeviceFactory(
      RecordingDeviceFactory("Recorder", RecordingDeviceSettings{}, documents));
  ASSERT_TRUE(PrinterBegin(kJobLabels, "Recorder"));
  PrinterSetMargins(0, 0, 0);
  PrinterSetTabText("  ");
  PrinterWriteLine("a\tb");
  PrinterNewPage();
  PrinterWriteLine("c");
  PrinterEnd();
  ProgramPrintJob().SetDeviceFactory(nullptr);
  ASSERT_EQ(documents->size(), 1u);
  const RecordedDocument& document = *(*documents)[0];
  EXPECT_EQ(document.job_name, "PLabels");
  ASSERT_EQ(document.pages.size(), 3u);
  EXPECT_EQ(document.pages[0][0].text, "a  b");
  EXPECT_EQ(document.pages[1][0].text, "c");
  EXPECT_EQ(document.ejected_pages, 2);
}

// The transcript holds what the report sent: its lines with TABs expanded and its own new pages,
// never the ejects the job makes at the bottom margin or at the end.
TEST_F(PrintJobTest, TranscriptKeepsTheReportsLinesAndItsOwnNewPagesOnly) {
  std::vector<std::string> transcript;
  job_.SetTranscript([&transcript](std::string_view line) { transcript.emplace_back(line); });
  job_.PrinterWriteLine("before");  // not printing yet: not in the transcript
  ASSERT_TRUE(job_.PrinterBegin(kJobRecipe, "Recorder"));
  job_.PrinterSetMargins(3, 3, 10);
  job_.PrinterSetTabText("  ");
  const int per_page = job_.lines_per_page() - 6;
  for (int i = 0; i < per_page + 1; ++i) job_.PrinterWriteLine("a\tb");  // one bottom eject
  job_.PrinterNewPage();
  job_.PrinterWriteLine("last");
  job_.PrinterEnd();
  job_.SetTranscript(nullptr);
  std::vector<std::string> want(per_page + 1, "a  b");
  want.push_back("\f");
  want.push_back("last");
  EXPECT_EQ(transcript, want);
  EXPECT_GE(LastDocument().ejected_pages, 3);
}

TEST(BreakPrintedLineTest, ALineWiderThanTheColumnsGoesOnIndentedBrokenAtBlanks) {
  struct Case {
    const char* name;
    std::string text;
    int columns;
    std::vector<std::string> want;
  } const kCases[] = {
      {"no limit", std::string(300, 'x'), 0, {std::string(300, 'x')}},
      {"exactly the columns", "Pale ale malt", 13, {"Pale ale malt"}},
      {"one past them, at the last blank", "Pale ale malt", 12, {"Pale ale", "    malt"}},
      {"blanks past the edge are no text", "Pale ale     ", 8, {"Pale ale     "}},
      {"a blank right at the edge", "Pale ale malt", 8, {"Pale ale", "    malt"}},
      {"the blanks at the break go", "Pale   ale", 8, {"Pale", "    ale"}},
      {"no blank: cut at the edge", "Caramunich", 8, {"Caramuni", "    ch"}},
      {"the line's own indent and four more",
       "  Fermentable: Pale | 5 kg | 80",
       16,
       {"  Fermentable:", "      Pale | 5", "      kg | 80"}},
      {"a blank in the indent is no break",
       "      Caramunich",
       8,
       {"      Ca", "    ramu", "    nich"}},
      {"the indent at most half the columns",
       "          aaaa bbbb",
       14,
       {"          aaaa", "       bbbb"}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(BreakPrintedLine(c.text, c.columns), c.want) << c.name;
  }
}

// A line wider than the page takes a line position for each of its parts: the bottom margin is
// kept by them (a page ends inside the line when the report does not move it), the left offset
// narrows the page, and the transcript keeps the line whole.
TEST_F(PrintJobTest, ALineWiderThanThePageTakesALinePositionForEachPart) {
  RecordingDeviceSettings settings;
  settings.printable_height = 10 * 23;  // line positions 4 to 7 with margins 3, 3
  settings.printable_width = 210;       // 20 characters after the left offset of 10
  UseDevice(settings);
  std::vector<std::string> transcript;
  job_.SetTranscript([&transcript](std::string_view line) { transcript.emplace_back(line); });
  const std::string wide = "Hops: Cascade\t5.5 Hallertau\t4.0 Saaz 3.5";
  ASSERT_TRUE(job_.PrinterBegin(kJobRecipe, "Recorder"));
  job_.PrinterSetMargins(3, 3, 10);
  job_.PrinterSetTabText(" ");
  EXPECT_EQ(job_.columns(), 20);
  EXPECT_EQ(job_.PrinterLinesFor(wide), 3);
  EXPECT_EQ(job_.PrinterWriteLine("Stout"), 1);
  EXPECT_EQ(job_.PrinterWriteLine(wide), 3);
  EXPECT_EQ(job_.PrinterWriteLine("next"), 1);
  job_.PrinterEnd();
  job_.SetTranscript(nullptr);
  const RecordedDocument& document = LastDocument();
  ASSERT_EQ(document.pages.size(), 3u);
  std::vector<std::pair<int, std::string>> first;
  for (const RecordedDocument::Line& line : document.pages[0]) first.push_back({line.y, line.text});
  EXPECT_EQ(first, (std::vector<std::pair<int, std::string>>{{4 * 23, "Stout"},
                                                             {5 * 23, "Hops: Cascade 5.5"},
                                                             {6 * 23, "    Hallertau 4.0"},
                                                             {7 * 23, "    Saaz 3.5"}}));
  ASSERT_EQ(document.pages[1].size(), 1u);
  EXPECT_EQ(document.pages[1][0].text, "next");
  EXPECT_EQ(transcript, (std::vector<std::string>{
                            "Stout", "Hops: Cascade 5.5 Hallertau 4.0 Saaz 3.5", "next"}));

  job_.PrinterSetMargins(3, 3, 110);  // the next job's lines start half-way
  ASSERT_TRUE(job_.PrinterBegin(kJobRecipe, "Recorder"));
  EXPECT_EQ(job_.columns(), 10);
  job_.PrinterEnd();
  EXPECT_EQ(job_.columns(), 0);  // idle
  EXPECT_EQ(job_.PrinterLinesFor(wide), 1);
}

}  // namespace
}  // namespace diduv
