// The help viewer and the help file DIDUV.HLP. The program carries the help file built in; a
// DIDUV.HLP beside the program is read instead. It holds HTML: an index and one topic for each
// help context 1 to 15, each topic starting at the anchor "topic-<context>". The shell asks for
// help through the HelpService seam: at a context (Help on Topic, the Help buttons of dialogs),
// at the index, the viewer's help on itself, and to close the help file when the main window
// goes. HelpViewer is the real service, a window of its own.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QTextBrowser;

namespace diduv {

inline constexpr char kHelpFileName[] = "DIDUV.HLP";

class HelpService {
 public:
  virtual ~HelpService() = default;
  virtual void ShowContext(int32_t context) = 0;
  virtual void ShowIndex() = 0;
  virtual void ShowHelpOnHelp() = 0;
  virtual void CloseHelp() = 0;
};

// The copy of DIDUV.HLP compiled into the program.
inline constexpr char kBuiltInHelpFile[] = ":/help/DIDUV.HLP";

// The help file beside the program (found whatever its letter case), else in the program's
// data locations, else the built-in copy; "" when there is none.
QString FindHelpFile();
QString FindHelpFile(const QString& program_directory);

class HelpViewer : public QWidget, public HelpService {
 public:
  explicit HelpViewer(QWidget* parent = nullptr);

  void ShowContext(int32_t context) override;
  void ShowIndex() override;
  void ShowHelpOnHelp() override;
  void CloseHelp() override;

  // What is shown, for tests: the anchor of the topic ("" for the index or help on help).
  QString currentAnchor() const { return anchor_; }
  QTextBrowser* browser() const { return browser_; }

 private:
  void showAnchor(const QString& anchor);
  void present();

  QTextBrowser* browser_;
  QString anchor_;
};

}  // namespace diduv
