// What the shell's services share beyond their interface (see services.h).
#include "shell/services.h"

#include <QWidget>

namespace diduv {

void TellFigureMethodsChanged(QWidget* main) {
  if (main == nullptr) return;
  for (QWidget* widget : main->findChildren<QWidget*>()) {
    if (auto* child = dynamic_cast<ChildWindow*>(widget)) child->FigureMethodsChanged();
  }
}

}  // namespace diduv
