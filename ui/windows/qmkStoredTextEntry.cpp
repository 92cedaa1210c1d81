#include "ui/windows/qmkStoredTextEntry.h"

#include "foundation/qmkGlobals.h"
#include "platform/qmkDialogs.h"

namespace qmk::ui {

TStoredTextCheck CheckEnteredDatabaseText(const QString& Text) {
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar unit = Text[i];
        if (unit.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (unit.isSurrogate()) {
            return {TStoredTextProblem::NotText, unit.unicode()};
        }
    }
    return CheckDatabaseFieldText(Text.toStdString());
}

bool RefuseEnteredDatabaseText(const QString& Text, const std::string& Subject) {
    const TStoredTextCheck check = CheckEnteredDatabaseText(Text);
    if (!check.Refused()) {
        return false;
    }
    MessageDlg(StoredTextRefusal(Subject, check), mtInformation, {mbOK}, mbOK, IgnoreDialogResult);
    return true;
}

} // namespace qmk::ui
