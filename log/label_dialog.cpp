// Print Beer Labels (see label_dialog.h).
#include "log/label_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/msgbox.h"
#include "controls/clipboard_edit.h"
#include "controls/edit_fields.h"
#include "database/tasting_store.h"
#include "reports/label_sheet.h"
#include "shell/dialog_buttons.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "shell/status_dialog.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr int kLabelTextCapacity = 132;
constexpr char kCaption[] = "Print Beer Labels";

}  // namespace

void PrintBeerLabels(ShellServices& shell, QWidget* parent, int32_t id_log, int32_t id_rcp,
                     StatusDialog* status) {
  // Read from the tables, so edits not yet saved in the log window do not show on the label. The
  // same records serve the proposed count, the default text and the recipe name given to the
  // printout.
  const LogPrintRecords records = LoadLogPrintRecords(id_log, id_rcp);
  const LabelCountProposal proposal = ProposeLabels(records.batch_quantity, records.batch_unit);

  QDialog dialog(parent);
  dialog.setWindowTitle(QString::fromLatin1(kCaption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new ClipboardEdit(&dialog);
  text->setObjectName(QStringLiteral("text"));
  text->setCapacity(kLabelTextCapacity);
  SetFixedPitch(text);
  const QFont fixed = text->font();
  text->setTabChangesFocus(true);
  text->setFocusCaret(ClipboardEdit::FocusCaret::kStartOfText);
  text->setToolTip(QStringLiteral("The label: four lines of at most 34 characters"));
  text->setAccessibleName(QStringLiteral("Label text"));
  text->setProgramText(LabelText(DefaultLabelLines(records)));
  // Measured with the fixed-pitch font set above: 36 times the width of M leaves room for the 34
  // characters named in the tooltip.
  const QFontMetrics metrics(fixed);
  text->setMinimumSize(metrics.horizontalAdvance(QString(36, QLatin1Char('M'))),
                       metrics.lineSpacing() * 6);
  layout->addWidget(text);

  auto* form = new QFormLayout;
  layout->addLayout(form);
  auto* count = new NumberEdit(&dialog);
  count->setObjectName(QStringLiteral("count"));
  count->setCapacity(3);
  count->setRules(0, 0, kMaxLabels, true);
  count->setToolTip(QStringLiteral("How many labels to print, 0 to 99"));
  SetEditText(*count, StrInt(proposal.count, 2));
  form->addRow(QStringLiteral("&Number of Labels"), count);
  // The line with the explanation appears only when the proposal gives a reason. It is set to
  // plain text so that characters such as < are not read as markup.
  if (!proposal.reason.empty()) {
    auto* why = new QLabel(QStringLiteral("Proposed ") + QString::number(proposal.count) +
                               QStringLiteral(": ") + QString::fromStdString(proposal.reason),
                           &dialog);
    why->setTextFormat(Qt::PlainText);
    form->addRow(QString(), why);
  }
  layout->addWidget(OkCancelHelpButtons(dialog, nullptr));
  text->setFocus();

  // Cancel leaves before the status window or the printer is touched. After OK the dialog is
  // closed but still exists, so its fields can be read below.
  if (RunModal(dialog) != QDialog::Accepted) return;
  const SplitLabel label = SplitLabelText(text->programText());
  // The message only informs: whatever the user does with it, the printing goes on with the first
  // four lines.
  if (label.more_lines) {
    MsgBox("Only the first four lines fit a label", kCaption,
           {MsgButtons::kOk, MsgIcon::kInformation});
  }
  if (status != nullptr) {
    status->SetStatusTitle("Print Status");
    status->SetStatusLine1("Printing Labels");
  }
  PrintLabelSheet(label.lines, ValInt(EditText(*count)), shell.Printer().DeviceName(),
                  records.recipe_name);
  // The status window is hidden, not deleted; it belongs to the caller, which can pass it in
  // again.
  if (status != nullptr) status->HideStatusDialog();
}

}  // namespace diduv
