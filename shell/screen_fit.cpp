// Windows that fit the screen (see screen_fit.h).
#include "shell/screen_fit.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace diduv {

namespace {

// The desktop's frame round a window not shown yet, whose frame is not known: borders and a title
// bar.
constexpr int kFrameSide = 8;
constexpr int kFrameTop = 40;

}  // namespace

void FitOnScreen(QWidget* window, QSize wanted, const QWidget* near, Beside beside) {
  const QScreen* screen = near != nullptr ? near->screen() : nullptr;
  if (screen == nullptr) screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    window->resize(wanted);
    return;
  }
  // The frame as the desktop draws it once the window was shown, else room for one.
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  int left = kFrameSide, top = kFrameTop, right = kFrameSide, bottom = kFrameSide;
  if (window->isVisible() && frame != inner) {
    left = inner.left() - frame.left();
    top = inner.top() - frame.top();
    right = frame.right() - inner.right();
    bottom = frame.bottom() - inner.bottom();
  }
  const QRect room = screen->availableGeometry().adjusted(left, top, -right, -bottom);
  const QSize size = wanted.boundedTo(room.size()).expandedTo(window->minimumSize());
  window->resize(size);
  QRect place(window->pos(), size);
  if (near != nullptr) {
    const QRect other = near->window()->frameGeometry();
    place.moveCenter(other.center());
    if (beside == Beside::kAside) {
      if (other.right() + left + size.width() <= room.right()) {
        place.moveLeft(other.right() + 1 + left);
      } else if (other.left() - right - size.width() >= room.left()) {
        place.moveRight(other.left() - 1 - right);
      }
    }
  } else if (!room.contains(place)) {
    place.moveCenter(room.center());
  }
  place.moveLeft(std::clamp(place.left(), room.left(),
                            std::max(room.left(), room.right() - size.width() + 1)));
  place.moveTop(
      std::clamp(place.top(), room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
  window->move(place.topLeft());
}

}  // namespace diduv
