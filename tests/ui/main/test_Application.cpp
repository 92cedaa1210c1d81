#include "ui/main/qmkApplication.h"

#include <gtest/gtest.h>

TEST(ApplicationExceptionMessage, JoinsTheMessageBetweenItsFixedParts) {
    EXPECT_EQ(ApplicationExceptionMessage("Division by zero"),
              "An application level error occured.\r\rException Message:Division by zero\r\r"
              "Stack Trace:\r\rApplication will try to recover.");
    // An empty message leaves the caption directly before the separator.
    EXPECT_EQ(ApplicationExceptionMessage(""),
              "An application level error occured.\r\rException Message:\r\rStack Trace:\r\r"
              "Application will try to recover.");
}
