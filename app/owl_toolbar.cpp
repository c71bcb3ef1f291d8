// OWLToolbar (see owl_toolbar.h).
#include "app/owl_toolbar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>
#include <map>
#include <string>

#include "app/frame_layout.h"

namespace diduv {

namespace {

// Stands in for both sides of a button's picture when its bitmap cannot be loaded, so the button
// keeps its place in the layout.
constexpr int kDefaultBitmapSize = 20;

// The resource file of a toolbar resource name, found without regard to case.
QString FindToolbarResource(const QString& name) {
  // Resource paths are matched with case, so opening the name directly would miss "Toolbar_1.tbd"
  // when asked for "toolbar_1". The directory is listed instead and each file compared by its name
  // without the last extension; the first match wins.
  const QDir dir(QStringLiteral(":/toolbar"));
  for (const QString& entry : dir.entryList(QDir::Files)) {
    if (QFileInfo(entry).completeBaseName().compare(name, Qt::CaseInsensitive) == 0) {
      return dir.filePath(entry);
    }
  }
  // An empty path tells loadTools to stop, which leaves the toolbar without tools.
  return QString();
}

// The 8 x 8 checkerboard of dark gray and white that grays disabled buttons.
const QImage& GrayingPattern() {
  // Built on first use and shared afterwards, so the resource is read only once.
  static const QImage pattern = [] {
    QImage image(QStringLiteral(":/bitmaps/GrayingBitmap.bmp"));
    // fadedBitmap reads cells 0 to 7 in both directions, so a smaller image would be read out of
    // bounds; the pattern is then computed. Of a larger image only the top left 8 x 8 cells are
    // used.
    if (image.isNull() || image.width() < 8 || image.height() < 8) {
      image = QImage(8, 8, QImage::Format_RGB32);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          // Cells whose coordinates add up to an even number are gray: (0, 0) is gray, (1, 0) and
          // (0, 1) are white.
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
  // Points into the initializer list, which lives until the call returns. It is null for the first
  // point, which only starts a segment.
  const QPoint* previous = nullptr;
  for (const QPoint& p : points) {
    if (previous != nullptr) {
      // The signs of the differences give a step of one pixel: from (35, 25) to (35, 3) the step
      // is (0, -1), and the pixels drawn are y = 25 down to 4.
      const int dx = (p.x() > previous->x()) - (p.x() < previous->x());
      const int dy = (p.y() > previous->y()) - (p.y() < previous->y());
      QPoint at = *previous;
      // The loop ends only by meeting p exactly. That holds for horizontal and vertical segments;
      // a slanted one could step past p and never stop. Two equal points draw nothing.
      while (at != p) {
        painter.drawPoint(at);
        at += QPoint(dx, dy);
      }
    }
    previous = &p;
  }
}

// A button of the toolbar as a screen reader sees it: a push button named by its command, grayed
// with it, pressed by its press action. It is no object of its own; the toolbar's interface makes
// and keeps one for each button.
class ToolButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ToolButtonAccessible(OWLToolbar* bar, int tool) : bar_(bar), tool_(tool) {}

  // The QPointer turns null when the toolbar is destroyed, so an interface still held by a screen
  // reader answers as invalid instead of reaching a deleted widget. tool_ is an index among all
  // the tools, separators included, not the child index.
  bool isValid() const override { return bar_ != nullptr && tool_ < bar_->toolCount(); }
  // With no QObject behind it, Qt cannot find or drop this interface through an object;
  // ToolbarAccessible registers and deletes it by id.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return bar_ == nullptr ? nullptr : bar_->window()->windowHandle();
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return bar_ == nullptr ? nullptr : QAccessible::queryAccessibleInterface(bar_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    // The name comes from the same text as the tooltip, so it is empty until setCommandText has
    // been called.
    if (bar_ == nullptr || t != QAccessible::Name) return QString();
    return bar_->toolTip(tool_);
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (bar_ == nullptr) return QRect();
    const EdgeRect& r = bar_->toolRect(tool_);
    const QPoint origin = bar_->mapToGlobal(OWLToolbar::widgetPoint(r.left, r.top));
    // The outline is painted on the right and bottom edges too, hence the added one: a button from
    // 34 to 58 covers 25 pixels.
    return QRect(origin, QSize(r.width() + 1, r.height() + 1));
  }
  QAccessible::Role role() const override { return QAccessible::PushButton; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (bar_ == nullptr) {
      state.invalid = true;
      return state;
    }
    // State is looked up by command, not by index, so if two buttons sent the same command both
    // would report the state of the first.
    const int command = bar_->toolCommand(tool_);
    state.disabled = !bar_->toolEnabled(command);
    state.pressed = bar_->toolDown(command);
    state.invisible = !bar_->isVisible();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast must come before the conversion to void*: the action interface is a second base
    // class, and its address within the object need not be that of the object itself.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    // pressTool checks the enabled state, so a grayed button ignores the action.
    if (bar_ != nullptr && action == pressAction()) bar_->pressTool(tool_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<OWLToolbar> bar_;
  int tool_;
};

// The toolbar as a screen reader sees it: a tool bar whose children are its buttons, in order
// (the separators are no children).
class ToolbarAccessible : public QAccessibleWidget {
 public:
  explicit ToolbarAccessible(OWLToolbar* bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}
  ~ToolbarAccessible() override {
    // The button interfaces belong to no QObject whose end would remove them, so they are deleted
    // here along with their ids.
    for (const auto& [tool, id] : children_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return static_cast<int>(buttons().size()); }
  QAccessibleInterface* child(int index) const override {
    // Child indexes count buttons only. With a separator as tool 1, child 1 is tool 2.
    const std::vector<int> tools = buttons();
    if (index < 0 || index >= static_cast<int>(tools.size())) return nullptr;
    const int tool = tools[static_cast<size_t>(index)];
    auto it = children_.find(tool);
    // Made on first request and kept under its tool index. Later calls return the same pointer,
    // which indexOfChild relies on when it compares pointers.
    if (it == children_.end()) {
      auto* made = new ToolButtonAccessible(bar(), tool);
      it = children_.emplace(tool, QAccessible::registerAccessibleInterface(made)).first;
    }
    return QAccessible::accessibleInterface(it->second);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The point arrives in screen coordinates, while toolAt expects widget coordinates.
    const int tool = bar()->toolAt(bar()->mapFromGlobal(QPoint(x, y)));
    if (tool < 0) return nullptr;
    const std::vector<int> tools = buttons();
    const auto at = std::find(tools.begin(), tools.end(), tool);
    // Turns the tool index back into a child index, its place in the list without separators.
    return at == tools.end() ? nullptr : child(static_cast<int>(at - tools.begin()));
  }
  QString text(QAccessible::Text t) const override {
    // A name set on the widget takes precedence over this default.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return QStringLiteral("Toolbar");
    }
    return QAccessibleWidget::text(t);
  }

 private:
  // The cast holds because ToolbarAccessibleFactory makes this interface only for an OWLToolbar.
  OWLToolbar* bar() const { return static_cast<OWLToolbar*>(widget()); }
  // The tool indexes of the buttons.
  std::vector<int> buttons() const {
    std::vector<int> tools;
    for (int i = 0; i < bar()->toolCount(); ++i) {
      if (!bar()->toolIsSeparator(i)) tools.push_back(i);
    }
    return tools;
  }

  // Registered ids by tool index; mutable because the const child() fills it on demand.
  mutable std::map<int, QAccessible::Id> children_;
};

// Qt asks its factories by class name. Null for other classes lets it go on to the next factory.
QAccessibleInterface* ToolbarAccessibleFactory(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(OWLToolbar::staticMetaObject.className()) && object != nullptr &&
      object->isWidgetType()) {
    return new ToolbarAccessible(static_cast<OWLToolbar*>(object));
  }
  return nullptr;
}

}  // namespace

OWLToolbar::OWLToolbar(QWidget* parent, const QString& resource_name, ToolbarPlacement position)
    : QWidget(parent), position_(position) {
  // A static local runs its initializer once per process, so the first toolbar installs the
  // factory and later ones do not add it again.
  static const bool factory_installed = [] {
    QAccessible::installFactory(&ToolbarAccessibleFactory);
    return true;
  }();
  (void)factory_installed;
  // Qt no longer clears the background before painting, so paintEvent has to cover the whole
  // widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // At (-1, -1) the left and top border lines fall just outside the parent's client area.
  setGeometry(-1, -1, kToolbarStartSize, kToolbarStartSize);
  // The order matters: the layout needs the bitmap sizes that loadTools records, and resize needs
  // the totals that applyLayout stores.
  loadTools(resource_name);
  applyLayout(LayOutTools(toolSizes(), position_));
  resize(layout_width_, layout_height_);
}

void OWLToolbar::loadTools(const QString& resource_name) {
  const QString path = FindToolbarResource(resource_name);
  // This return and the two below leave ok_ false and tools_ empty; the constructor then lays out
  // an empty list.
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
      tool.bitmap_2x = QImage(QStringLiteral(":/bitmaps/%1@2x.bmp").arg(entry.bitmap));
      // The dense copy is accepted only at exactly twice the size, 40 x 40 for a 20 x 20 bitmap;
      // otherwise it is dropped and the plain bitmap serves on dense screens too.
      if (!tool.bitmap_2x.isNull() && !tool.bitmap.isNull() &&
          tool.bitmap_2x.size() == tool.bitmap.size() * 2) {
        tool.bitmap_2x = tool.bitmap_2x.convertToFormat(QImage::Format_RGB32);
        // fadedBitmap reads this ratio to know how many pixels share one pattern cell.
        tool.bitmap_2x.setDevicePixelRatio(2);
      } else {
        tool.bitmap_2x = QImage();
      }
      // A missing bitmap gives a button of the usual size with no picture.
      tool.bitmap_width = tool.bitmap.isNull() ? kDefaultBitmapSize : tool.bitmap.width();
      tool.bitmap_height = tool.bitmap.isNull() ? kDefaultBitmapSize : tool.bitmap.height();
    }
    tools_.push_back(std::move(tool));
  }
  // Reached only after the entries decoded; a missing bitmap does not make the toolbar fail.
  ok_ = true;
}

// A separator carries its extent in the command field: the entry {0, 8} becomes an 8 x 8 gap. In a
// row, a button from 2 to 26 followed by it puts the next button at 34.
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

// The layout must hold one rectangle for each tool in the order of tools_, as LayOutTools is given
// the sizes in that order; the index is not checked.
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

// Separators are skipped because their command is a width: asking for command 8 would otherwise
// find a gap.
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
  // Leaving when nothing changes spares a repaint and a needless announcement.
  if (i < 0 || tools_[i].enabled == enabled) return;
  // Graying a button while it is held leaves its down flag alone. The next mouse move or the
  // release raises it, and the release sends nothing.
  tools_[i].enabled = enabled;
  repaintTool(tools_[i]);
  if (QAccessible::isActive()) {
    // The screen reader hears that the button was grayed or enabled; buttons are the toolbar's
    // children in order, the separators left out.
    int child = 0;
    // Counts the buttons before tool i: with a separator as tool 1, tool 3 is child 2.
    for (int j = 0; j < i; ++j) child += tools_[j].entry.separator() ? 0 : 1;
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface* button = bar != nullptr ? bar->child(child) : nullptr) {
      // This names the flag that changed, not its new value; the new value is read from the
      // button's state().
      QAccessible::State changed;
      changed.disabled = true;
      QAccessibleStateChangeEvent event(button, changed);
      QAccessible::updateAccessibility(&event);
    }
  }
}

// Posts the command at once, without drawing the button down or touching pressed_.
void OWLToolbar::pressTool(int index) {
  if (index < 0 || index >= toolCount() || tools_[index].entry.separator()) return;
  if (tools_[index].enabled) emit commandPosted(tools_[index].entry.command);
}

// update() only schedules the painting. The extra pixel takes in the right and bottom outline.
void OWLToolbar::repaintTool(const Tool& tool) {
  const QPoint origin = widgetPoint(tool.rect.left, tool.rect.top);
  update(origin.x(), origin.y(), tool.rect.width() + 1, tool.rect.height() + 1);
}

void OWLToolbar::setDown(Tool& tool, bool down) {
  // Mouse moves that stay inside or outside the button end here, without a repaint.
  if (tool.down == down) return;
  tool.down = down;
  repaintTool(tool);
}

// With a face of 0xC0C0C0, a black pixel gives 0x808080 on a gray cell and 0xC0C0C0 on a white
// one, while a white pixel gives 0xC0C0C0 on both, so it melts into the face.
QImage OWLToolbar::fadedBitmap(const QImage& bitmap, int x, int y) {
  const QImage& pattern = GrayingPattern();
  const QRgb face = faceColor().rgb();
  // Bitmap pixels to each client pixel. At density 2, columns 2 and 3 of a bitmap drawn at x = 36
  // both take cell (36 + 1) & 7 = 5. The lower bound keeps the divisions below from dividing by
  // zero.
  const int density = std::max(1, static_cast<int>(bitmap.devicePixelRatio()));
  QImage faded(bitmap.size(), QImage::Format_RGB32);
  faded.setDevicePixelRatio(bitmap.devicePixelRatio());
  for (int row = 0; row < bitmap.height(); ++row) {
    for (int col = 0; col < bitmap.width(); ++col) {
      // The pattern brush is aligned to the client area's origin.
      const QRgb pat = pattern.pixel((x + col / density) & 7, (y + row / density) & 7);
      const QRgb src = bitmap.pixel(col, row);
      faded.setPixel(col, row, ((src | pat) & face) | 0xFF000000u);
    }
  }
  return faded;
}

// Expects a painter already moved to the client origin, as paintEvent leaves it.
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
    // The two lines share their corners without overlap. For a button from 34 to 58 the white top
    // line covers x = 35 to 56, and the dark line starts at 57; the dark line in turn stops before
    // the bottom left corner, which stays white.
    Polyline(painter, {QPoint(l + 1, b - 1), QPoint(l + 1, t + 1), QPoint(rr - 1, t + 1)});
    painter.setPen(shadowColor());
    Polyline(painter, {QPoint(rr - 1, t + 1), QPoint(rr - 1, b - 1), QPoint(l + 1, b - 1)});
    bitmap_x = l + 2;
    bitmap_y = t + 2;
  } else {
    painter.setPen(shadowColor());
    // Ending at rr rather than rr - 1 lets the line fill the top right corner too, since no second
    // line starts there.
    Polyline(painter, {QPoint(l + 1, b - 1), QPoint(l + 1, t + 1), QPoint(rr, t + 1)});
    // A 20-pixel bitmap moved by one still fits: for a button from 34 to 58 it covers 37 to 56,
    // inside the outline.
    bitmap_x = l + 3;
    bitmap_y = t + 3;
  }
  if (tool.bitmap.isNull()) return;
  // More than one device pixel to a point (a HiDPI screen): the copy of twice the density, drawn
  // at the device's own pixels (smoothed down where the ratio is below 2).
  const bool dense = painter.deviceTransform().m11() > 1.0 && !tool.bitmap_2x.isNull();
  const QImage& picture = dense ? tool.bitmap_2x : tool.bitmap;
  // The target is sized in points from the plain bitmap, so a 40 x 40 copy lands on the same 20 x
  // 20 area.
  const QRectF place(bitmap_x, bitmap_y, tool.bitmap_width, tool.bitmap_height);
  // Keeps the smoothing hint from carrying over to the next tool.
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, dense);
  // The position is passed along so that the checkerboard lines up with the client area, whether
  // the bitmap is shifted or not.
  painter.drawImage(place, tool.enabled ? picture : fadedBitmap(picture, bitmap_x, bitmap_y));
  painter.restore();
}

void OWLToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The window: a black border around the light gray client area.
  painter.fillRect(rect(), faceColor());
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  // An outline drawn with a one-pixel pen reaches one pixel beyond the given size, hence the minus
  // one.
  painter.drawRect(0, 0, width() - 1, height() - 1);
  // Clip first, then translate: the clip is given in widget coordinates, and from the translation
  // on everything is in client coordinates. The clip keeps the tools and the white line off the
  // border.
  painter.setClipRect(1, 1, width() - 2, height() - 2);
  painter.translate(1, 1);
  painter.setPen(Qt::white);
  painter.drawLine(0, 0, width() + 1, 0);
  for (const Tool& tool : tools_) paintTool(painter, tool);
}

// Tools are tried in order and the first whose rectangle contains the point wins.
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
  // Accepts the -1 of toolAt, so callers can pass its result straight in.
  if (index < 0 || index >= toolCount() || tools_[index].entry.separator()) return QString();
  // Calling an empty std::function throws, so a toolbar without a text source answers with no
  // text.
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
      // index is valid here, since toolTip gives text only for a real button.
      const EdgeRect& r = tools_[index].rect;
      const QPoint origin = widgetPoint(r.left, r.top);
      // The rectangle makes Qt hide the tip once the pointer leaves this button, so a neighbour
      // does not keep the old text.
      QToolTip::showText(help->globalPos(), text, this,
                         QRect(origin.x(), origin.y(), r.width() + 1, r.height() + 1));
    }
    return true;
  }
  if (event->type() != kFrameLayoutEventType) return QWidget::event(event);
  auto* layout = static_cast<FrameLayoutEvent*>(event);
  // Runs even when wparam is 0, because it also takes the toolbar's strip out of the rest
  // rectangle that is left for others.
  const EdgeRect bar = PlaceToolbar(position_, layout->client(), width(), height(), layout->rest());
  if (layout->wparam() != 0) {
    const QRect wanted(bar.left, bar.top, bar.width(), bar.height());
    // The horizontal bar moves only when its right edge no longer meets the frame's.
    if (position_ != ToolbarPlacement::kHorizontal || geometry().right() != wanted.right() ||
        geometry().topLeft() != wanted.topLeft()) {
      // A new horizontal bar 13 wide at -1 has its right edge at 11; for a 640-pixel client it
      // should be at 640, so it is stretched. Side bars are set each time.
      setGeometry(wanted);
    }
  }
  return true;
}

void OWLToolbar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int index = toolAt(event->position().toPoint());
  if (index < 0) return;
  // Recorded for a grayed button as well, so moves and the release are tied to it and cannot act
  // on another button.
  pressed_ = index;
  if (tools_[index].enabled) setDown(tools_[index], true);
}

void OWLToolbar::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ < 0) return;
  Tool& tool = tools_[pressed_];
  const QPoint p = clientPoint(event->position().toPoint());
  // Only the pressed button follows the pointer: up when the pointer leaves it, down again when it
  // returns.
  setDown(tool, tool.enabled && tool.rect.Contains(p.x(), p.y()));
}

void OWLToolbar::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing another mouse button during a press leaves the press going.
  if (pressed_ < 0 || event->button() != Qt::LeftButton) return;
  Tool& tool = tools_[pressed_];
  // Cleared before the signal goes out, so a slot that runs directly finds no press in progress.
  pressed_ = -1;
  const QPoint p = clientPoint(event->position().toPoint());
  const bool inside = tool.rect.Contains(p.x(), p.y());
  // The button is raised first and the command sent last; the release point alone decides, however
  // far the pointer strayed before.
  setDown(tool, false);
  if (inside && tool.enabled) emit commandPosted(tool.entry.command);
}

}  // namespace diduv
