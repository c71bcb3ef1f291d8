// OWLToolbar: the strip of bitmap buttons along the top, left or right edge of the main window's
// client area. Its buttons come from a "ToolBarData" resource (toolbar_data.h) and their 20 x 20
// bitmaps from the bitmap resources named by number; each button stands for a menu command and
// posts that command to the main window when it is clicked; hovering shows the command's menu
// text as its tooltip. Buttons are grayed together with their menu items (EnableTool); a grayed
// button shows its bitmap faded through the 8 x 8 "GrayingBitmap" checkerboard and sends nothing.
//
// The window has a one-pixel black border; tool rectangles are in client coordinates, which
// start inside the border. Painting: the light gray face
// outlined in black, a white and a dark gray line for a raised button, a dark gray line and the
// bitmap one pixel further down and right for a pressed one. Lines are drawn without their end
// point. On a screen of more than one device pixel to the point each bitmap is drawn from its
// 40 x 40 copy (NNN@2x.bmp), so the pictures stay sharp at twice the scale and are smoothed, not
// blocked, at one and a half.
//
// A screen reader finds the strip as a tool bar whose children are its buttons, each a push
// button named by its command (the tooltip's text), grayed with it, with a press action that
// sends the command as a click does.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "app/toolbar_data.h"

namespace diduv {

class OWLToolbar : public QWidget {
  Q_OBJECT

 public:
  // Loads the tools from the resource named resource_name (matched without regard to case) and
  // lays them out for position. When the resource cannot be found or read the toolbar has no
  // tools and ok() is false; nothing is reported.
  OWLToolbar(QWidget* parent, const QString& resource_name, ToolbarPlacement position);

  bool ok() const { return ok_; }

  ToolbarPlacement GetPosition() const { return position_; }
  // Re-lays the tools for position and resizes the toolbar to the new size, without moving it;
  // the frame is laid out afterwards by the caller.
  void SetPosition(ToolbarPlacement position);

  // Enables or grays the first tool that sends command; repaints it when its state changes. A
  // command without a button changes nothing.
  void EnableTool(int command, bool enabled);

  // For the frame and for tests.
  int toolCount() const { return static_cast<int>(tools_.size()); }
  EdgeRect toolRect(int index) const { return tools_[index].rect; }
  bool toolIsSeparator(int index) const { return tools_[index].entry.separator(); }
  int toolCommand(int index) const { return tools_[index].entry.command; }
  // The index of the first button that sends command, or -1.
  int toolOf(int command) const;
  // The button at a point in widget coordinates, or -1 (a separator or between buttons).
  int toolAt(const QPoint& widget_point) const;
  // Where the tooltips come from: the text of a command (the frame gives its menu text without
  // the key).
  void setCommandText(std::function<QString(int command)> text_of) {
    command_text_ = std::move(text_of);
  }
  // The tooltip of tool index: its command's text; "" for a separator.
  QString toolTip(int index) const;
  // Presses button index as a click does (a screen reader's press action): its command is posted
  // when it is enabled.
  void pressTool(int index);
  bool toolEnabled(int command) const;
  bool toolDown(int command) const;
  // Where a point in client coordinates is, in widget coordinates (inside the border).
  static QPoint widgetPoint(int client_x, int client_y) { return {client_x + 1, client_y + 1}; }

  // The colours and the graying pattern, shared by every toolbar.
  static QColor faceColor() { return QColor(192, 192, 192); }
  static QColor shadowColor() { return QColor(128, 128, 128); }
  // The bitmap of a disabled button as it is drawn at (x, y) of the client area:
  // (source OR pattern) AND face, so the face shows through on the white cells. The pattern's
  // cells are pixels of the client area, so a bitmap of twice the density takes each cell for
  // two by two of its pixels.
  static QImage fadedBitmap(const QImage& bitmap, int x, int y);

 signals:
  // A click on an enabled button; the main window connects it queued, so the command is posted.
  void commandPosted(int command);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Tool {
    ToolEntry entry;
    QImage bitmap;     // null for a separator
    QImage bitmap_2x;  // the copy at twice the density (device pixel ratio 2), or null
    int bitmap_width = 0;
    int bitmap_height = 0;
    EdgeRect rect;
    bool enabled = true;
    bool down = false;
  };

  void loadTools(const QString& resource_name);
  std::vector<ToolSize> toolSizes() const;
  void applyLayout(const ToolbarLayout& layout);
  void paintTool(QPainter& painter, const Tool& tool) const;
  void repaintTool(const Tool& tool);
  void setDown(Tool& tool, bool down);
  static QPoint clientPoint(const QPoint& widget_point) { return widget_point - QPoint(1, 1); }

  ToolbarPlacement position_;
  std::vector<Tool> tools_;
  int layout_width_ = kToolbarStartSize;
  int layout_height_ = kToolbarStartSize;
  int pressed_ = -1;
  bool ok_ = false;
  std::function<QString(int command)> command_text_;
};

}  // namespace diduv
