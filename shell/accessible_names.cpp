// Accessible names (see accessible_names.h).
#include "shell/accessible_names.h"

#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace diduv {

namespace {

// A label's text as a name: "Print reports &to:" is "Print reports to".
QString NameOfLabel(const QString& text) {
  QString name = WithoutMnemonic(text).simplified();
  // Only one colon is taken off; the trim after it removes a blank that stood before the colon.
  if (name.endsWith(QChar(':'))) name.chop(1);
  return name.trimmed();
}

bool HasLabel(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  if (parent == nullptr) return false;
  // Looks only at labels that are siblings of the control; one deeper in the window is not found.
  for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (label->buddy() == control) return true;
  }
  return false;
}

}  // namespace

QString WithoutMnemonic(const QString& text) {
  QString plain = text;
  // The literal "&&" is set aside as a control character before the single marks go, then comes
  // back as "&": "Salt && &Malt" becomes "Salt & Malt".
  plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  plain.remove(QChar('&'));
  plain.replace(QChar('\x01'), QChar('&'));
  return plain;
}

QString SpokenLine(const QString& line) {
  QStringList columns;
  for (const QString& column : line.split(QChar('\t'))) {
    // Empty columns are dropped, so no two commas follow each other.
    if (!column.trimmed().isEmpty()) columns << column.trimmed();
  }
  return columns.join(QStringLiteral(", "));
}

void NameControlsByTheirLabels(QWidget* root) {
  for (QLabel* label : root->findChildren<QLabel*>()) {
    QWidget* control = label->buddy();
    // When two labels share a buddy, the first one found with a usable text names it.
    if (control == nullptr || !control->accessibleName().isEmpty()) continue;
    const QString name = NameOfLabel(label->text());
    if (!name.isEmpty()) control->setAccessibleName(name);
  }
}

void NameControl(QWidget* control, const QString& name) {
  control->setAccessibleName(name);
  auto* list = qobject_cast<QComboBox*>(control);
  if (list == nullptr || list->isEditable() || HasLabel(control)) return;
  // Made a sibling of the control, where HasLabel looks, so naming the control again adds no
  // second label.
  auto* label = new QLabel(name, control->parentWidget());
  label->setObjectName(control->objectName() + QStringLiteral("Name"));
  label->setTextFormat(Qt::PlainText);
  label->hide();
  label->setBuddy(control);
}

}  // namespace diduv
