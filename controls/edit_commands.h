// The command ids of the standard edit commands and their keys. The Edit menu, its keys and the
// toolbar send them; the edit field that has the focus carries them out, and ClipboardEdit keeps
// Cut, Copy and Paste enabled or grayed as its selection and the clipboard allow.
#pragma once

class QKeyEvent;

namespace diduv {

inline constexpr int kCmEditCut = 24320;
inline constexpr int kCmEditCopy = 24321;
inline constexpr int kCmEditPaste = 24322;
inline constexpr int kCmEditDelete = 24323;
inline constexpr int kCmEditClear = 24324;
inline constexpr int kCmEditUndo = 24325;

// The keys of the edit commands in the accelerator table, in QKeySequence's portable form.
struct EditCommandKey {
  int command;
  const char* key;
};
inline constexpr EditCommandKey kEditCommandKeys[] = {
    {kCmEditUndo, "Alt+Backspace"}, {kCmEditCut, "Shift+Del"},  {kCmEditCopy, "Ctrl+Ins"},
    {kCmEditPaste, "Shift+Ins"},    {kCmEditClear, "Ctrl+Del"},
};

// The key of command in kEditCommandKeys, "" for an edit command without one.
const char* EditCommandKeyOf(int command);

// Whether event is the key of an edit command. The edit fields leave such a key to the frame's
// command while that command is enabled (Ctrl+Del is Clear All there, not "delete a word"), and
// carry it out themselves only when no enabled command takes it.
bool IsEditCommandKey(const QKeyEvent& event);

}  // namespace diduv
