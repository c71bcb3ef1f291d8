// The dialogs' button row (see dialog_buttons.h).
#include "shell/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "controls/edit_fields.h"
#include "shell/services.h"

namespace diduv {

QDialogButtonBox* OkCancelHelpButtons(QDialog& dialog, ShellServices* shell) {
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
  buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
  // OK does not accept the dialog by itself: when a field refuses, the dialog stays open. Cancel
  // skips this check, so a wrong entry cannot keep the user in.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog] {
    if (FieldsMayClose(&dialog)) dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (shell != nullptr) {
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    help->setObjectName(QStringLiteral("help"));
    // The help context is read at the click, not when the row is made. The pointer is kept until
    // then, so shell must outlive the dialog.
    QObject::connect(help, &QPushButton::clicked, &dialog,
                     [shell] { shell->ShowHelp(shell->HelpContext()); });
  }
  return buttons;
}

}  // namespace diduv
