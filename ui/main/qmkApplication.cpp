#include "ui/main/qmkApplication.h"

#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"

#include <exception>
#include <utility>

std::string ApplicationExceptionMessage(const std::string& ExceptionMessage) {
    const std::string separator = "\r\r";
    // No provider of stack traces is installed, so the trace is empty.
    const std::string stackTrace;
    return Translate("An application level error occured") + "." + separator +
           "Exception Message:" + ExceptionMessage + separator + "Stack Trace:" + stackTrace +
           separator + Translate("Application will try to recover") + ".";
}

void ShowApplicationExceptionDialog(const std::string& ExceptionMessage) {
    MessageDlg(ApplicationExceptionMessage(ExceptionMessage), mtError, {mbOK}, mbOK,
               IgnoreDialogResult);
}

TQmkApplication::TQmkApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TQmkApplication* TQmkApplication::Instance() {
    return qobject_cast<TQmkApplication*>(QCoreApplication::instance());
}

void TQmkApplication::SetExceptionHandler(TExceptionHandler Handler) {
    exceptionHandler_ = std::move(Handler);
}

bool TQmkApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error.what());
    } catch (...) {
        HandleException({});
    }
    return false;
}

void TQmkApplication::HandleException(const std::string& ExceptionMessage) noexcept {
    try {
        if (exceptionHandler_) {
            exceptionHandler_(ExceptionMessage);
        } else {
            ShowApplicationExceptionDialog(ExceptionMessage);
        }
    } catch (...) {
        // The handler is the last stop: nothing may leave it, or the program would end.
    }
}
