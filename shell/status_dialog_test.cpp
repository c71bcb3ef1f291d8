// The status dialog as long operations use it: its lines, Cancel shown or hidden, a click on
// Cancel counted at the next step, and the dialog staying until its user hides it.
#include "shell/status_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace diduv {
namespace {

QPushButton* CancelOf(StatusDialog* dialog) { return dialog->findChild<QPushButton*>("cancel"); }

TEST(StatusDialogTest, LinesAndTitle) {
  std::unique_ptr<StatusDialog> dialog(StatusDialog::OpenStatusDialog(nullptr, false));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Status");
  dialog->SetStatusTitle("Filter Status");
  dialog->SetStatusLine1("Filtering Recipes");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(StatusDialog::AnyShown());
  dialog->SetStatusLine2("Filtering <b>M\x84rzen</b>");  // code page 437, shown as plain text
  EXPECT_EQ(dialog->windowTitle(), "Filter Status");
  EXPECT_EQ(dialog->line1(), "Filtering Recipes");
  EXPECT_EQ(dialog->line2(), QString::fromUtf8("Filtering <b>M\u00e4rzen</b>"));
  EXPECT_EQ(dialog->findChild<QLabel*>("line2")->textFormat(), Qt::PlainText);
  EXPECT_EQ(dialog->line3(), "");
  EXPECT_FALSE(CancelOf(dialog.get())->isVisible());
  EXPECT_FALSE(CancelOf(dialog.get())->isEnabled());
  dialog->HideStatusDialog();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(StatusDialog::AnyShown());
}

TEST(StatusDialogTest, CancelIsCountedAtTheNextStepAndTheDialogStays) {
  std::unique_ptr<StatusDialog> dialog(StatusDialog::OpenStatusDialog(nullptr, true));
  dialog->SetStatusLine1("Exporting recipes");
  QPushButton* cancel = CancelOf(dialog.get());
  ASSERT_TRUE(cancel->isVisible());
  EXPECT_TRUE(dialog->StatusContinue());

  // A click waiting in the queue takes effect when the next step's text is set.
  const QPoint centre = cancel->rect().center();
  QCoreApplication::postEvent(
      cancel, new QMouseEvent(QEvent::MouseButtonPress, centre, cancel->mapToGlobal(centre),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      cancel, new QMouseEvent(QEvent::MouseButtonRelease, centre, cancel->mapToGlobal(centre),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  EXPECT_TRUE(dialog->StatusContinue());
  dialog->SetStatusLine2("Exporting Stout");
  EXPECT_FALSE(dialog->StatusContinue());
  EXPECT_TRUE(dialog->isVisible());

  // Escape and the close box ask to stop too; they never close the dialog.
  dialog->SetStatusLine1("Exporting recipes");
  EXPECT_TRUE(dialog->StatusContinue());
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->StatusContinue());
  dialog->close();
  EXPECT_TRUE(dialog->isVisible());

  // A kept dialog is set again by each user.
  dialog->HideStatusDialog();
  dialog->SetCancelShown(false);
  dialog->SetStatusLine1("Packing ZIVU database");
  EXPECT_FALSE(cancel->isVisible());
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_TRUE(dialog->StatusContinue());  // no Cancel, nothing to stop
  dialog->HideStatusDialog();
}

TEST(StatusDialogTest, TheLastHiddenDialogRunsTheHook) {
  int runs = 0;
  StatusDialog::SetAllHiddenHook([&] { ++runs; });
  std::unique_ptr<StatusDialog> a(StatusDialog::OpenStatusDialog(nullptr, false));
  std::unique_ptr<StatusDialog> b(StatusDialog::OpenStatusDialog(nullptr, false));
  a->SetStatusLine1("a");
  b->SetStatusLine1("b");
  a->HideStatusDialog();
  EXPECT_EQ(runs, 0);
  b.reset();  // destroyed while shown counts as hidden
  EXPECT_EQ(runs, 1);
  StatusDialog::SetAllHiddenHook(nullptr);
}

}  // namespace
}  // namespace diduv
