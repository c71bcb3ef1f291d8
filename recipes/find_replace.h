// The recipe editor's search: the small Find and Replace dialogs ("Search for:", "Case
// Sensitive"; "Replace with:", "All Occurrences", "Prompt On Replace") and the search itself on a
// plain-text editor. The last search is kept so that Find Next can repeat it.
#pragma once

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace diduv {

struct SearchRequest {
  QString find;
  QString replace;
  bool case_sensitive = false;
  bool replacing = false;  // a Replace rather than a Find
  bool all = false;        // All Occurrences
  bool prompt = true;      // Prompt On Replace
};

// Shows the Find dialog (replacing false) or the Replace dialog, filled with *request; true, with
// *request holding the answers, when the user pressed OK with something to search for.
bool AskSearch(QWidget* parent, bool replacing, SearchRequest* request);

// Carries out request in editor from its caret: a Find selects the next occurrence; a Replace
// replaces the next occurrence, or with all every occurrence after the caret, asking before each
// when prompt is set (Yes replaces, No skips, Cancel stops). Tells the user through MsgBox when the
// text is not found. Returns how many occurrences were found (a Find: 0 or 1).
int RunSearch(QPlainTextEdit& editor, const SearchRequest& request);

// The message when the text is not found.
QString NotFoundText(const QString& find);

}  // namespace diduv
