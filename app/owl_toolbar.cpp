// OWLToolbar (see owl_toolbar.h).
#include "app/owl_toolbar.h"

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <string>

#include "app/frame_layout.h"

namespace diduv {

namespace {

constexpr int kDefaultBitmapSize = 20;

// The resource file of a toolbar resource name, found without regard to case.
QString FindToolbarResource(const QString& name) {
  const QDir dir(QStringLiteral(":/toolbar"));
  for (const QString& entry : dir.entryList(QDir::Files)) {
    if (QFileInfo(entry).completeBaseName().compare(name, Qt::CaseInsensitive) == 0) {
      return dir.filePath(entry);
    }
  }
  return QString();
}

// The 8 x 8 checkerboard of dark gray and white that grays disabled buttons.
const QImage& GrayingPattern() {
  static const QImage pattern = [] {
    QImage image(QStringLiteral(":/bitmaps/GrayingBitmap.bmp"));
    if (image.isNull() || image.width() < 8 || image.height() < 8) {
      image = QImage(8, 8, QImage::Format_RGB32);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          image.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(128, 128, 128) : qRgb(255, 255, 255));
        }
      }
    }
    return image.convertToFormat(QImage::Format_RGB32);
  }();
  return pattern;
}

// Draws a line through the points, every segment without its end
// point, so a corner belongs to the segment that starts there. Segments are horizontal or
// vertical.
void Polyline(QPainter& painter, std::initializer_list<QPoint> points) {
  const QPoint* previous = nullptr;
  for (const QPoint& p : points) {
    if (previous != nullptr) {
      const int dx = (p.x() > previous->x()) - (p.x() < previous->x());
      const int dy = (p.y() > previous->y()) - (p.y() < previous->y());
      QPoint at = *previous;
      while (at != p) {
        painter.drawPoint(at);
        at += QPoint(dx, dy);
      }
    }
    previous = &p;
  }
}

}  // namespace

OWLToolbar::OWLToolbar(QWidget* parent, const QString& resource_name, ToolbarPlacement position)
    : QWidget(parent), position_(position) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(-1, -1, kToolbarStartSize, kToolbarStartSize);
  loadTools(resource_name);
  applyLayout(LayOutTools(toolSizes(), position_));
  resize(layout_width_, layout_height_);
}

void OWLToolbar::loadTools(const QString& resource_name) {
  const QString path = FindToolbarResource(resource_name);
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  std::vector<ToolEntry> entries;
  if (!DecodeToolBarData(std::string_view(bytes.constData(), bytes.size()), &entries).ok()) return;
  for (const ToolEntry& entry : entries) {
    Tool tool;
    tool.entry = entry;
    if (!entry.separator()) {
      tool.bitmap = QImage(QStringLiteral(":/bitmaps/%1.bmp").arg(entry.bitmap));
      if (!tool.bitmap.isNull()) tool.bitmap = tool.bitmap.convertToFormat(QImage::Format_RGB32);
      // A missing bitmap gives a button of the usual size with no picture.
      tool.bitmap_width = tool.bitmap.isNull() ? kDefaultBitmapSize : tool.bitmap.width();
      tool.bitmap_height = tool.bitmap.isNull() ? kDefaultBitmapSize : tool.bitmap.height();
    }
    tools_.push_back(std::move(tool));
  }
  ok_ = true;
}

std::vector<ToolSize> OWLToolbar::toolSizes() const {
  std::vector<ToolSize> sizes;
  for (const Tool& tool : tools_) {
    if (tool.entry.separator()) {
      sizes.push_back({tool.entry.command, tool.entry.command});
    } else {
      sizes.push_back({tool.bitmap_width + kButtonMargin, tool.bitmap_height + kButtonMargin});
    }
  }
  return sizes;
}

void OWLToolbar::applyLayout(const ToolbarLayout& layout) {
  for (size_t i = 0; i < tools_.size(); ++i) tools_[i].rect = layout.tools[i];
  layout_width_ = layout.width;
  layout_height_ = layout.height;
}

void OWLToolbar::SetPosition(ToolbarPlacement position) {
  position_ = position;
  applyLayout(LayOutTools(toolSizes(), position_));
  resize(layout_width_, layout_height_);
}

int OWLToolbar::toolOf(int command) const {
  for (size_t i = 0; i < tools_.size(); ++i) {
    if (!tools_[i].entry.separator() && tools_[i].entry.command == command) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool OWLToolbar::toolEnabled(int command) const {
  const int i = toolOf(command);
  return i >= 0 && tools_[i].enabled;
}

bool OWLToolbar::toolDown(int command) const {
  const int i = toolOf(command);
  return i >= 0 && tools_[i].down;
}

void OWLToolbar::EnableTool(int command, bool enabled) {
  const int i = toolOf(command);
  if (i < 0 || tools_[i].enabled == enabled) return;
  tools_[i].enabled = enabled;
  repaintTool(tools_[i]);
}

void OWLToolbar::repaintTool(const Tool& tool) {
  const QPoint origin = widgetPoint(tool.rect.left, tool.rect.top);
  update(origin.x(), origin.y(), tool.rect.width() + 1, tool.rect.height() + 1);
}

void OWLToolbar::setDown(Tool& tool, bool down) {
  if (tool.down == down) return;
  tool.down = down;
  repaintTool(tool);
}

QImage OWLToolbar::fadedBitmap(const QImage& bitmap, int x, int y) {
  const QImage& pattern = GrayingPattern();
  const QRgb face = faceColor().rgb();
  QImage faded(bitmap.size(), QImage::Format_RGB32);
  for (int row = 0; row < bitmap.height(); ++row) {
    for (int col = 0; col < bitmap.width(); ++col) {
      // The pattern brush is aligned to the client area's origin.
      const QRgb pat = pattern.pixel((x + col) & 7, (y + row) & 7);
      const QRgb src = bitmap.pixel(col, row);
      faded.setPixel(col, row, ((src | pat) & face) | 0xFF000000u);
    }
  }
  return faded;
}

void OWLToolbar::paintTool(QPainter& painter, const Tool& tool) const {
  if (tool.entry.separator()) return;
  const EdgeRect& r = tool.rect;
  const int l = r.left;
  const int t = r.top;
  const int rr = r.right;
  const int b = r.bottom;
  painter.setPen(Qt::black);
  painter.setBrush(faceColor());
  painter.drawRect(l, t, rr - l, b - t);  // fills and outlines l..r, t..b inclusive
  painter.setBrush(Qt::NoBrush);
  int bitmap_x;
  int bitmap_y;
  if (!tool.down) {
    painter.setPen(Qt::white);
    Polyline(painter, {QPoint(l + 1, b - 1), QPoint(l + 1, t + 1), QPoint(rr - 1, t + 1)});
    painter.setPen(shadowColor());
    Polyline(painter, {QPoint(rr - 1, t + 1), QPoint(rr - 1, b - 1), QPoint(l + 1, b - 1)});
    bitmap_x = l + 2;
    bitmap_y = t + 2;
  } else {
    painter.setPen(shadowColor());
    Polyline(painter, {QPoint(l + 1, b - 1), QPoint(l + 1, t + 1), QPoint(rr, t + 1)});
    bitmap_x = l + 3;
    bitmap_y = t + 3;
  }
  if (tool.bitmap.isNull()) return;
  if (tool.enabled) {
    painter.drawImage(bitmap_x, bitmap_y, tool.bitmap);
  } else {
    painter.drawImage(bitmap_x, bitmap_y, fadedBitmap(tool.bitmap, bitmap_x, bitmap_y));
  }
}

void OWLToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The window: a black border around the light gray client area.
  painter.fillRect(rect(), faceColor());
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, width() - 1, height() - 1);
  painter.setClipRect(1, 1, width() - 2, height() - 2);
  painter.translate(1, 1);
  painter.setPen(Qt::white);
  painter.drawLine(0, 0, width() + 1, 0);
  for (const Tool& tool : tools_) paintTool(painter, tool);
}

int OWLToolbar::toolAt(const QPoint& widget_point) const {
  const QPoint p = clientPoint(widget_point);
  for (size_t i = 0; i < tools_.size(); ++i) {
    if (!tools_[i].entry.separator() && tools_[i].rect.Contains(p.x(), p.y())) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

QString OWLToolbar::toolTip(int index) const {
  if (index < 0 || index >= toolCount() || tools_[index].entry.separator()) return QString();
  return command_text_ ? command_text_(tools_[index].entry.command) : QString();
}

bool OWLToolbar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // The button under the pointer names its command: the menu text without its key.
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = toolAt(help->pos());
    const QString text = toolTip(index);
    if (text.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      const EdgeRect& r = tools_[index].rect;
      const QPoint origin = widgetPoint(r.left, r.top);
      QToolTip::showText(help->globalPos(), text, this,
                         QRect(origin.x(), origin.y(), r.width() + 1, r.height() + 1));
    }
    return true;
  }
  if (event->type() != kFrameLayoutEventType) return QWidget::event(event);
  auto* layout = static_cast<FrameLayoutEvent*>(event);
  const EdgeRect bar = PlaceToolbar(position_, layout->client(), width(), height(), layout->rest());
  if (layout->wparam() != 0) {
    const QRect wanted(bar.left, bar.top, bar.width(), bar.height());
    // The horizontal bar moves only when its right edge no longer meets the frame's.
    if (position_ != ToolbarPlacement::kHorizontal || geometry().right() != wanted.right() ||
        geometry().topLeft() != wanted.topLeft()) {
      setGeometry(wanted);
    }
  }
  return true;
}

void OWLToolbar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int index = toolAt(event->position().toPoint());
  if (index < 0) return;
  pressed_ = index;
  if (tools_[index].enabled) setDown(tools_[index], true);
}

void OWLToolbar::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ < 0) return;
  Tool& tool = tools_[pressed_];
  const QPoint p = clientPoint(event->position().toPoint());
  setDown(tool, tool.enabled && tool.rect.Contains(p.x(), p.y()));
}

void OWLToolbar::mouseReleaseEvent(QMouseEvent* event) {
  if (pressed_ < 0 || event->button() != Qt::LeftButton) return;
  Tool& tool = tools_[pressed_];
  pressed_ = -1;
  const QPoint p = clientPoint(event->position().toPoint());
  const bool inside = tool.rect.Contains(p.x(), p.y());
  setDown(tool, false);
  if (inside && tool.enabled) emit commandPosted(tool.entry.command);
}

}  // namespace diduv
