// ClipboardEdit: the multi-line text editor of the recipe text and of the notes fields. It keeps
// the Cut, Copy and Paste commands of the main window's menu and toolbar in step with its
// selection and with the clipboard, carries out the standard edit commands, enforces its capacity
// while typing and pasting, and starts a new line with the indentation of the line above.
#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>

class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QFocusEvent;

namespace diduv {

// Enables (true) or grays (false) a command; one for the menu, one for the toolbar.
using CommandEnabler = std::function<void(int command, bool enabled)>;

// The menu and the toolbar an edit field keeps in step; either may be absent (null).
struct EditCommandTargets {
  CommandEnabler menu;
  CommandEnabler toolbar;
};

// Shows edit in the system's fixed-pitch font with a tab stop every 8 columns, the stops at the
// font's exact advance (a fraction of a point on a screen at 1.5 times the scale), so that text
// after a TAB stands in the column that 8 blanks would put it in.
void SetFixedPitch(QPlainTextEdit* edit);

// The indentation a new line takes from the line above it: its leading TABs and blanks, or ""
// when the line holds nothing else.
QString IndentationOf(const QString& line);

class ClipboardEdit : public QPlainTextEdit {
 public:
  // kStartOfText: the caret goes to the start of the text, nothing selected, whenever the field
  // receives the focus (the notes fields of the dialogs); kKeepCaret: focus leaves the caret
  // where it was (the recipe editor).
  enum class FocusCaret { kKeepCaret, kStartOfText };

  explicit ClipboardEdit(QWidget* parent = nullptr);

  // Attaches the menu and toolbar to keep in step and sets Paste from the clipboard at once.
  void setCommandTargets(EditCommandTargets targets);
  void setFocusCaret(FocusCaret focus_caret) { focus_caret_ = focus_caret; }

  // The most characters the field holds, a line break counting as two (CR LF); 0 for no limit.
  void setCapacity(int capacity) { capacity_ = capacity; }
  int capacity() const { return capacity_; }
  // The length as the capacity counts it.
  int textLength() const;

  // Carries out an edit command (Cut, Copy, Paste, Delete, Clear All, Undo:
  // controls/edit_commands.h); false for any other command.
  bool handleEditCommand(int command);

  // The text as the program's text: code page 437 bytes, lines joined by CR LF.
  std::string programText() const;
  void setProgramText(const std::string& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void clipboardChanged();
  void selectionAvailable(bool available);
  void enableCommand(int command, bool enabled);
  // How many more characters fit, given that the selection is replaced.
  int room() const;

  EditCommandTargets targets_;
  FocusCaret focus_caret_ = FocusCaret::kKeepCaret;
  int capacity_ = 0;
};

}  // namespace diduv
