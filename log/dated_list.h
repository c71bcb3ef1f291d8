// The list the log's selection dialogs share: lines of a date, a TAB and a recipe name under the
// heading "Date                         Recipe Name", the name's column starting where the
// heading's "Recipe Name" does.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QBoxLayout;
class QDialog;
class QTreeWidget;

namespace diduv {

// Adds the heading and the list (named "list", spoken as name) to layout; the list holds lines in
// order, the first one selected. A line's position in the list is its position in lines.
QTreeWidget* AddDatedList(QDialog& dialog, QBoxLayout* layout,
                          const std::vector<std::string>& lines, const QString& name);

// The position of the selected line, or -1 when none is selected.
int SelectedLine(const QTreeWidget& list);

}  // namespace diduv
