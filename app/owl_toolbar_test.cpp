// The toolbar from the program's own resource: its decoding, its geometry in the three
// placements, the mouse rules of a press, and its pixels raised, pressed and grayed.
#include "app/owl_toolbar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/frame_layout.h"
#include "app/toolbar_data.h"
#include "log/log_windows.h"
#include "recipes/recipe_windows.h"
#include "shell/command_ids.h"

namespace diduv {
namespace {

// Pairs are bitmap number and command. The 15 buttons use the same number for both; the 6
// separators have bitmap 0 and their width, 8, as command.
TEST(ToolBarDataTest, TheProgramsResourceHasItsTwentyOneEntries) {
  QFile file(":/toolbar/Toolbar_1.tbd");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  std::vector<ToolEntry> entries;
  ASSERT_TRUE(DecodeToolBarData(std::string_view(bytes.constData(), bytes.size()), &entries).ok());
  const std::vector<std::pair<int, int>> want = {
      {124, 124},     {0, 8},         {129, 129},     {102, 102},     {135, 135}, {107, 107},
      {103, 103},     {0, 8},         {24326, 24326}, {24328, 24328}, {0, 8},     {24320, 24320},
      {24321, 24321}, {24322, 24322}, {0, 8},         {117, 117},     {132, 132}, {0, 8},
      {24325, 24325}, {0, 8},         {106, 106}};
  // Stops the test on a wrong count, since the loop below indexes both lists.
  ASSERT_EQ(entries.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(entries[i].bitmap, want[i].first) << i;
    EXPECT_EQ(entries[i].command, want[i].second) << i;
  }
}

// The explicit length of 7 is needed because the data holds zero bytes, at which a plain literal
// would end. The first two bytes are the count and each entry takes four more.
TEST(ToolBarDataTest, ShortResourcesAreCorrupt) {
  std::vector<ToolEntry> entries;
  EXPECT_TRUE(DecodeToolBarData("", &entries).IsCorruption());
  EXPECT_TRUE(
      DecodeToolBarData(std::string("\x02\x00\x7c\x00\x7c\x00\x00", 7), &entries).IsCorruption());
  // A count of 2 needs 10 bytes and only 7 are there. The complete first entry must not be handed
  // out either.
  EXPECT_TRUE(entries.empty());
  // One entry needs 6 bytes; the seventh is surplus and is accepted.
  ASSERT_TRUE(DecodeToolBarData(std::string("\x01\x00\x00\x00\x08\x00\xff", 7), &entries).ok());
  EXPECT_TRUE(entries[0].separator());
}

class ToolbarTest : public ::testing::Test {
 protected:
  // The lower-case name differs from the file's "Toolbar_1.tbd", so each test here also depends on
  // the lookup ignoring case. The toolbar is made before show(), so it is shown together with its
  // parent.
  void SetUp() override {
    parent_ = std::make_unique<QWidget>();
    parent_->resize(640, 480);
    bar_ = new OWLToolbar(parent_.get(), "toolbar_1", ToolbarPlacement::kHorizontal);
    parent_->show();
  }
  // The parent owns the toolbar and deletes it; bar_ must not be used after this.
  void TearDown() override { parent_.reset(); }

  // The command must have a button, since the index from toolOf is used unchecked. dx and dy count
  // from the button's top left corner; 24 reaches the right edge of a 24-pixel button.
  QPoint Inside(int command, int dx = 5, int dy = 5) const {
    const EdgeRect r = bar_->toolRect(bar_->toolOf(command));
    return OWLToolbar::widgetPoint(r.left + dx, r.top + dy);
  }
  void Move(const QPoint& to) {
    // No button changes in a move, so the first button argument is NoButton; the second says that
    // the left one is held.
    QMouseEvent move(QEvent::MouseMove, to, bar_->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar_, &move);
  }
  // The toolbar as laid out along the top of a 640-pixel frame.
  QImage Pixels() {
    // 640 client pixels plus the border on both sides.
    bar_->resize(642, bar_->height());
    return bar_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // A pixel of the client area.
  static QRgb At(const QImage& image, int x, int y) { return image.pixel(x + 1, y + 1) & 0xFFFFFF; }

  std::unique_ptr<QWidget> parent_;
  OWLToolbar* bar_ = nullptr;
};

// Buttons are 24 apart and each separator adds 8: from 2 the first button ends at 26, and the gap
// puts the next at 34, then 58, 82 and so on.
TEST_F(ToolbarTest, HorizontalGeometry) {
  ASSERT_TRUE(bar_->ok());
  ASSERT_EQ(bar_->toolCount(), 21);
  EXPECT_EQ(bar_->height(), 32);
  std::vector<int> lefts;
  for (int i = 0; i < bar_->toolCount(); ++i) {
    if (!bar_->toolIsSeparator(i)) lefts.push_back(bar_->toolRect(i).left);
  }
  EXPECT_EQ(lefts, (std::vector<int>{2, 34, 58, 82, 106, 130, 162, 186, 218, 242, 266, 298, 322,
                                     354, 386}));
  EXPECT_EQ(bar_->toolRect(0), (EdgeRect{2, 2, 26, 26}));
  // Laid out horizontally only the height grows; the frame stretches the width.
  EXPECT_EQ(bar_->width(), 13);
}

// One toolbar goes through the three placements in turn. rest is set back to the full client
// before each event, because handling the event narrows it.
TEST_F(ToolbarTest, PlacementsAndTheFrameLayoutMessage) {
  const EdgeRect client{0, 0, 640, 480};
  EdgeRect rest = client;
  FrameLayoutEvent layout(1, client, &rest);
  QApplication::sendEvent(bar_, &layout);
  // The bar begins at -1 and is 642 wide, so its left, top and right border lines lie outside the
  // client.
  EXPECT_EQ(bar_->geometry(), QRect(-1, -1, 642, 32));
  // Rows -1 to 30 belong to the bar, which leaves the rest to start at 31.
  EXPECT_EQ(rest, (EdgeRect{0, 31, 640, 480}));

  bar_->SetPosition(ToolbarPlacement::kLeft);
  EXPECT_EQ(bar_->width(), 32);
  // Tool 2 comes below a 24-pixel button and an 8-pixel gap: 2 + 24 + 8 = 34.
  EXPECT_EQ(bar_->toolRect(2), (EdgeRect{2, 34, 26, 58}));
  rest = client;
  FrameLayoutEvent left(1, client, &rest);
  QApplication::sendEvent(bar_, &left);
  // The height of 481 runs from -1 to 479, so here the bottom border stays inside the client.
  EXPECT_EQ(bar_->geometry(), QRect(-1, -1, 32, 481));
  EXPECT_EQ(rest, (EdgeRect{31, 0, 640, 480}));

  bar_->SetPosition(ToolbarPlacement::kRight);
  rest = client;
  FrameLayoutEvent right(1, client, &rest);
  QApplication::sendEvent(bar_, &right);
  // 609 is 640 - 31: the bar covers columns 609 to 640, and its right border falls just past the
  // client.
  EXPECT_EQ(bar_->geometry(), QRect(609, -1, 32, 481));
  EXPECT_EQ(rest, (EdgeRect{0, 0, 609, 480}));

  // wParam 0 narrows the rectangle but moves nothing.
  bar_->move(0, 0);
  rest = client;
  FrameLayoutEvent no_move(0, client, &rest);
  QApplication::sendEvent(bar_, &no_move);
  EXPECT_EQ(bar_->pos(), QPoint(0, 0));
  EXPECT_EQ(rest, (EdgeRect{0, 0, 609, 480}));
}

// The cases run in order on one toolbar, with kCmSave grayed throughout. Each must end with its
// button released, or the press would carry over into the next.
TEST_F(ToolbarTest, MouseRules) {
  QSignalSpy posted(bar_, &OWLToolbar::commandPosted);
  struct Case {
    const char* name;
    std::function<void()> gesture;
    std::vector<int> sent;
  };
  bar_->EnableTool(kCmSave, false);
  // Tool 1 is the first separator, 8 pixels wide, so 3 pixels in is well inside it.
  const EdgeRect separator = bar_->toolRect(1);
  const Case cases[] = {
      {"click sends",
       [&] { QTest::mouseClick(bar_, Qt::LeftButton, Qt::NoModifier, Inside(kCmGetRecipe)); },
       {kCmGetRecipe}},
      {"on a separator nothing",
       [&] {
         QTest::mouseClick(bar_, Qt::LeftButton, Qt::NoModifier,
                           OWLToolbar::widgetPoint(separator.left + 3, 10));
       },
       {}},
      {"between the buttons and the border nothing",
       [&] { QTest::mouseClick(bar_, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1)); },
       {}},
      {"grayed sends nothing and is never drawn down",
       [&] {
         QTest::mousePress(bar_, Qt::LeftButton, Qt::NoModifier, Inside(kCmSave));
         // Checked while the mouse button is still held; after the release it would be up in any
         // case.
         EXPECT_FALSE(bar_->toolDown(kCmSave));
         QTest::mouseRelease(bar_, Qt::LeftButton, Qt::NoModifier, Inside(kCmSave));
       },
       {}},
      {"dragged off and released outside sends nothing",
       [&] {
         QTest::mousePress(bar_, Qt::LeftButton, Qt::NoModifier, Inside(kCmFind));
         EXPECT_TRUE(bar_->toolDown(kCmFind));
         // The pointer is now over another button, which must not go down in place of the first.
         Move(Inside(kCmFindNext));
         EXPECT_FALSE(bar_->toolDown(kCmFind));
         EXPECT_FALSE(bar_->toolDown(kCmFindNext));  // only the pressed tool tracks
         QTest::mouseRelease(bar_, Qt::LeftButton, Qt::NoModifier, Inside(kCmFindNext));
       },
       {}},
      {"dragged back before the release sends",
       [&] {
         QTest::mousePress(bar_, Qt::LeftButton, Qt::NoModifier, Inside(kCmFind));
         // A point far below the 32-pixel bar, so the press is off its button before it comes
         // back.
         Move(QPoint(300, 200));
         Move(Inside(kCmFind, 20, 20));
         EXPECT_TRUE(bar_->toolDown(kCmFind));
         QTest::mouseRelease(bar_, Qt::LeftButton, Qt::NoModifier, Inside(kCmFind, 20, 20));
         EXPECT_FALSE(bar_->toolDown(kCmFind));
       },
       {kCmFind}},
      {"the right edge belongs to the next button",
       [&] {
         // An offset of 24 from 34 is 58, the right edge of one button and the left edge of the
         // next, which gets the click.
         QTest::mouseClick(bar_, Qt::LeftButton, Qt::NoModifier, Inside(kCmGetRecipe, 24, 5));
       },
       {kCmFormulateRecipe}},
  };
  for (const Case& c : cases) {
    // Names the case in the message when a check fails.
    SCOPED_TRACE(c.name);
    // The spy gathers signals from the whole test, so it is emptied to count only this gesture.
    posted.clear();
    c.gesture();
    std::vector<int> sent;
    for (const QList<QVariant>& args : posted) sent.push_back(args.at(0).toInt());
    EXPECT_EQ(sent, c.sent);
  }
}

// Samples corners and line ends, where a wrong end point or drawing order would show first.
TEST_F(ToolbarTest, ARaisedButtonAPressedOneAndAGrayedOne) {
  const EdgeRect r = bar_->toolRect(bar_->toolOf(kCmGetRecipe));  // 34..58
  QImage image = Pixels();
  const QRgb kWhite = 0xFFFFFF, kBlack = 0x000000, kShadow = 0x808080, kFace = 0xC0C0C0;
  EXPECT_EQ(At(image, r.left, r.top), kBlack);      // outline
  EXPECT_EQ(At(image, r.right, r.bottom), kBlack);  // outline, inclusive
  EXPECT_EQ(At(image, r.left + 1, r.top + 1), kWhite);
  EXPECT_EQ(At(image, r.left + 1, r.bottom - 1), kWhite);  // the white line's first point
  EXPECT_EQ(At(image, r.right - 2, r.top + 1), kWhite);
  EXPECT_EQ(At(image, r.right - 1, r.top + 1), kShadow);  // the dark gray line starts here
  EXPECT_EQ(At(image, r.right - 1, r.bottom - 1), kShadow);
  EXPECT_EQ(At(image, r.left + 2, r.bottom - 1), kShadow);
  EXPECT_EQ(At(image, r.right - 2, r.bottom - 2), kFace);  // bitmap ends at r - 3
  EXPECT_EQ(At(image, 5, 0), kWhite);                      // the toolbar's top line

  // The button is held while the pixels are taken, as the down look lasts only as long as the
  // press.
  QTest::mousePress(bar_, Qt::LeftButton, Qt::NoModifier, Inside(kCmGetRecipe));
  image = Pixels();
  EXPECT_EQ(At(image, r.left + 1, r.top + 1), kShadow);
  EXPECT_EQ(At(image, r.right - 1, r.top + 1), kShadow);  // to r, end excluded
  // A pressed button has no dark line along its right and bottom, so the face shows there.
  EXPECT_EQ(At(image, r.right - 1, r.bottom - 1), kFace);
  // Released outside the toolbar, which raises the button without sending its command.
  QTest::mouseRelease(bar_, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));

  // Grayed: a black bitmap pixel shows dark gray on the gray cells of the checkerboard and the
  // face on the white cells.
  const int save = bar_->toolOf(kCmSave);
  const EdgeRect s = bar_->toolRect(save);
  const QImage bitmap = QImage(":/bitmaps/103.bmp").convertToFormat(QImage::Format_RGB32);
  bar_->EnableTool(kCmSave, false);
  image = Pixels();
  int checked = 0;
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      // Only black pixels are compared: black OR pattern is the pattern itself, so the
      // checkerboard shows unmixed.
      if ((bitmap.pixel(x, y) & 0xFFFFFF) != 0) continue;
      // A raised button has its bitmap 2 pixels in from its left and top.
      const int cx = s.left + 2 + x;
      const int cy = s.top + 2 + y;
      // The pattern repeats every 8 pixels, an even number, so the parity of the client
      // coordinates gives the cell without wrapping.
      const QRgb want = (cx + cy) % 2 == 0 ? kShadow : kFace;
      EXPECT_EQ(At(image, cx, cy), want) << cx << "," << cy;
      ++checked;
    }
  }
  // Keeps the loop from passing on a bitmap with hardly any black pixels to compare.
  EXPECT_GT(checked, 20);
  bar_->EnableTool(kCmSave, true);
  image = Pixels();
  EXPECT_EQ(At(image, s.left + 2 + 1, s.top + 2 + 1), bitmap.pixel(1, 1) & 0xFFFFFF);
}

TEST_F(ToolbarTest, OnAScreenOfTwiceTheDensityTheBitmapsAreDrawnFromTheirCopiesAtTwoX) {
  // The toolbar painted as a screen of device pixel ratio 2 shows it.
  bar_->resize(642, bar_->height());
  // The ratio of 2 makes the painter scale by two, which is what has paintTool choose the dense
  // copies.
  QImage image(bar_->size() * 2, QImage::Format_RGB32);
  image.setDevicePixelRatio(2);
  bar_->EnableTool(kCmSave, false);
  bar_->render(&image);
  image.setDevicePixelRatio(1);
  const auto device_at = [&](int client_x2, int client_y2) {
    // The border is one point wide, which is two device pixels here.
    return image.pixel(client_x2 + 2, client_y2 + 2) & 0xFFFFFF;  // past the 1-point border
  };
  struct Case {
    int command;
    bool grayed;
  };
  for (const Case& c : {Case{kCmGetRecipe, false}, Case{kCmSave, true}}) {
    SCOPED_TRACE(c.command);
    // The command also serves as the bitmap number, as the two are equal for the buttons in this
    // resource.
    const QImage dense = QImage(QStringLiteral(":/bitmaps/%1@2x.bmp").arg(c.command))
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(dense.size(), QSize(40, 40));
    const EdgeRect r = bar_->toolRect(bar_->toolOf(c.command));
    int black = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const QRgb want = dense.pixel(x, y) & 0xFFFFFF;
        // Client points are doubled and x and y then count device pixels: for a button at 34 the
        // bitmap starts at 2 * 36 = 72, before the border is added.
        const QRgb got = device_at(2 * (r.left + 2) + x, 2 * (r.top + 2) + y);
        if (!c.grayed) {
          ASSERT_EQ(got, want) << x << "," << y;  // every device pixel its own, none doubled
        } else if (want == 0) {
          // The checkerboard's cells stay one point (two device pixels) wide.
          const int cx = r.left + 2 + x / 2;
          // Halving maps two rows of the copy to one client point: rows 6 and 7 both belong to
          // point 3.
          const int cy = r.top + 2 + y / 2;
          ASSERT_EQ(got, (cx + cy) % 2 == 0 ? 0x808080u : 0xC0C0C0u) << x << "," << y;
          ++black;
        }
      }
    }
    if (c.grayed) {
      // Four times the 20 asked of the plain bitmap, as the copy holds four pixels for each of its
      // pixels.
      EXPECT_GT(black, 80);
    }
  }
}

TEST_F(ToolbarTest, EnableToolFindsOnlyCommandsWithAButton) {
  bar_->EnableTool(kCmSaveToFile, false);  // no button: nothing changes
  // All the buttons are looked at, so graying the wrong one would be noticed.
  for (int i = 0; i < bar_->toolCount(); ++i) {
    if (!bar_->toolIsSeparator(i)) {
      EXPECT_TRUE(bar_->toolEnabled(bar_->toolCommand(i)));
    }
  }
  EXPECT_EQ(bar_->toolOf(kCmSaveToFile), -1);
}

// The parent is declared first and so destroyed last: the toolbar on the stack leaves its parent
// before the parent deletes its children.
TEST(ToolbarResourceTest, AMissingResourceGivesAToolbarWithoutTools) {
  QWidget parent;
  OWLToolbar bar(&parent, "Toolbar_9", ToolbarPlacement::kHorizontal);
  EXPECT_FALSE(bar.ok());
  EXPECT_EQ(bar.toolCount(), 0);
  // Laying out an empty list still gives a size, the same 13 that a horizontal bar has as its
  // width before the frame stretches it.
  EXPECT_EQ(bar.size(), QSize(13, 13));
}

}  // namespace
}  // namespace diduv
