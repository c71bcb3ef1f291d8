// The command ids of the standard edit commands. The Edit menu and the toolbar send them; the edit
// field that has the focus carries them out, and ClipboardEdit keeps Cut, Copy and Paste enabled
// or grayed as its selection and the clipboard allow.
#pragma once

namespace diduv {

inline constexpr int kCmEditCut = 24320;
inline constexpr int kCmEditCopy = 24321;
inline constexpr int kCmEditPaste = 24322;
inline constexpr int kCmEditDelete = 24323;
inline constexpr int kCmEditClear = 24324;
inline constexpr int kCmEditUndo = 24325;

}  // namespace diduv
