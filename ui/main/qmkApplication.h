// The program's application object. Every event passes through notify, which catches what a
// command did not catch itself, hands it to the application's exception handler and lets the
// message loop go on.
#pragma once

#include <QApplication>

#include <functional>
#include <string>

// The text of the application-level exception dialog for an exception's message.
std::string ApplicationExceptionMessage(const std::string& ExceptionMessage);

class TQmkApplication : public QApplication {
    Q_OBJECT

public:
    // Receives the message of an exception that reached the message loop.
    using TExceptionHandler = std::function<void(const std::string& ExceptionMessage)>;

    TQmkApplication(int& argc, char** argv);

    // The running application, or nullptr when the QApplication is not a TQmkApplication.
    static TQmkApplication* Instance();

    // Replaces the handler; an empty one brings back the default, which shows the
    // application-level exception dialog.
    void SetExceptionHandler(TExceptionHandler Handler);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void HandleException(const std::string& ExceptionMessage) noexcept;

    TExceptionHandler exceptionHandler_;
};

// Shows the application-level exception dialog (an error with an OK button whose answer is
// ignored) and returns.
void ShowApplicationExceptionDialog(const std::string& ExceptionMessage);
