// Windows that fit the screen they open on, whatever its size and scale: a window of its own (the
// main window, the help window) is given the size it asks for, or less where the screen's free
// area is smaller, and a place where all of it, with the frame the desktop draws round it, is on
// that screen.
#pragma once

#include <QSize>

class QWidget;

namespace diduv {

// Where a window opens beside another.
enum class Beside { kOver, kAside };

// Sizes window to wanted, or smaller where the free area of the screen it opens on (near's, else
// the primary screen) is smaller, and moves it inside that area: with near, centred over near's
// window (kOver) or beside it where the screen has room, over it where not (kAside); without,
// where it stands when that is inside, else centred on the screen.
void FitOnScreen(QWidget* window, QSize wanted, const QWidget* near = nullptr,
                 Beside beside = Beside::kOver);

}  // namespace diduv
