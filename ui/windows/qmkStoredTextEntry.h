// What the windows that edit database records do with a typed name or description before they
// keep it: the one rule of foundation/qmkStoredText.h, applied to the text as Qt holds it, so
// that an unpaired surrogate (which has no UTF-8 form and would silently become another
// character) is refused as well.
#pragma once

#include <string>

#include <QString>

#include "foundation/qmkStoredText.h"

namespace qmk::ui {

// CheckDatabaseFieldText on Text, after its UTF-16 has been checked for unpaired surrogates.
TStoredTextCheck CheckEnteredDatabaseText(const QString& Text);

// When the rule refuses Text, shows the information "<Subject> may not contain ..." (Subject
// translated by the caller) and returns true; otherwise shows nothing and returns false.
bool RefuseEnteredDatabaseText(const QString& Text, const std::string& Subject);

} // namespace qmk::ui
