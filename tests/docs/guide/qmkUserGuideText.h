// The user guide as the build wrote it, read as a reader reads it: a statement the guide makes
// about the program is looked for in its text, and the test beside it holds the program to it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "qmkDocumentText.h"

namespace qmk::test::docs {

inline const std::string& UserGuideText() {
    static const std::string text = ReadingText("QuenmarkForWindowsUserGuide.pdf");
    return text;
}

} // namespace qmk::test::docs

#define EXPECT_GUIDE_SAYS(Sentence)                                                                \
    EXPECT_NE(qmk::test::docs::UserGuideText().find(Sentence), std::string::npos)                  \
        << "the user guide does not say: " << (Sentence)

#define EXPECT_GUIDE_DOES_NOT_SAY(Sentence)                                                        \
    EXPECT_EQ(qmk::test::docs::UserGuideText().find(Sentence), std::string::npos)                  \
        << "the user guide still says: " << (Sentence)
