// ClipboardEdit (see clipboard_edit.h).
#include "controls/clipboard_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <limits>

#include "controls/edit_commands.h"
#include "controls/edit_fields.h"
#include "controls/program_text.h"

namespace diduv {

namespace {

// The length of a text as the capacity counts it: a line break (a paragraph separator in a
// selection, a newline in plain text) counts as CR LF.
int CountedLength(const QString& text) {
  int length = static_cast<int>(text.size());
  for (QChar ch : text) {
    if (ch == QChar('\n') || ch == QChar::ParagraphSeparator) ++length;
  }
  return length;
}

bool IsEnter(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

void SetFixedPitch(QPlainTextEdit* edit) {
  edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The font has to be set first, since the width of a blank is measured in the font the editor
  // now has.
  edit->setTabStopDistance(QFontMetricsF(edit->font()).horizontalAdvance(QChar(' ')) * 8);
}

QString IndentationOf(const QString& line) {
  qsizetype n = 0;
  while (n < line.size() && (line[n] == QChar(' ') || line[n] == QChar('\t'))) ++n;
  // A line of only blanks and TABs runs the loop to its end, so " \t " gives "" while "\t\tBoil"
  // stops at 2 and gives both TABs.
  if (n == line.size()) return QString();
  return line.left(n);
}

ClipboardEdit::ClipboardEdit(QWidget* parent) : QPlainTextEdit(parent) {
  // Every change of the clipboard reaches each editor, which sets Paste from what the clipboard
  // holds.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
          &ClipboardEdit::clipboardChanged);
  // Covers selections made from the keyboard or by code as well; the signal comes when a selection
  // appears or goes away.
  connect(this, &QPlainTextEdit::copyAvailable, this, &ClipboardEdit::selectionAvailable);
}

void ClipboardEdit::setCommandTargets(EditCommandTargets targets) {
  targets_ = std::move(targets);
  // Clipboard changes before this call found no targets to tell, so Paste is brought up to date
  // here.
  clipboardChanged();
}

int ClipboardEdit::textLength() const {
  // toPlainText has one character per line break and blockCount() - 1 adds the second: "abc\ndef"
  // is 7 + 2 - 1 = 8.
  return static_cast<int>(toPlainText().size()) + document()->blockCount() - 1;
}

int ClipboardEdit::room() const {
  if (capacity_ <= 0) return std::numeric_limits<int>::max();
  // The selection is credited back because the new text replaces it: capacity 8, "abc\ndef" with
  // "def" selected gives 8 - 8 + 3 = 3. The result is negative when setProgramText has loaded more
  // than the capacity, which it does not check.
  return capacity_ - textLength() + CountedLength(textCursor().selectedText());
}

void ClipboardEdit::enableCommand(int command, bool enabled) {
  // Calling an empty std::function throws, so each target is tested on its own.
  if (targets_.menu) targets_.menu(command, enabled);
  if (targets_.toolbar) targets_.toolbar(command, enabled);
}

void ClipboardEdit::clipboardChanged() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  enableCommand(kCmEditPaste, data != nullptr && data->hasText());
}

void ClipboardEdit::selectionAvailable(bool available) {
  if (!targets_.menu) return;
  enableCommand(kCmEditCut, available);
  enableCommand(kCmEditCopy, available);
}

bool ClipboardEdit::handleEditCommand(int command) {
  switch (command) {
    case kCmEditCut:
      // The selection is gone once it is cut.
      enableCommand(kCmEditCut, false);
      enableCommand(kCmEditCopy, false);
      cut();
      return true;
    case kCmEditCopy:
      copy();
      return true;
    case kCmEditPaste:
      paste();
      return true;
    case kCmEditDelete: {
      // textCursor() returns a copy, so the changed cursor is handed back to the editor. Without a
      // selection nothing is removed.
      QTextCursor cursor = textCursor();
      cursor.removeSelectedText();
      setTextCursor(cursor);
      return true;
    }
    case kCmEditClear: {
      // Removing the text through a cursor keeps it on the undo stack; QPlainTextEdit::clear()
      // would drop the undo history too.
      QTextCursor cursor(document());
      cursor.select(QTextCursor::Document);
      cursor.removeSelectedText();
      return true;
    }
    case kCmEditUndo:
      undo();
      return true;
    default:
      return false;
  }
}

std::string ClipboardEdit::programText() const {
  QString text = toPlainText();
  text.replace(QChar('\n'), QStringLiteral("\r\n"));
  return QStringToCp437(text);
}

void ClipboardEdit::setProgramText(const std::string& text) {
  QString plain = Cp437ToQString(text);
  // CR LF becomes the single newline that programText expands again. A CR standing alone is
  // dropped as well, which joins the text on either side of it.
  plain.remove(QChar('\r'));
  setPlainText(plain);
}

void ClipboardEdit::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(*event) && !isReadOnly() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // Shift+Enter too makes a real new line, never a soft break inside the line.
    if (room() < 2) {
      Beep();
      event->accept();
      return;
    }
    QTextCursor cursor = textCursor();
    // Groups the removal, the new line and its indentation into one undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Read after the selection is gone and before the block is inserted, when cursor.block() is
    // still the line above. Only the part left of the caret counts: with the caret between two
    // leading TABs, the new line gets one.
    const QString above = cursor.block().text().left(cursor.positionInBlock());
    cursor.insertBlock();
    QString indentation = IndentationOf(above);
    // Measured again now that the break has taken its two characters; the check above keeps this
    // from going below 0. With capacity 8, "\t\tabc" grows from 5 to 7 and only one of the two
    // TABs fits.
    const int left = room();
    if (indentation.size() > left) indentation.truncate(left);
    cursor.insertText(indentation);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
    return;
  }
  const QString typed = event->text();
  // Backspace (0x08) and Delete (0x7F) carry control characters and so pass on to the base class,
  // which lets a full field still be shortened.
  const bool printable = !typed.isEmpty() && typed.at(0).unicode() >= 0x20 &&
                         typed.at(0).unicode() != 0x7F &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (printable && !isReadOnly() && CountedLength(typed) > room()) {
    Beep();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void ClipboardEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The base class goes first because it settles the selection: a plain click may just have
  // cleared it.
  QPlainTextEdit::mouseReleaseEvent(event);
  if (!targets_.menu) return;
  const bool selected = textCursor().hasSelection();
  enableCommand(kCmEditCut, selected);
  enableCommand(kCmEditCopy, selected);
}

void ClipboardEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  if (focus_caret_ == FocusCaret::kStartOfText) {
    QTextCursor cursor = textCursor();
    // Moving without KeepAnchor also drops the selection.
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
  }
}

// Qt sends dropped text through here as well as paste(), so the capacity holds for both.
void ClipboardEdit::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText() || isReadOnly()) return;
  QString text = source->text();
  // CountedLength already counts each newline as two, so a CR left in would be counted a third
  // time.
  text.remove(QChar('\r'));
  const int left = room();
  if (CountedLength(text) > left) {
    // Keep what fits, never half of a line break.
    int length = 0;
    qsizetype keep = 0;
    for (; keep < text.size(); ++keep) {
      // With room for 8, "12345\n789" counts 5, then 7 with the break, then 8 with the "7"; the
      // next character would make 9, so "12345\n7" is kept.
      const int step = text[keep] == QChar('\n') ? 2 : 1;
      if (length + step > left) break;
      length += step;
    }
    text.truncate(keep);
    Beep();
  }
  QTextCursor cursor = textCursor();
  // Replaces the selection, whose length room() has already credited.
  cursor.insertText(text);
  setTextCursor(cursor);
  ensureCursorVisible();
}

}  // namespace diduv
