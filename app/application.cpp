// ZivuApplication (see application.h).
#include "app/application.h"

#include <QApplication>

#include "app/program_data.h"
#include "base/msgbox.h"
#include "shell/screen_fit.h"

namespace diduv {

// Takes the program from Start through Run to End, with main_window_ as the shared state: a start
// that fails leaves it null, and Run then returns at once.
ZivuApplication::ZivuApplication(MainWindowDeps deps) : deps_(deps) {}

ZivuApplication::~ZivuApplication() { End(); }

bool ZivuApplication::Start() {
  main_window_ = std::make_unique<ZivuMainWindow>(deps_);
  if (!main_window_->opened()) {
    if (!main_window_->open_message().empty()) {
      MsgBox(main_window_->open_message(), "DiduV", {MsgButtons::kOk, MsgIcon::kStop});
    }
    main_window_.reset();
    return false;
  }
  started_ = true;
  main_window_->SetClosedHook([] { QCoreApplication::exit(0); });
  main_window_->SetupWindow();
  FitOnScreen(main_window_.get(), QSize(800, 600));
  main_window_->show();
  main_window_->ShowAbout();
  return true;
}

int ZivuApplication::Run() {
  // An exit() made before exec() is lost, so a window closed during the About dialog must not
  // enter the loop.
  if (main_window_ == nullptr || !main_window_->isVisible()) return 0;
  return QApplication::exec();
}

void ZivuApplication::End() {
  // The destructor calls End again after an explicit call; a failed start writes no settings.
  if (!started_ || ended_) return;
  ended_ = true;
  main_window_.reset();
  WriteProgramSettings();
  DisposeProgramLists();
}

}  // namespace diduv
