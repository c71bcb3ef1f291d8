// The lines the formulator and its dialogs draw themselves, in columns at tab stops: drawn in the
// colours of the desktop's palette, a dark one too, and spoken to a screen reader column by
// column.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPalette>
#include <QTest>
#include <map>
#include <string>

#include "recipes/formulator_dialogs.h"

namespace diduv {
namespace {

// A dark desktop: light text on a dark base, in colours no style makes of its own.
QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Base, QColor(0x20, 0x22, 0x24));
  p.setColor(QPalette::Text, QColor(0xe8, 0xe6, 0xe0));
  p.setColor(QPalette::Highlight, QColor(0x30, 0x60, 0xb0));
  p.setColor(QPalette::HighlightedText, QColor(0xff, 0xfc, 0xf0));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x90, 0x88, 0x80));
  p.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
  p.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
  return p;
}

// The colour most of rect is painted in, and whether colour is painted anywhere in it.
QRgb Commonest(const QImage& image, const QRect& rect) {
  std::map<QRgb, int> counts;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFF];
  }
  QRgb best = 0;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      best = colour;
      most = count;
    }
  }
  return best;
}

bool Holds(const QImage& image, const QRect& rect, QRgb colour) {
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == colour) return true;
    }
  }
  return false;
}

TEST(ListDrawingTest, LinesAreDrawnInTheDesktopsPaletteADarkOneTooAndSpokenByColumn) {
  const QPalette dark = DarkPalette();
  QListWidget malts;
  malts.setPalette(dark);
  malts.setSelectionMode(QAbstractItemView::SingleSelection);
  ShowTabbedLines(&malts,
                  {"  1.00\tlb.\tPale 2-Row", "  2.00\tlb.\tCrystal 40", "  1.00\tlb.\tGone"},
                  {32, 64});
  malts.item(1)->setSelected(true);
  MuteLine(malts.item(2), QStringLiteral("not in the malt table"));
  malts.resize(320, 120);
  malts.show();
  QApplication::processEvents();
  const QImage image = malts.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

  const auto rgb = [&](QPalette::ColorGroup group, QPalette::ColorRole role) {
    return dark.color(group, role).rgb() & 0xFFFFFF;
  };
  struct Case {
    const char* line;
    int row;
    QRgb background;
    QRgb text;
    bool italic;
  };
  const Case cases[] = {
      {"plain", 0, rgb(QPalette::Active, QPalette::Base), rgb(QPalette::Active, QPalette::Text),
       false},
      {"selected", 1, rgb(QPalette::Active, QPalette::Highlight),
       rgb(QPalette::Active, QPalette::HighlightedText), false},
      {"muted: its malt is gone", 2, rgb(QPalette::Active, QPalette::Base),
       rgb(QPalette::Disabled, QPalette::Text), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const QRect rect = malts.visualItemRect(malts.item(c.row)).intersected(image.rect());
    EXPECT_EQ(Commonest(image, rect), c.background);
    EXPECT_TRUE(Holds(image, rect, c.text));
  }
  // The style list's lines, which once had a white ground and a dark blue selection of their own.
  StyleListBox styles;
  styles.setPalette(dark);
  styles.setLines({"Irish Red\t1.044-1.052", "Stout\t1.038-1.048"});
  styles.setCurrentIndex(1);
  styles.show();
  styles.showPopup();
  QApplication::processEvents();
  QAbstractItemView* view = styles.view();
  const QImage popup = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (const Case& c : {cases[0], cases[1]}) {
    SCOPED_TRACE(std::string("style list, ") + c.line);
    const QRect rect = view->visualRect(view->model()->index(c.row, 0)).intersected(popup.rect());
    EXPECT_EQ(Commonest(popup, rect), c.background);
    EXPECT_TRUE(Holds(popup, rect, c.text));
  }
  styles.hidePopup();
  EXPECT_EQ(styles.itemData(0, Qt::AccessibleTextRole).toString(), "Irish Red, 1.044-1.052");

  // The line the keyboard is on shows it: the same line drawn with and without the focus.
  malts.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&malts));
  malts.setFocus(Qt::TabFocusReason);
  malts.setAttribute(Qt::WA_KeyboardFocusChange);  // as after a key press: the style shows focus
  malts.setCurrentRow(0, QItemSelectionModel::NoUpdate);
  QApplication::processEvents();
  const QRect first = malts.visualItemRect(malts.item(0));
  const QImage focused = malts.viewport()->grab(first).toImage();
  malts.setCurrentRow(2, QItemSelectionModel::NoUpdate);
  QApplication::processEvents();
  EXPECT_NE(malts.viewport()->grab(first).toImage(), focused);

  // The muted line says why, to the eye and to a screen reader.
  EXPECT_EQ(malts.item(2)->toolTip(), "not in the malt table");
  EXPECT_EQ(malts.item(2)->data(Qt::AccessibleDescriptionRole).toString(), "not in the malt table");
  // Each line spoken as its columns, without the blanks that align them.
  EXPECT_EQ(malts.item(0)->data(Qt::AccessibleTextRole).toString(), "1.00, lb., Pale 2-Row");
}

}  // namespace
}  // namespace diduv
