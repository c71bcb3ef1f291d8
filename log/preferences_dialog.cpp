// The Preferences dialog (see preferences_dialog.h).
#include "log/preferences_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <array>
#include <string>

#include "base/msgbox.h"
#include "brewing/figure_methods.h"
#include "database/preferences.h"
#include "database/session.h"
#include "log/log_windows.h"
#include "shell/dialog_buttons.h"
#include "shell/seams.h"
#include "shell/services.h"

namespace diduv {

namespace {

// A drop-down list of every method of a kind by its title, with the one of current chosen; the
// item's data is the method's place in the list.
template <typename Enum, size_t N, typename TitleOf>
QComboBox* MethodList(QDialog* dialog, const char* name, const std::array<Enum, N>& methods,
                      TitleOf title_of, Enum current, const char* tip) {
  // The dialog is the list's parent and deletes it, so callers must not.
  auto* box = new QComboBox(dialog);
  box->setObjectName(QString::fromLatin1(name));
  for (Enum method : methods) {
    box->addItem(QString::fromStdString(std::string(title_of(method))));
    // The row just added is the last one: a match on the third method gives a count of 3 and index
    // 2. Without a match Qt keeps the first row chosen.
    if (method == current) box->setCurrentIndex(box->count() - 1);
  }
  box->setToolTip(QString::fromLatin1(tip));
  return box;
}

// The way back from MethodList: the row number is used as the index into methods, so this must be
// the same array, in the same order, that filled the box.
template <typename Enum, size_t N>
Enum Chosen(const QComboBox& box, const std::array<Enum, N>& methods) {
  const int at = box.currentIndex();
  // Qt gives -1 when no row is chosen; that, like an index past the end, falls back to the first
  // method.
  return at >= 0 && static_cast<size_t>(at) < N ? methods[static_cast<size_t>(at)] : methods[0];
}

}  // namespace

bool RunPreferences(ShellServices& shell, QWidget* parent) {
  ScopedHelpContext help_context(shell, kHelpPreferences);
  // A copy, so the comparison after saving is with the methods in force when the dialog opened.
  const FigureMethods current = shell.Session().figure_methods;
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Preferences"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  QComboBox* ibu = MethodList(
      &dialog, "ibuMethod", kIbuMethods, IbuMethodTitle, current.ibu,
      "How the bitterness of the hops is worked out: the utilization table of the hop IBU "
      "calculator (the program's own), Tinseth's formula or Rager's");
  QComboBox* color = MethodList(
      &dialog, "colorMethod", kColorMethods, ColorMethodTitle, current.color,
      "How the color of the malts (Lovibond x pounds / gallons) becomes the color of the beer: "
      "the sum itself (the program's own), Morey's curve or Daniels' line");
  QComboBox* scale = MethodList(&dialog, "colorScale", kColorScales, ColorScaleTitle, current.scale,
                                "The scale colors are shown on: SRM, or EBC (SRM x 1.97)");
  // The ampersand marks the Alt shortcut; the form makes the list the label's buddy, so Alt+B
  // moves to it.
  form->addRow(QStringLiteral("&Bitterness"), ibu);
  form->addRow(QStringLiteral("&Color"), color);
  form->addRow(QStringLiteral("Color &scale"), scale);
  auto* note = new QLabel(
      QStringLiteral("A figure by another method than the program's own shows the method's name "
                     "beside it, on screen and on paper."),
      &dialog);
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  layout->addWidget(note);

  layout->addWidget(OkCancelHelpButtons(dialog, &shell));
  ibu->setFocus();

  if (RunModal(dialog) != QDialog::Accepted) return false;
  // The lists can still be read after the dialog closes, because it lives on the stack until this
  // function returns. The values are positional: bitterness, color, scale.
  const FigureMethods chosen{Chosen(*ibu, kIbuMethods), Chosen(*color, kColorMethods),
                             Chosen(*scale, kColorScales)};
  std::string message;
  // A failed save is told but does not end the function: the windows still hear of the change and
  // the result is still true.
  if (!SavePreferredFigureMethods(chosen, &message)) {
    MsgBox(message, "Preferences", {MsgButtons::kOk, MsgIcon::kExclamation});
  }
  // Pressing OK with nothing altered saves again but spares the windows the recalculation.
  if (chosen != current) TellFigureMethodsChanged(shell.MainWidget());
  return true;
}

}  // namespace diduv
