// Judging a batch: the tastings of a log entry in the tasting list "Recipe Tasting Notes" (open,
// add, delete), the judging dialog "Recipe Judging" with its eight rating groups, its total and
// its Print button (the judging report), and the notes dialog "Tasting Notes".
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace diduv {

class ShellServices;

// Judge Log entry: the entry's tastings are listed (an entry without any opens a new judging at
// once); OK or a double-click opens the selected one, Add a new one, Delete removes the selected
// one without a question (the list closes when it becomes empty). Nothing for id_log 0.
void JudgeLogEntry(ShellServices& shell, QWidget* parent, int32_t id_log);

// Judge(n): the judging dialog for tasting n of entry id_log (0: a new tasting, every group at 1)
// under the judging's help context. On "Ok" the tasting is stored, with the notes when the Notes
// button was used. True when it was stored.
bool RunJudging(ShellServices& shell, QWidget* parent, int32_t id_log, int32_t n);

// The notes dialog over *notes (at most 16255 characters, fixed-pitch font). On OK *notes take the
// dialog's text and the result is true; on Cancel *notes stay as they were.
bool RunTastingNotes(QWidget* parent, std::string* notes);

}  // namespace diduv
