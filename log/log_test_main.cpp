// The test program of the brewing log windows: one QApplication for every test, the standard paths
// in test mode so no test touches the user's data location. CTest runs it on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QApplication::setApplicationName("DiduV");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
