// The program's windows, created once in the program's order and kept to its end: the main
// window (its creation runs FormCreate), the settings window, then what the fluid manager, pipe
// manager, fitting symbol selector, splash and fitting manager hold, the options window, and
// what the gas data calculator and test-result generator hold, for the windows that exist. The
// data managers' stores are loaded where their windows are created; those windows that come
// later take their stores over.
//
// The program itself has the windows other than the main one made once the main window's first
// frame is drawn (the start the user waits for is the main window's alone): the stores that the
// main window's first show needs (fluids, pipes, fittings) are then loaded before it, and the
// other windows are made from the message loop just after that frame, or at the first key or
// mouse press should one come sooner, so that nothing the user does finds them missing. Those
// windows take the stores as loaded: each store is loaded once at a start.
#pragma once

#include <QStringList>

#include <functional>
#include <memory>

#include "ui/windows/qmkStoreAtCreation.h"

class TFormFittingManager;
class TFormFittingSymbolSelector;
class TFormFluidManager;
class TFormGasDataCalculator;
class TFormMain;
class TFormOptions;
class TFormSettings;
class TFormPipeManager;
class TFormSplashScreen;
class TFormTesting;
class QObject;
class QWidget;

namespace qmk::ui {

// When the windows other than the main one are made.
enum class TSecondaryWindows {
    // With the main window, in the constructor.
    WithMainWindow,
    // The program's start: once the main window's first frame is drawn (see above).
    AfterFirstMainWindowFrame,
};

// Calls Shown from the message loop once the top-level Window has been exposed and its first
// frame drawn; once only. Called before the window is shown.
void CallWhenFirstShown(QWidget& Window, std::function<void()> Shown);

} // namespace qmk::ui

class TProgramWindows {
public:
    // CommandLineArguments: the program's arguments after its own name.
    explicit TProgramWindows(
        const QStringList& CommandLineArguments = {},
        qmk::ui::TSecondaryWindows Secondary = qmk::ui::TSecondaryWindows::WithMainWindow);
    ~TProgramWindows();
    TProgramWindows(const TProgramWindows&) = delete;
    TProgramWindows& operator=(const TProgramWindows&) = delete;

    TFormMain& FormMain() const { return *formMain_; }
    // True once the windows other than the main one exist.
    bool AreSecondaryWindowsCreated() const { return formTesting_ != nullptr; }

private:
    void CreateSecondaryWindows();

    // In the program's start, until the other windows exist: makes them at the first input.
    std::unique_ptr<QObject> inputBeforeSecondaryWindows_;
    std::unique_ptr<TFormMain> formMain_;
    std::unique_ptr<TFormSettings> formSettings_;
    // Whether the data managers' windows load their stores when they are made.
    TStoreAtCreation storesAtCreation_ = TStoreAtCreation::Load;
    std::unique_ptr<TFormFluidManager> formFluidManager_;
    std::unique_ptr<TFormPipeManager> formPipeManager_;
    std::unique_ptr<TFormFittingSymbolSelector> formFittingSymbolSelector_;
    std::unique_ptr<TFormSplashScreen> formSplashScreen_;
    std::unique_ptr<TFormFittingManager> formFittingManager_;
    std::unique_ptr<TFormOptions> formOptions_;
    std::unique_ptr<TFormGasDataCalculator> formGasDataCalculator_;
    std::unique_ptr<TFormTesting> formTesting_;
};
