// The help file beside the program and the help viewer: every context has its topic, and the
// viewer opens at a context, at the index and at its own help.
#include "shell/help_viewer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextBrowser>

#include "shell/services.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

TEST(HelpFileTest, EveryContextHasATopic) {
  const QString path = FindHelpFile();
  ASSERT_FALSE(path.isEmpty());
  EXPECT_TRUE(path.endsWith("DIDUV.HLP"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  for (int context = 1; context <= kHelpContextCount; ++context) {
    EXPECT_TRUE(text.contains(QStringLiteral("<a name=\"topic-%1\">").arg(context))) << context;
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"#topic-%1\"").arg(context))) << context;
  }
}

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
  viewer.ShowContext(kHelpLogWindow);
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

}  // namespace
}  // namespace diduv
