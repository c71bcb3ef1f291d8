// The frame's layout message (0x0478, WM_USER + 0x78): the main window
// sends it to each direct child of its client area with wParam 1 and the rectangle still free; a
// child that occupies an edge of the frame (the toolbar) moves itself there when wParam is not 0
// and takes its strip off the rectangle. Here it is a custom event with the same two parameters.
#pragma once

#include <QEvent>

#include "app/toolbar_data.h"

namespace diduv {

inline constexpr QEvent::Type kFrameLayoutEventType =
    static_cast<QEvent::Type>(QEvent::User + 0x78);

class FrameLayoutEvent : public QEvent {
 public:
  // rest must outlive the event; client is the frame's whole client rectangle.
  FrameLayoutEvent(int wparam, const EdgeRect& client, EdgeRect* rest)
      : QEvent(kFrameLayoutEventType), wparam_(wparam), client_(client), rest_(rest) {}

  int wparam() const { return wparam_; }
  const EdgeRect& client() const { return client_; }
  EdgeRect* rest() const { return rest_; }

 private:
  int wparam_;
  EdgeRect client_;
  EdgeRect* rest_;
};

}  // namespace diduv
