// The dialogs of the formulator window and their list drawing (see formulator_dialogs.h).
#include "recipes/formulator_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStylePainter>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/edit_fields.h"
#include "controls/program_text.h"
#include "shell/accessible_names.h"
#include "shell/dialog_buttons.h"
#include "shell/dialog_window.h"
#include "shell/seams.h"
#include "storage/text.h"

namespace diduv {

namespace {

// The style list's column positions in pixels, for fonts narrower and wider than 8 pixels on
// average, and the average width each set was laid out for.
const QList<int> kStyleStopsNarrow = {190, 285, 325, 365};
const QList<int> kStyleStopsWide = {240, 375, 415, 455};
// The divisors with which setLines scales the two sets of stops; the wide one is also the average
// width from which the wide set is used.
constexpr int kNarrowFontWidth = 7;
constexpr int kWideFontWidth = 8;

// Without the explicit format QLabel would guess, and a name that looks like markup would be
// rendered instead of shown as it is.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Keeps order and count, so an index into the result is also the index of the stored line.
QStringList ToQStrings(const std::vector<std::string>& lines) {
  QStringList out;
  out.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) out.push_back(Cp437ToQString(line));
  return out;
}

NumberEdit* NumberField(QWidget* parent, const char* name, const NumberRules& rules, int capacity,
                        const std::string& text, const QString& tip) {
  auto* edit = new NumberEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setRules(rules);
  edit->setCapacity(capacity);
  SetEditText(*edit, text);
  edit->setToolTip(tip);
  return edit;
}

// The unit has to match an entry exactly, letter case included. One that matches none shows the
// first entry, and on OK the details take over whatever entry is shown.
QComboBox* UnitList(QWidget* parent, const QStringList& units, const std::string& unit) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QStringLiteral("unit"));
  box->addItems(units);
  const int at = box->findText(Cp437ToQString(unit));
  box->setCurrentIndex(at < 0 ? 0 : at);
  return box;
}

}  // namespace

// Normalizing rewrites the field itself before it is read, so the user sees the same text the
// caller gets. That is why edit is not const.
std::string NumberText(NumberEdit& edit) {
  edit.normalize();
  return EditText(edit);
}

// Dialog units follow the font's base units, so the same stops come out further apart in a larger
// font. Pass the font the lines are drawn in.
QList<int> DialogUnitStops(const QList<int>& units, const QFont& font) {
  const DialogBaseUnits base = BaseUnitsOf(font);
  QList<int> pixels;
  for (int u : units) pixels.push_back(DialogUnitsToPixelsX(u, base));
  return pixels;
}

// Works from left to right, placing each stop at its wished position or behind the widest text
// before it, whichever is further right. With stops 100 and 125, a gap of 8 and columns 110 and 20
// wide, the first becomes 110 + 8 = 118 and the second 118 + 20 + 8 = 146.
QList<qreal> FitTabStops(const QList<int>& pixel_stops, const QStringList& lines,
                         const QFont& font) {
  const QFontMetricsF metrics(font);
  const qreal gap = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
  QList<qreal> stops;
  qreal previous = 0;
  for (qsizetype i = 0; i < pixel_stops.size(); ++i) {
    // The widest text of the column that ends at this stop.
    qreal widest = 0;
    for (const QString& line : lines) {
      const QStringList columns = line.split(QLatin1Char('\t'));
      // A line with fewer columns has nothing to measure here. Text behind the last stop is not
      // measured either, so callers allow for its width themselves.
      if (i < columns.size()) widest = std::max(widest, metrics.horizontalAdvance(columns[i]));
    }
    const qreal stop = std::max<qreal>(pixel_stops[i], previous + widest + gap);
    stops.push_back(stop);
    // The fitted stop, not the wished one, is where the next column starts, so one wide column
    // pushes all later ones along.
    previous = stop;
  }
  return stops;
}

// Draws the whole line itself and does not call the base class, because the standard item drawing
// takes no tab stops. Icons and check marks would therefore not appear.
void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  // Fills the copy with the item's own data, such as its font; option itself is const.
  initStyleOption(&opt, index);
  const bool selected = (opt.state & QStyle::State_Selected) != 0;
  const bool muted = index.data(kMutedLineRole).toBool();
  // Only enabled or disabled is told apart, so a selected line keeps the same highlight when its
  // window is not the active one.
  const QPalette::ColorGroup group =
      (opt.state & QStyle::State_Enabled) == 0 ? QPalette::Disabled : QPalette::Normal;
  QColor background = opt.palette.color(group, QPalette::Base);
  QColor text = opt.palette.color(muted ? QPalette::Disabled : group, QPalette::Text);
  // The highlight colours replace the muted text colour; a muted line that is selected is then
  // known by its italics alone.
  if (selected) {
    background = opt.palette.color(group, QPalette::Highlight);
    text = opt.palette.color(group, QPalette::HighlightedText);
  }
  QFont font = opt.font;
  font.setItalic(muted);
  // The painter is shared with the other lines of the view, so pen and font are put back at the
  // end.
  painter->save();
  painter->fillRect(opt.rect, background);
  painter->setPen(text);
  painter->setFont(font);
  QTextOption text_option(Qt::AlignLeft | Qt::AlignVCenter);
  text_option.setWrapMode(QTextOption::NoWrap);
  // The stops count from the left edge of the text rectangle, which lies 3 pixels inside the line.
  // Headers above the list have to add the same 3 pixels.
  text_option.setTabArray(stops_);
  painter->drawText(QRectF(opt.rect.adjusted(3, 0, -3, 0)), index.data().toString(), text_option);
  // The line the keyboard is on shows it, selected or not.
  if ((opt.state & QStyle::State_HasFocus) != 0) {
    QStyleOptionFocusRect focus;
    // Copies the part all style options share, such as rectangle, state and palette; the
    // background belongs to the focus option and is set apart.
    focus.QStyleOption::operator=(opt);
    focus.backgroundColor = background;
    const QWidget* widget = opt.widget;
    // An option need not name a widget; the application's style then draws the frame.
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }
  painter->restore();
}

QSize TabStopDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const QFontMetrics metrics(option.font);
  // The font's height and its external leading, as the list lines are measured.
  const int height = metrics.height() + metrics.leading();
  // The last column starts at the last stop, and the 6 pixels are the 3 left free on each side by
  // paint. With the last stop at 118 and 30 pixels of text the width is 118 + 30 + 6 = 154.
  qreal width = stops_.isEmpty() ? 0 : stops_.back();
  const QString last = index.data().toString().section(QLatin1Char('\t'), -1);
  width += metrics.horizontalAdvance(last) + 6;
  // The 20 pixels keep a line visible if the font reports no height.
  return QSize(static_cast<int>(width), height > 0 ? height : 20);
}

// Refills the list from scratch, so selection, tooltips and muted marks of the old lines are lost.
// Callers set the current row and call MuteLine after this, and block the list's signals if they
// follow the current row.
void ShowTabbedLines(QListWidget* list, const std::vector<std::string>& lines,
                     const QList<int>& stops_in_dialog_units) {
  // TabStopDelegate has no Q_OBJECT, which rules out qobject_cast. A list shown before already has
  // the delegate and keeps it, with new stops.
  auto* delegate = dynamic_cast<TabStopDelegate*>(list->itemDelegate());
  if (delegate == nullptr) {
    // The view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted along with it.
    delegate = new TabStopDelegate(list);
    list->setItemDelegate(delegate);
  }
  const QStringList texts = ToQStrings(lines);
  // Fitted anew at each call, since the widest texts depend on the lines.
  delegate->setTabStops(
      FitTabStops(DialogUnitStops(stops_in_dialog_units, list->font()), texts, list->font()));
  list->clear();
  list->addItems(texts);
  for (int row = 0; row < list->count(); ++row) {
    list->item(row)->setData(Qt::AccessibleTextRole, SpokenLine(texts[row]));
  }
}

// The mark sits on the item, so it has to be set again whenever the list is refilled.
void MuteLine(QListWidgetItem* item, const QString& why) {
  item->setData(kMutedLineRole, true);
  item->setToolTip(why);
  item->setData(Qt::AccessibleDescriptionRole, why);
}

// The box owns the delegate as its parent; the pointer is kept for the stops, which the closed box
// and the header use as well. There are none until setLines is called.
StyleListBox::StyleListBox(QWidget* parent)
    : QComboBox(parent), delegate_(new TabStopDelegate(this)) {
  setItemDelegate(delegate_);
}

void StyleListBox::setLines(const std::vector<std::string>& lines) {
  const QStringList texts = ToQStrings(lines);
  const int average = BaseUnitsOf(font()).average_width;
  const bool wide = average >= kWideFontWidth;
  // The stops scale with the font: at an average width of 10 the wide 240 becomes 240 * 10 / 8 =
  // 300, and at 6 the narrow 190 becomes 190 * 6 / 7 = 162, rounded down. Raising the average to
  // at least 1 keeps them from collapsing to 0.
  const QList<int>& base = wide ? kStyleStopsWide : kStyleStopsNarrow;
  const int laid_out_for = wide ? kWideFontWidth : kNarrowFontWidth;
  QList<int> scaled;
  for (int x : base) scaled.push_back(x * std::max(average, 1) / laid_out_for);
  delegate_->setTabStops(FitTabStops(scaled, texts, font()));
  clear();
  addItems(texts);
  for (int i = 0; i < count(); ++i) setItemData(i, SpokenLine(texts[i]), Qt::AccessibleTextRole);
  const qreal width = tabStops().isEmpty() ? 0 : tabStops().back();
  // No stop bounds the last column, so a sample text stands for its width. The opened list may
  // thus be wider than the closed box.
  view()->setMinimumWidth(static_cast<int>(width) + fontMetrics().horizontalAdvance("00.0-00.0") +
                          30);
}

// Has to agree with the 3 pixel inset in paintEvent, or the header's labels no longer stand over
// the columns.
int StyleListBox::textLeft() const {
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  return style()
             ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this)
             .left() +
         3;
}

void StyleListBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  // The style gets no text to draw; the line is drawn below with its tab stops, which the style
  // knows nothing of.
  opt.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  QTextOption text_option(Qt::AlignLeft | Qt::AlignVCenter);
  text_option.setWrapMode(QTextOption::NoWrap);
  text_option.setTabArray(tabStops());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  // Keeps a line longer than the field from running over the drop-down arrow.
  painter.setClipRect(field);
  painter.drawText(QRectF(field.adjusted(3, 0, 0, 0)), currentText(), text_option);
}

void StyleColumnHeader::paintEvent(QPaintEvent*) {
  if (list_ == nullptr) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  static const char* const kColumns[] = {"OG", "Alc %", "IBU", "Color(srm)"};
  // Header and list may have different parents, so both are mapped to their common window and
  // subtracted. With the list's text at 53 and the header at 40, left is 13 and a stop at 190 puts
  // its label at 203.
  const int left =
      list_->mapTo(window(), QPoint(list_->textLeft(), 0)).x() - mapTo(window(), QPoint(0, 0)).x();
  const QList<qreal>& stops = list_->tabStops();
  // The limit of 4 is the size of kColumns; a further stop would have no label.
  for (qsizetype i = 0; i < stops.size() && i < 4; ++i) {
    painter.drawText(QPointF(left + stops[i], fontMetrics().ascent()), QLatin1String(kColumns[i]));
  }
}

// Four columns need three stops, as the first column starts at the left edge.
SelectionDialogSpec MaltSelectionSpec() {
  return {QStringLiteral("Malt Selection"),
          QStringLiteral("Malts and sugars"),
          {QStringLiteral("Name"), QStringLiteral("OG"), QStringLiteral("Lovibond"),
           QStringLiteral("Mash")},
          {100, 125, 165}};
}

// The second stop starts no column. It is fitted behind the alpha acids, so the list width
// PickLines takes from the last stop covers them.
SelectionDialogSpec HopSelectionSpec() {
  return {QStringLiteral("Hop Selection"),
          QStringLiteral("Hops"),
          {QStringLiteral("Name"), QStringLiteral("Alpha Acid%")},
          {100, 125}};
}

// Confirming with nothing selected gives an empty vector, while Cancel gives no value at all;
// callers can tell the two apart.
std::optional<std::vector<std::string>> PickLines(QWidget* parent, const SelectionDialogSpec& spec,
                                                  const std::vector<std::string>& lines) {
  QDialog dialog(parent);
  dialog.setWindowTitle(spec.title);
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("list"));
  list->setAccessibleName(spec.list_name);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setToolTip(
      QStringLiteral("Select one or more lines (Ctrl or Shift with a click, or "
                     "Shift with the arrow keys); at most 20 are taken"));
  ShowTabbedLines(list, lines, spec.tab_stops);
  // The header names the columns at the list's own stops.
  auto* header = new QWidget(&dialog);
  // The labels are placed by hand without a layout, so the header would otherwise claim no height.
  header->setMinimumHeight(list->fontMetrics().height());
  // The cast holds because ShowTabbedLines has just put this delegate on the list.
  auto* delegate = static_cast<TabStopDelegate*>(list->itemDelegate());
  for (qsizetype i = 0; i < spec.columns.size(); ++i) {
    // Column i starts at stop i - 1; value gives 0 if there is no such stop. The 3 pixels and the
    // frame width match where the list draws its text.
    const int x = i == 0 ? 0 : static_cast<int>(delegate->tabStops().value(i - 1));
    PlainLabel(spec.columns[i], header)->move(3 + list->frameWidth() + x, 0);
  }
  layout->addWidget(header);
  layout->addWidget(list);
  list->setMinimumSize(
      static_cast<int>(delegate->tabStops().isEmpty() ? 300 : delegate->tabStops().back()) + 80,
      260);
  layout->addWidget(OkCancelHelpButtons(dialog, nullptr));
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> picked;
  for (int row = 0; row < list->count(); ++row) {
    // Takes the caller's own line by its row, not the displayed text, so it comes back byte for
    // byte. This relies on the list staying unsorted.
    if (list->item(row)->isSelected()) picked.push_back(lines[static_cast<size_t>(row)]);
  }
  return picked;
}

// Works on the fields alone until OK, so Cancel leaves *details as it was. The name is a label and
// cannot be changed here.
bool EditMaltDetails(QWidget* parent, MaltDetails* details) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Malt Usage Details"));
  auto* form = new QFormLayout(&dialog);
  auto* quantity =
      NumberField(&dialog, "quantity", {2, 0.1, 999.0, true}, 6, TrimLeft(details->quantity),
                  QStringLiteral("Quantity, 0.1 to 999.0"));
  auto* unit = UnitList(&dialog, {"lb.", "kg.", "oz.", "g."}, details->unit);
  unit->setToolTip(QStringLiteral("Unit of the quantity"));
  auto* name = PlainLabel(Cp437ToQString(TrimRight(details->name)), &dialog);
  name->setObjectName(QStringLiteral("name"));
  form->addRow(QStringLiteral("&Quantity"), quantity);
  form->addRow(QStringLiteral("&Unit"), unit);
  form->addRow(QStringLiteral("Malt"), name);
  form->addRow(OkCancelHelpButtons(dialog, nullptr));
  if (RunModal(dialog) != QDialog::Accepted) return false;
  details->quantity = NumberText(*quantity);
  details->unit = QStringToCp437(unit->currentText());
  return true;
}

// Like the malt details, but the alpha acid may be left empty; FormulatorWindow::editHop tells
// that case apart when it updates the hop list.
bool EditHopDetails(QWidget* parent, HopDetails* details) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Hop Details"));
  auto* form = new QFormLayout(&dialog);
  auto* amount = NumberField(&dialog, "amount", {2, 0.1, 999.0, true}, 6, TrimLeft(details->amount),
                             QStringLiteral("Amount of hops, 0.1 to 999.0"));
  auto* unit = UnitList(&dialog, {"oz.", "g."}, details->unit);
  unit->setToolTip(QStringLiteral("Unit of the amount"));
  auto* name = PlainLabel(Cp437ToQString(TrimRight(details->name)), &dialog);
  name->setObjectName(QStringLiteral("name"));
  auto* alpha = NumberField(&dialog, "alpha", {1, 0, 99.0, false}, 4, details->alpha,
                            QStringLiteral("Alpha acid in percent, 0 to 99.0; also kept as the "
                                           "hop's value in the hop list"));
  auto* minutes = NumberField(&dialog, "minutes", {0, 0, 99, true}, 2, details->minutes,
                              QStringLiteral("Boil time in minutes, 0 to 99"));
  form->addRow(QStringLiteral("A&mount"), amount);
  form->addRow(QStringLiteral("&Unit"), unit);
  form->addRow(QStringLiteral("Name"), name);
  form->addRow(QStringLiteral("&AA%"), alpha);
  form->addRow(QStringLiteral("&Time boil"), minutes);
  form->addRow(OkCancelHelpButtons(dialog, nullptr));
  if (RunModal(dialog) != QDialog::Accepted) return false;
  details->amount = NumberText(*amount);
  details->unit = QStringToCp437(unit->currentText());
  details->alpha = NumberText(*alpha);
  details->minutes = NumberText(*minutes);
  return true;
}

bool EditFormulatorNotes(QWidget* parent, const EditCommandTargets& targets, std::string* notes) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Recipe Formulator Notes"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new ClipboardEdit(&dialog);
  edit->setObjectName(QStringLiteral("notes"));
  edit->setAccessibleName(QStringLiteral("Notes"));
  SetFixedPitch(edit);
  edit->setCapacity(kFormulatorNotesCapacity);
  edit->setFocusCaret(ClipboardEdit::FocusCaret::kStartOfText);
  // As in a dialog: Tab goes on to the buttons; Enter makes a new line.
  edit->setTabChangesFocus(true);
  edit->setCommandTargets(targets);
  edit->setProgramText(*notes);
  edit->setMinimumSize(480, 300);
  layout->addWidget(edit);
  layout->addWidget(OkCancelHelpButtons(dialog, nullptr));
  // The edited text lives in the control until OK; before that *notes is not touched.
  if (RunModal(dialog) != QDialog::Accepted) return false;
  *notes = edit->programText();
  return true;
}

}  // namespace diduv
