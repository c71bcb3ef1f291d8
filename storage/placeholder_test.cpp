/*
 * Checks how an error code becomes a description and a full message, with a fallback text for code
 * 7.
 */
#include <gtest/gtest.h>

#include "storage/error_state.h"

namespace diduv {
namespace {

TEST(ErrorStateTest, MessageJoinsDescriptionCodeAndText) {
  EXPECT_EQ(ErrorMessage(2, "[AppendFrom(X)]"), "File not found (Error # 2) [AppendFrom(X)]");
  EXPECT_EQ(ErrorDescription(1250), "Network Error");
  EXPECT_EQ(ErrorDescription(7), "Undefined error");
}

}  // namespace
}  // namespace diduv
