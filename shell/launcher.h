// Starting other programs: the calculator (CALC.EXE), the calendar (CALENDAR.EXE) and the
// external editor of large recipe texts (by default WRITE.EXE). A program is always started with
// an argument list, never through a shell, so a file or editor name with blanks, quotes or ";"
// reaches the program as one argument. The Launcher is a seam: the program uses ProcessLauncher,
// tests record what would be started.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

namespace diduv {

inline constexpr char kCalculatorProgram[] = "CALC.EXE";
inline constexpr char kCalendarProgram[] = "CALENDAR.EXE";
inline constexpr char kDefaultEditor[] = "WRITE.EXE";

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts program with arguments and does not wait for it. False when it could not be started;
  // the callers report nothing for the calculator and the calendar.
  virtual bool Start(const QString& program, const QStringList& arguments) = 0;
};

// Starts the external editor on file: the ExternalEditor setting as the program, the file as its
// one argument.
bool StartEditor(Launcher& launcher, const std::string& editor, const QString& file);

// The real launcher. The program names the settings and commands use are mapped to this desktop's:
// CALC.EXE to the first calculator found on PATH, CALENDAR.EXE to a calendar program found on
// PATH or else a calendar window of our own, WRITE.EXE to the desktop's default application for
// the file. Any other name is started as given.
class ProcessLauncher : public Launcher {
 public:
  // parent: the window that owns a calendar window of our own (the main window).
  explicit ProcessLauncher(QWidget* parent) : parent_(parent) {}
  bool Start(const QString& program, const QStringList& arguments) override;

  // The program on PATH that stands for CALC.EXE or CALENDAR.EXE, or "" when none is installed.
  static QString FindDesktopProgram(const QString& program);
  // The programs looked for on PATH for CALC.EXE or CALENDAR.EXE, in the order tried.
  static const QStringList& DesktopCandidates(const QString& program);

 private:
  void showCalendarWindow();

  QPointer<QWidget> parent_;
  QPointer<QWidget> calendar_;
};

}  // namespace diduv
