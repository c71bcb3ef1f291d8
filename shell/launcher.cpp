// Starting other programs (see launcher.h).
#include "shell/launcher.h"

#include <QCalendarWidget>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/program_text.h"

namespace diduv {

namespace {

// Turns the program names used by commands and settings into something this desktop can run. Start
// compares the name without regard to letter case and then takes one of four ways: a candidate
// found on PATH, a calendar window of its own, the desktop's handler for a file, or the name as
// given. The candidate lists are in order of preference: with only kcalc and xcalc installed,
// CALC.EXE starts kcalc.
const QStringList& Calculators() {
  static const QStringList names = {"gnome-calculator", "kcalc",        "galculator", "mate-calc",
                                    "qalculate-gtk",    "qalculate-qt", "xcalc"};
  return names;
}

const QStringList& Calendars() {
  static const QStringList names = {"gnome-calendar", "korganizer", "merkuro-calendar"};
  return names;
}

bool Is(const QString& program, const char* name) {
  return program.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool StartEditor(Launcher& launcher, const std::string& editor, const QString& file) {
  return launcher.Start(DisplayText(editor), {file});
}

// The lists are function statics, so the returned reference stays valid after the call. A name
// that is neither program gets the empty list, which makes FindDesktopProgram return "".
const QStringList& ProcessLauncher::DesktopCandidates(const QString& program) {
  static const QStringList none;
  if (Is(program, kCalculatorProgram)) return Calculators();
  if (Is(program, kCalendarProgram)) return Calendars();
  return none;
}

QString ProcessLauncher::FindDesktopProgram(const QString& program) {
  for (const QString& name : DesktopCandidates(program)) {
    const QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
  }
  return QString();
}

bool ProcessLauncher::Start(const QString& program, const QStringList& arguments) {
  if (Is(program, kCalculatorProgram) || Is(program, kCalendarProgram)) {
    const QString found = FindDesktopProgram(program);
    if (!found.isEmpty()) return QProcess::startDetached(found, arguments);
    // Showing our own window counts as a successful start. The calculator has no such fallback and
    // reports false.
    if (Is(program, kCalendarProgram)) {
      showCalendarWindow();
      return true;
    }
    return false;
  }
  if (Is(program, kDefaultEditor)) {
    // The desktop's text editor: whatever opens the file when the user double-clicks it.
    if (arguments.isEmpty()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(arguments.first()));
  }
  return QProcess::startDetached(program, arguments);
}

// WA_DeleteOnClose destroys the window when the user closes it, and the QPointer calendar_ then
// becomes null by itself, so the next call builds a new one. While it is open, further calls only
// bring it forward.
void ProcessLauncher::showCalendarWindow() {
  if (calendar_ == nullptr) {
    auto* window = new QWidget(parent_, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Calendar"));
    auto* layout = new QVBoxLayout(window);
    auto* calendar = new QCalendarWidget(window);
    calendar->setGridVisible(true);
    layout->addWidget(calendar);
    calendar_ = window;
  }
  calendar_->show();
  calendar_->raise();
  calendar_->activateWindow();
}

}  // namespace diduv
