// The one pattern the three maintenance dialogs follow: a sorted list of TAB-separated lines shown
// in columns, Add, Edit and Delete buttons, OK, and for malts and styles a Help button. What a
// line means, and what Add, Edit and Delete do to the table, each list says through a
// MaintenanceList; this file knows no table. Also the details dialogs' OK: every field checked in
// creation order, then the dialog's own check.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/reference_store.h"

class QDialog;
class QDialogButtonBox;
class QWidget;

namespace diduv {

class RequiredEdit;

struct MaintenanceList {
  QString title;
  // What a screen reader calls the list ("Hops").
  QString list_name;
  // Column headers; none for a list of names alone (the header is hidden then).
  QStringList columns;
  // Where each column after the first begins, in dialog units (the first begins at 0).
  std::vector<int> tab_stops;
  // Called by the Help button; null for a dialog without one.
  std::function<void()> help;
  // The lines at the start (texts of the tables: code page 437).
  std::vector<std::string> lines;
  // The name a line stands for, as the table is searched by it.
  std::function<std::string(const std::string& line)> name_of;
  // Add and Edit: the entry's new line, or nullopt when nothing changed (cancelled, or refused
  // with a message).
  std::function<std::optional<std::string>(QWidget* parent)> add;
  std::function<std::optional<std::string>(QWidget* parent, const std::string& name)> edit;
  // Delete, after the user said Yes: true when the entry is gone.
  std::function<bool(const std::string& name)> remove;
};

// Shows the list modally, sorted by text with its first line selected, until OK or the close
// box. A double-click on a line is Edit; Delete asks "Delete %s?" / "Delete Confirmation" first.
// Edit and Delete do nothing when no line is selected. Returns the lines as the dialog holds them
// when it closes, in list order.
std::vector<std::string> RunMaintenanceList(QWidget* parent, const MaintenanceList& list);

// Makes the button box's OK and Cancel the dialog's buttons 1 and 2: OK closes the dialog
// (Accepted) only when every validated field agrees (FieldsMayClose) and then check, when given,
// returns true. Runs the dialog through RunModal; true when it was accepted.
bool RunDetailsDialog(QDialog& dialog, QDialogButtonBox& buttons,
                      const std::function<bool()>& check = nullptr);

// The check of a name field beyond "Field is required": a name of blanks only names nothing, and
// is refused with the same message, the field getting the focus. True when a name is given.
bool NameGiven(RequiredEdit& name);

// Whether an Add or Edit was written. An entry of that name already there is told as
// "%s already exists!" with the name under exists_caption; a refused write the engine has told.
bool Written(ReferenceStatus status, const std::string& name, const char* exists_caption);

// What a list of entries of one table needs for Add, Edit and Delete: its details dialog (false
// on Cancel; *entry holds what was typed), the table operations of reference_store.h, the line
// an entry shows, the width of its names and the captions of the "already exists!" messages.
template <class Entry>
struct EntryKind {
  bool (*details)(QWidget* parent, Entry* entry);
  std::optional<Entry> (*find)(std::string_view name);
  ReferenceStatus (*add)(Entry* entry);
  ReferenceStatus (*update)(Entry* entry);
  ReferenceStatus (*remove)(std::string_view name);
  std::string (*line)(const Entry& entry);
  int name_capacity;
  const char* exists_on_add;
  const char* exists_on_edit;
};

// Sets Add, Edit and Delete of list to work on the entries of kind. Add shows the empty details
// dialog and adds the entry; Edit looks the selected name up (a name no longer in the table does
// nothing), shows its details and writes them over it; Delete deletes it.
template <class Entry>
void SetEntryActions(MaintenanceList* list, const EntryKind<Entry>& kind) {
  list->add = [kind](QWidget* parent) -> std::optional<std::string> {
    Entry entry;
    if (!kind.details(parent, &entry)) return std::nullopt;
    const std::string name = ReferenceName(entry.name, kind.name_capacity);
    if (!Written(kind.add(&entry), name, kind.exists_on_add)) return std::nullopt;
    return kind.line(entry);
  };
  list->edit = [kind](QWidget* parent, const std::string& name) -> std::optional<std::string> {
    std::optional<Entry> entry = kind.find(name);
    if (!entry || !kind.details(parent, &*entry)) return std::nullopt;
    const std::string now = ReferenceName(entry->name, kind.name_capacity);
    if (!Written(kind.update(&*entry), now, kind.exists_on_edit)) return std::nullopt;
    return kind.line(*entry);
  };
  list->remove = [kind](const std::string& name) {
    return kind.remove(name) == ReferenceStatus::kDone;
  };
}

}  // namespace diduv
