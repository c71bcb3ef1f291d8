// The keys of the edit commands (see edit_commands.h).
#include "controls/edit_commands.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>
#include <vector>

namespace diduv {

// Searches kEditCommandKeys from the front, so the first entry with this id wins; an unknown id
// gives an empty string, not null.
const char* EditCommandKeyOf(int command) {
  for (const EditCommandKey& key : kEditCommandKeys) {
    if (key.command == command) return key.key;
  }
  return "";
}

// The key texts are parsed once, on the first call.
bool IsEditCommandKey(const QKeyEvent& event) {
  static const std::vector<QKeySequence> keys = [] {
    std::vector<QKeySequence> parsed;
    for (const EditCommandKey& key : kEditCommandKeys) {
      parsed.push_back(QKeySequence::fromString(QString::fromLatin1(key.key)));
    }
    return parsed;
  }();
  // QKeySequence compares modifiers exactly, so the keypad flag must go for a numeric-pad key to
  // match.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(event.key())));
  return std::find(keys.begin(), keys.end(), pressed) != keys.end();
}

}  // namespace diduv
