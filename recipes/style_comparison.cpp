// The style comparison of the formulator's save (see style_comparison.h).
#include "recipes/style_comparison.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "base/msgbox.h"
#include "controls/program_text.h"
#include "database/reference_store.h"
#include "shell/seams.h"
#include "storage/text.h"

namespace diduv {

namespace {

// A figure of the table, on the desktop's own colours (a sunken panel of the palette), told to a
// screen reader with its row and column ("OG, minimum").
QLabel* Figure(const std::string& text, const QString& name, const QString& meaning,
               QWidget* parent) {
  auto* label = new QLabel(Cp437ToQString(text), parent);
  // Without this, QLabel guesses the format and would render a text that looks like markup as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(name);
  label->setAccessibleDescription(meaning);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(70);
  return label;
}

// Takes text that is already Unicode, unlike Figure, which converts from code page 437.
QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// The dialog lives on the stack for the length of the call. The widgets made with new have it as
// their parent, which deletes them with it.
bool ShowStyleComparison(QWidget* parent, const StyleComparison& c) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Style Comparison"));
  auto* grid = new QGridLayout(&dialog);
  // Trailing blanks would count toward the label's width and push the centred name to the left.
  auto* style = new QLabel(Cp437ToQString(TrimRight(c.style_name)), &dialog);
  style->setTextFormat(Qt::PlainText);
  style->setObjectName(QStringLiteral("style"));
  QFont bold = style->font();
  bold.setBold(true);
  style->setFont(bold);
  grid->addWidget(style, 0, 0, 1, 4, Qt::AlignHCenter);
  grid->addWidget(Caption(QStringLiteral("Minimum"), &dialog), 1, 1, Qt::AlignHCenter);
  grid->addWidget(Caption(QStringLiteral("Yours"), &dialog), 1, 2, Qt::AlignHCenter);
  grid->addWidget(Caption(QStringLiteral("Maximum"), &dialog), 1, 3, Qt::AlignHCenter);
  // Each figures pointer refers to three texts inside c, in the order minimum, yours, maximum; the
  // columns and meanings arrays below must keep that order.
  const struct {
    std::string label;
    const std::string* figures;
    const char* name;  // of the figures: "og" gives "ogMin", "ogYours" and "ogMax"
  } rows[] = {{"OG", c.og, "og"},
              {"Alc %", c.alcohol, "alcohol"},
              {c.ibu_label, c.ibus, "ibus"},
              {c.color_label, c.color, "color"}};
  const char* columns[] = {"Min", "Yours", "Max"};
  const char* meanings[] = {"minimum", "yours", "maximum"};
  // Row 0 holds the style name and row 1 the column captions. The four figure rows take 2 to 5,
  // which leaves row at 6 for the buttons.
  int row = 2;
  for (const auto& r : rows) {
    grid->addWidget(Caption(QString::fromStdString(r.label), &dialog), row, 0);
    for (int column = 0; column < 3; ++column) {
      // For the alcohol row and column 1 this makes the figure "alcoholYours", described as "Alc
      // %, yours", in grid row 3, column 2, since grid column 0 holds the row's caption.
      grid->addWidget(Figure(r.figures[column], QString::fromLatin1(r.name) + columns[column],
                             QString::fromLatin1(r.label) + ", " + meanings[column], &dialog),
                      row, column + 1);
    }
    ++row;
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
  buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Save the recipe"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
  buttons->button(QDialogButtonBox::Cancel)
      ->setToolTip(QStringLiteral("Go back to the formulator without saving"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  grid->addWidget(buttons, row, 0, 1, 4);
  // Escape and the close box reject the dialog just as Cancel does, so they also return false.
  return RunModal(dialog) == QDialog::Accepted;
}

bool ConfirmStyleComparison(QWidget* parent, QLineEdit* name_field, const Formulation& f) {
  // Only the first 50 characters count: a name of 50 blanks followed by text is refused too. A
  // shorter name is taken whole by substr.
  if (TrimRight(f.name.substr(0, 50)).empty()) {
    MsgBox("Field is required", "Data error", {MsgButtons::kOk, MsgIcon::kExclamation});
    // With the old text selected, the next typing replaces it.
    name_field->selectAll();
    name_field->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // The style is looked up afresh on each call, from the style name the formulation carries.
  return ShowStyleComparison(parent, CompareWithStyle(f, FindStyle(StyleNameOf(f))));
}

}  // namespace diduv
