// The help file beside the program and the help viewer: the file beside the program wins, and the
// viewer opens at a context, at the index and at its own help. (That every registered context has
// its topic is checked where the windows register them, in app/.)
#include "shell/help_viewer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include "shell/services.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

TEST(HelpFileTest, AFileBesideTheProgramWinsOverTheBuiltInCopy) {
  TempDir program;
  const QString beside = program.path();
  // Nothing beside the program: the copy compiled in.
  EXPECT_EQ(FindHelpFile(beside), kBuiltInHelpFile);
  EXPECT_EQ(FindHelpFile(beside + "/gone"), kBuiltInHelpFile);
  // A help file beside it, whatever its letter case.
  QFile file(beside + "/diduv.hlp");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<html><body>mine</body></html>");
  file.close();
  EXPECT_EQ(FindHelpFile(beside), beside + "/diduv.hlp");
}

TEST(HelpViewerTest, OpensAtAContextAtTheIndexAndAtItsOwnHelp) {
  HelpViewer viewer;
  viewer.ShowContext(3);  // the log window's context
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.currentAnchor(), "topic-3");
  EXPECT_EQ(viewer.browser()->source().fragment(), "topic-3");
  EXPECT_TRUE(viewer.browser()->toPlainText().contains("The brewing log"));
  viewer.ShowIndex();
  EXPECT_EQ(viewer.currentAnchor(), "");
  EXPECT_TRUE(viewer.browser()->toPlainText().contains("Choose a topic"));
  viewer.ShowHelpOnHelp();
  EXPECT_TRUE(viewer.browser()->toPlainText().contains("Using help"));
  viewer.CloseHelp();
  EXPECT_FALSE(viewer.isVisible());
}

// The help opens inside the screen, beside the window it helps with where there is room, on a
// screen too small for its size (the test screen is 800 x 600) as on a large one.
TEST(HelpViewerTest, OpensInsideTheScreenBesideTheActiveWindow) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    QRect program;  // the program's window
    bool aside;     // the help stands beside it
  };
  const Case cases[] = {
      {"a small window at the left: beside it", QRect(0, 40, 200, 300), true},
      {"a window as large as the screen: over it", screen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget program;
    program.setGeometry(c.program);
    program.show();
    program.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program));
    HelpViewer viewer;
    viewer.ShowIndex();
    EXPECT_TRUE(screen.contains(viewer.frameGeometry())) << viewer.frameGeometry().y();
    EXPECT_LE(viewer.height(), 620);
    EXPECT_EQ(viewer.geometry().left() > program.frameGeometry().right(), c.aside);
    viewer.CloseHelp();
  }
}

}  // namespace
}  // namespace diduv
