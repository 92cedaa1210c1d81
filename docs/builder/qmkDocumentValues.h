// The numbers the documents derive from a formula, computed from the engine and from the
// verification results: a "{{value:<name>}}" of a document stands for one of them, a
// "{{table:standardconditions}}" line for the table of the standard volume conditions.
#pragma once

#include <QString>

#include <vector>

#include "tools/verification/qmkVerificationCases.h"

namespace qmk::docs {

// The text of the value of that name; false (and Text untouched) for a name the builder does not
// know.
bool DocumentValue(const QString& Name, const std::vector<TVerificationResult>& Results,
                   QString& Text);

// The standard volume conditions in Markdown: each choice with its base temperature and pressure
// as the engine takes them.
QString StandardConditionsTable();

} // namespace qmk::docs
