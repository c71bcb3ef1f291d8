// Judging a batch (see judging.h).
#include "log/judging.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "base/msgbox.h"
#include "controls/clipboard_edit.h"
#include "controls/edit_fields.h"
#include "controls/program_text.h"
#include "database/lists.h"
#include "database/session.h"
#include "database/tasting_store.h"
#include "log/dated_list.h"
#include "log/log_windows.h"
#include "reports/judging_report.h"
#include "shell/dialog_buttons.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "storage/dates.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Records, edits, prints and deletes the tastings of one log entry. JudgeLogEntry lists the stored
// tastings and hands RunJudging the number of the chosen one, or 0 for a new one; an entry without
// tastings goes straight to a new one. RunJudging fills a JudgingControls, which ReadRatings reads
// back for the total, the printout and the store. The notes wait in a local string that
// RunTastingNotes edits. Changes made while judging are stored only on OK, whereas Delete in the
// list acts at once.
constexpr int kAddResult = 3;
constexpr int kJudgeLength = 25;

// The rating groups: label, the name of their radio buttons (followed by the rating: "clarity3"),
// and the section heading that comes before them (empty for none).
struct RatingGroup {
  const char* label;
  const char* name;
  const char* section;
};
// The order is fixed: a group's index here is also its index in kRatingTops, in
// JudgingControls::groups and in TastingData::ratings. Moving an entry alone would store a rating
// under another heading.
constexpr std::array<RatingGroup, kRatingCount> kGroups = {{
    {"Clarity:", "clarity", "Appearance (14%)"},
    {"Head Retention:", "headRetention", ""},
    {"Aroma/bouquet:", "aroma", "Aroma/Bouquet (16%)"},
    {"Balance:", "balance", "Taste (50%)"},
    {"Aftertaste:", "aftertaste", ""},
    {"Bubbles:", "bubbles", ""},
    {"Body:", "body", ""},
    {"Drinkability:", "drinkability", "Overall (20%)"},
}};

// The dialog's controls.
struct JudgingControls {
  QLineEdit* judge = nullptr;
  DateEdit* date = nullptr;
  std::array<QButtonGroup*, kRatingCount> groups{};
  QLineEdit* total = nullptr;
};

// Overwrites the judge, the date and the ratings in a copy of data and returns it. Whatever else
// data holds, such as id_log and num_taste, passes through, so callers hand in the loaded tasting
// to keep its identity. Each group needs a checked button, since checkedId gives -1 without one.
TastingData ReadRatings(const JudgingControls& c, TastingData data) {
  data.judge = QStringToCp437(c.judge->text());
  data.date = EditText(*c.date);
  for (size_t g = 0; g < kRatingCount; ++g) data.ratings[g] = c.groups[g]->checkedId();
  return data;
}

// Works from the buttons rather than a running sum, so it can be called at any time once all
// groups and the total field exist. The empty TastingData will do because the result is only
// shown.
void ShowTotal(const JudgingControls& c) {
  c.total->setText(QString::fromStdString(StrInt(TotalScore(ReadRatings(c, {})), 3)));
}

}  // namespace

// Edits *notes in a dialog of its own and writes the text back only on OK; on Cancel *notes keeps
// what it held.
bool RunTastingNotes(QWidget* parent, std::string* notes) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Tasting Notes"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new ClipboardEdit(&dialog);
  edit->setObjectName(QStringLiteral("notes"));
  edit->setCapacity(static_cast<int>(kTastingNotesCapacity));
  SetFixedPitch(edit);
  edit->setFocusCaret(ClipboardEdit::FocusCaret::kStartOfText);
  // Tab moves on to the buttons instead of being typed into the notes, so the dialog can be used
  // from the keyboard.
  edit->setTabChangesFocus(true);
  edit->setToolTip(QStringLiteral("What the judge noted about the beer"));
  edit->setAccessibleName(QStringLiteral("Tasting notes"));
  edit->setProgramText(*notes);
  layout->addWidget(edit);
  layout->addWidget(OkCancelHelpButtons(dialog, nullptr));
  dialog.resize(620, 360);
  edit->setFocus();
  if (RunModal(dialog) != QDialog::Accepted) return false;
  *notes = edit->programText();
  return true;
}

bool RunJudging(ShellServices& shell, QWidget* parent, int32_t id_log, int32_t n) {
  ScopedHelpContext help_context(shell, kHelpJudging);
  TastingData tasting;
  tasting.id_log = id_log;
  // A tasting that cannot be loaded is treated as a new one: from here on n is 0, which also keeps
  // the Notes button from looking for stored notes.
  if (n != 0 && !LoadTasting(id_log, n, &tasting)) n = 0;
  tasting.num_taste = n;
  // The notes exist once the Notes button has been used.
  bool notes_used = false;
  std::string notes;

  // Declared before the dialog, so it outlives the handlers that hold a reference to it.
  JudgingControls c;
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Recipe Judging"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* who = new QHBoxLayout;
  layout->addLayout(who);
  c.judge = new QLineEdit(&dialog);
  c.judge->setObjectName(QStringLiteral("judge"));
  c.judge->setMaxLength(kJudgeLength);
  c.judge->setText(Cp437ToQString(tasting.judge));
  c.judge->setToolTip(QStringLiteral("Who tasted the beer"));
  c.date = new DateEdit(&dialog);
  c.date->setObjectName(QStringLiteral("date"));
  c.date->setRequired(true);
  c.date->setCapacity(10);
  SetEditText(*c.date, tasting.date);
  c.date->setToolTip(QStringLiteral("The day it was tasted (required); + and - step it a day"));
  auto* judge_label = new QLabel(QStringLiteral("&Judged by"), &dialog);
  judge_label->setBuddy(c.judge);
  auto* date_label = new QLabel(QStringLiteral("&On"), &dialog);
  date_label->setBuddy(c.date);
  who->addWidget(judge_label);
  who->addWidget(c.judge, 1);
  who->addWidget(date_label);
  who->addWidget(c.date);

  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  for (int v = 1; v <= 10; ++v) {
    grid->addWidget(new QLabel(QString::number(v), &dialog), 0, v, Qt::AlignCenter);
  }
  int row = 1;
  for (size_t g = 0; g < kRatingCount; ++g) {
    const RatingGroup& group = kGroups[g];
    // A section heading takes a grid line of its own across the label column and the ten rating
    // columns, so row advances once more for such a group.
    if (group.section[0] != '\0') {
      auto* section = new QLabel(QString::fromLatin1(group.section), &dialog);
      QFont bold = section->font();
      bold.setBold(true);
      section->setFont(bold);
      grid->addWidget(section, row++, 0, 1, 11);
    }
    grid->addWidget(new QLabel(QString::fromLatin1(group.label), &dialog), row, 0);
    c.groups[g] = new QButtonGroup(&dialog);
    // Button ids are the ratings themselves, from 1 up to the group's top, and match the grid
    // column. checkedId can therefore be stored without conversion.
    for (int v = 1; v <= kRatingTops[g]; ++v) {
      auto* button = new QRadioButton(&dialog);
      button->setObjectName(QString::fromLatin1(group.name) + QString::number(v));
      button->setToolTip(QString::fromLatin1(group.label).chopped(1) + QStringLiteral(" ") +
                         QString::number(v) + QStringLiteral(" of ") +
                         QString::number(kRatingTops[g]));
      button->setAccessibleName(button->toolTip());
      c.groups[g]->addButton(button, v);
      grid->addWidget(button, row, v, Qt::AlignCenter);
    }
    const int rating = tasting.ratings[g];
    // A rating outside the group's range falls back to 1, so every group starts with a checked
    // button. With all eight at 1 the total is 8, the lowest possible score.
    c.groups[g]->button(rating >= 1 && rating <= kRatingTops[g] ? rating : 1)->setChecked(true);
    // idClicked comes only from the user's clicks, not from setChecked above. That is why the
    // total is shown once by hand after its field is made, and why the field may be created after
    // this connection.
    QObject::connect(c.groups[g], &QButtonGroup::idClicked, &dialog, [&c] { ShowTotal(c); });
    ++row;
  }
  auto* total_row = new QHBoxLayout;
  layout->addLayout(total_row);
  c.total = new QLineEdit(&dialog);
  c.total->setObjectName(QStringLiteral("total"));
  c.total->setReadOnly(true);
  c.total->setMaximumWidth(60);
  c.total->setToolTip(QStringLiteral("The sum of the eight ratings, 8 to 50"));
  total_row->addStretch();
  auto* total_label = new QLabel(QStringLiteral("Total Score"), &dialog);
  total_label->setBuddy(c.total);
  total_row->addWidget(total_label);
  total_row->addWidget(c.total);
  ShowTotal(c);

  QDialogButtonBox* buttons = OkCancelHelpButtons(dialog, &shell);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
  // Buttons with the action role neither accept nor reject the dialog, so Notes and Print leave it
  // open.
  QPushButton* notes_button =
      buttons->addButton(QStringLiteral("&Notes"), QDialogButtonBox::ActionRole);
  notes_button->setObjectName(QStringLiteral("notesButton"));
  notes_button->setToolTip(QStringLiteral("The judge's comments"));
  QPushButton* print = buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::ActionRole);
  print->setObjectName(QStringLiteral("print"));
  print->setToolTip(QStringLiteral("Print this judging as it stands (nothing is saved)"));
  layout->addWidget(buttons);

  QObject::connect(notes_button, &QPushButton::clicked, &dialog, [&] {
    // The stored notes are fetched on the first use only. A second click must show the text as
    // edited so far, not the stored one again.
    if (!notes_used) {
      notes = n != 0 ? TastingNotes(id_log, n) : std::string();
      // Set before the notes dialog runs, so the notes count as used even when it is cancelled;
      // notes then still holds the text just fetched, or nothing for a new tasting.
      notes_used = true;
    }
    RunTastingNotes(&dialog, &notes);
  });
  QObject::connect(print, &QPushButton::clicked, &dialog, [&] {
    // No and Cancel both give up the printout.
    if (MsgBox("Print judging?", "Print Confirmation",
               {MsgButtons::kYesNoCancel, MsgIcon::kQuestion}) != MsgAnswer::kYes) {
      return;
    }
    JudgingReportData report;
    report.judged_by = QStringToCp437(c.judge->text());
    report.judged_on = EditText(*c.date);
    // Takes the ratings from the controls into a copy, so printing shows unsaved changes and
    // leaves tasting alone.
    report.tasting = ReadRatings(c, tasting);
    report.total_text = QStringToCp437(c.total->text());
    // The report has notes only once the Notes button has been used, even when the tasting has
    // stored ones.
    report.has_notes = notes_used;
    report.notes = notes;
    PrintJudgingReport(report, LoadLogPrintRecords(id_log, 0), TodayText() + " " + TimeText(),
                       shell.Printer().DeviceName());
  });
  c.judge->setFocus();

  // Cancel also drops edits confirmed in the notes dialog, as they exist only in the local string.
  if (RunModal(dialog) != QDialog::Accepted) return false;
  tasting = ReadRatings(c, tasting);
  // The null pointer tells an unopened text from one the user emptied: without it, an empty string
  // would stand for both.
  return StoreTasting(&tasting, notes_used ? &notes : nullptr);
}

// Does nothing for id_log 0. Otherwise the session's tasting_list must be built first, since the
// dialog takes its lines and tasting numbers from it.
void JudgeLogEntry(ShellServices& shell, QWidget* parent, int32_t id_log) {
  if (id_log == 0) return;
  BuildTastingList(id_log);
  if (shell.Session().tasting_list.empty()) {
    RunJudging(shell, parent, id_log, 0);
    return;
  }
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Recipe Tasting Notes"));
  auto* layout = new QVBoxLayout(&dialog);
  std::vector<std::string> lines;
  for (const TastingItem& item : shell.Session().tasting_list) lines.push_back(item.line);
  QTreeWidget* list = AddDatedList(dialog, layout, lines, QStringLiteral("Tastings"));
  list->setToolTip(QStringLiteral("The tastings of this batch"));

  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setToolTip(QStringLiteral("Open the selected tasting"));
  QPushButton* add = buttons->addButton(QStringLiteral("&Add"), QDialogButtonBox::ActionRole);
  add->setObjectName(QStringLiteral("add"));
  add->setToolTip(QStringLiteral("Judge the batch once more"));
  QPushButton* remove = buttons->addButton(QStringLiteral("&Delete"), QDialogButtonBox::ActionRole);
  remove->setObjectName(QStringLiteral("remove"));
  remove->setToolTip(QStringLiteral("Delete the selected tasting at once"));
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("cancel"));
  layout->addWidget(buttons);
  dialog.resize(420, 300);

  int32_t chosen = 0;
  // With no line selected (after a Delete) OK and a double-click do nothing.
  auto choose = [&] {
    const int line = SelectedLine(*list);
    if (line < 0) return;
    chosen = shell.Session().tasting_list[static_cast<size_t>(line)].num_taste;
    dialog.accept();
  };
  QObject::connect(ok, &QPushButton::clicked, &dialog, choose);
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, choose);
  // A result of 3 differs from QDialog's Rejected (0) and Accepted (1), so Add can be told apart
  // after the dialog closes.
  QObject::connect(add, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kAddResult); });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
    const int line = SelectedLine(*list);
    if (line < 0) {
      Beep();
      return;
    }
    DeleteStoredTasting(id_log, shell.Session().tasting_list[static_cast<size_t>(line)].num_taste);
    // takeTopLevelItem hands the row over to the caller, so it has to be deleted here.
    delete list->takeTopLevelItem(line);
    // Taking a row can move the selection to a neighbour. Clearing it makes the user pick a line
    // again, so a repeated click on Delete beeps instead of removing the next tasting.
    list->clearSelection();
    // Once the last tasting is gone the dialog closes as if cancelled, and no judging is opened.
    if (list->topLevelItemCount() == 0) dialog.reject();
  });
  list->setFocus();

  const int result = RunModal(dialog);
  // Judging starts only after the list has closed, under the same parent.
  if (result == kAddResult) {
    RunJudging(shell, parent, id_log, 0);
  } else if (result == QDialog::Accepted && chosen != 0) {
    RunJudging(shell, parent, id_log, chosen);
  }
}

}  // namespace diduv
