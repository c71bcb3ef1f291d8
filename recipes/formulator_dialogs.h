// The dialogs of the formulator window and the list drawing they share: the malt and hop
// selections (several lines picked at once), the malt usage and hop details and the notes; the
// drawing of list lines whose TAB separated columns stand at tab stops, and the formulator's
// style list with its column header. Each
// dialog is one function that builds it, runs it through the modal seam (RunModal) and hands back
// what the user chose; nothing here touches a table. Texts from the tables are shown as plain
// text. (The "Print Recipe" dialog is the recipe window's too: print_options_dialog.h.)
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "brewing/formulation_model.h"
#include "controls/clipboard_edit.h"

class QListWidget;
class QListWidgetItem;

namespace diduv {

class NumberEdit;

// The text of a number field in the form the program reads it (the country's decimal
// separator), as the field puts it itself when its dialog is confirmed.
std::string NumberText(NumberEdit& edit);

// The tooltip of a malt line whose malt the malt table no longer holds.
inline constexpr char kMaltNotInTableTip[] = "not in the malt table";

// Tab stops in pixels from stops in dialog units of font, each pushed right as far as the widest
// column before it needs (plus two blanks), so columns never run into each other in a wide font.
QList<qreal> FitTabStops(const QList<int>& pixel_stops, const QStringList& lines,
                         const QFont& font);
QList<int> DialogUnitStops(const QList<int>& units, const QFont& font);

// The item data of a list line that stands for something the tables no longer hold (a malt gone
// from the malt table): the line is drawn muted and in italics, and why is its tooltip and what a
// screen reader adds to it.
inline constexpr int kMutedLineRole = Qt::UserRole + 1;
void MuteLine(QListWidgetItem* item, const QString& why);

// Draws a list line with its TABs at the given stops, in the colours of the desktop's palette (a
// dark one too): the base and its text, the highlight for the selected line, the muted text of a
// disabled control for a muted line; the line the keyboard is on with the style's focus frame.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  explicit TabStopDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
  void setTabStops(const QList<qreal>& stops) { stops_ = stops; }
  const QList<qreal>& tabStops() const { return stops_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  QList<qreal> stops_;
};

// Shows lines in list with its TABs at the stops (dialog units, fitted to the lines); a screen
// reader speaks each line's columns apart (SpokenLine).
void ShowTabbedLines(QListWidget* list, const std::vector<std::string>& lines,
                     const QList<int>& stops_in_dialog_units);

// The style list: a drop-down list whose lines (StyleListLines) are drawn in columns at the pixel
// positions 190, 285, 325 and 365 (240, 375, 415 and 455 when the font's average character width
// is 8 pixels or more), scaled to the font and widened where a column needs it.
class StyleListBox : public QComboBox {
 public:
  explicit StyleListBox(QWidget* parent = nullptr);
  void setLines(const std::vector<std::string>& lines);
  // The x positions of the columns after the name, from the left of the text.
  const QList<qreal>& tabStops() const { return delegate_->tabStops(); }
  // Where the text of the closed list starts, from the left of the widget.
  int textLeft() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TabStopDelegate* delegate_;
};

// The column labels "OG", "Alc %", "IBU" and "Color(srm)" above a style list.
class StyleColumnHeader : public QWidget {
 public:
  explicit StyleColumnHeader(QWidget* parent = nullptr) : QWidget(parent) {}
  void follow(const StyleListBox* list) {
    list_ = list;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const StyleListBox* list_ = nullptr;
};

// The malt selection "Malt Selection" (lines are MaltListLines) or the hop selection "Hop
// Selection" (NAM_HOP TAB alpha): a list in which several lines can be selected, nothing selected
// at first. The selected lines in list order, or nothing on Cancel.
struct SelectionDialogSpec {
  QString title;
  QString list_name;     // what a screen reader calls the list
  QStringList columns;   // the header's column names, the first over the names
  QList<int> tab_stops;  // dialog units
};
SelectionDialogSpec MaltSelectionSpec();
SelectionDialogSpec HopSelectionSpec();
std::optional<std::vector<std::string>> PickLines(QWidget* parent, const SelectionDialogSpec& spec,
                                                  const std::vector<std::string>& lines);

// The malt usage details ("Malt Usage Details"): quantity (0.1 to 999.0), unit, the name shown.
// True on OK with *details changed.
bool EditMaltDetails(QWidget* parent, MaltDetails* details);

// The hop details ("Hop Details"): amount (0.1 to 999.0), unit, name shown, alpha acid (0 to 99.0,
// optional), boil time (0 to 99). True on OK with *details changed.
bool EditHopDetails(QWidget* parent, HopDetails* details);

// The formulator's notes ("Recipe Formulator Notes"): the notes in the fixed-pitch font, at most
// 32760 characters typed (a longer text read from a recipe is kept whole). True on OK with *notes
// the edited text; Cancel keeps the old one.
bool EditFormulatorNotes(QWidget* parent, const EditCommandTargets& targets, std::string* notes);

}  // namespace diduv
