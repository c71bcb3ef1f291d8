// ReportPages: the page breaks a report makes by itself, on top of those the print job makes at
// its bottom margin. Every report (recipe, formulator, log, judging) keeps a page number and a
// line counter: the header is printed with the page number raised by one, the lines after it are
// counted as the report says, and when the counter passes 55 the report ejects the page and prints
// its header again. The reports print through the program's print job (printing/print_job.h).
//
// State and invariants:
//  1. page() is 0 before the first header and the number of the last header printed after it.
//  2. counter() is what the report has counted since its last header, the header's own lines
//     included (the header writer sets it), and the lines a line too wide for the page went on
//     over (the print job breaks it, print_job.h): each line beyond its first counts once.
//  3. A line the print job breaks into more lines moves to a new page first when they would take
//     the counter past 56, where a page of lines that fit ends; a page never ends inside one. A
//     report whose lines all fit the page is paged as if lines were never broken.
#pragma once

#include <functional>
#include <string_view>

namespace diduv {

// The largest line count a report page takes before the report breaks it.
inline constexpr int kReportLinesPerPage = 55;

class ReportPages {
 public:
  // Prints the report's header for page (already raised) and returns the counter after it.
  using HeaderWriter = std::function<int(int page)>;

  explicit ReportPages(HeaderWriter header) : header_(std::move(header)) {}

  // Raises the page number and prints the header.
  void Header();
  // Prints text as one line without counting it (but for the lines beyond its first it takes
  // when too wide for the page).
  void Write(std::string_view text);
  // Adds lines to the counter (for lines written with Write).
  void Count(int lines) { counter_ += lines; }
  // Prints text, counts it, and breaks the page (eject and header) when the counter is then
  // above 55: what a report does for each line of a text.
  void TextLine(std::string_view text);
  // Breaks the page first when counter + lines would be above 55: what a report does before a
  // block of lines that should stand together.
  void KeepTogether(int lines);

  int page() const { return page_; }
  int counter() const { return counter_; }

 private:
  void Break();
  // Prints text, first breaking the page when the lines it takes would not fit on this one, and
  // counts its lines beyond the first.
  void Print(std::string_view text);

  HeaderWriter header_;
  int page_ = 0;
  int counter_ = 0;
};

}  // namespace diduv
