#include "ui/main/qmkProgramWindows.h"

#include "model/qmkFittingDatabase.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "ui/main/qmkFormMain.h"
#include "ui/windows/qmkFormFittingManager.h"
#include "ui/windows/qmkFormFittingSymbolSelector.h"
#include "ui/windows/qmkFormFluidManager.h"
#include "ui/windows/qmkFormGasDataCalculator.h"
#include "ui/windows/qmkFormOptions.h"
#include "ui/windows/qmkFormPipeManager.h"
#include "ui/windows/qmkFormSettings.h"
#include "ui/windows/qmkFormSplashScreen.h"
#include "ui/windows/qmkFormTesting.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

#include <utility>

namespace {

// Watches the application's events for a window's first exposure; once Qt has drawn the frame
// that the exposure asks for, the call is queued behind it.
class TFirstShowWatcher : public QObject {
public:
    TFirstShowWatcher(QWidget& window, std::function<void()> shown)
        : QObject(QCoreApplication::instance()), window_(&window), shown_(std::move(shown)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || shown_ == nullptr || window_.isNull() ||
            watched != window_->windowHandle() || !window_->windowHandle()->isExposed()) {
            return false;
        }
        QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                const auto shown = std::move(shown_);
                shown_ = nullptr;
                deleteLater();
                shown();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> shown_;
};

// Until the other windows exist: the first press of a key or a mouse button anywhere makes them
// first, so that nothing the user does finds them missing.
class TInputBeforeWindowsWatcher : public QObject {
public:
    explicit TInputBeforeWindowsWatcher(std::function<void()> create) : create_(std::move(create)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
            create_(); // deletes this watcher later
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> create_;
};

} // namespace

void qmk::ui::CallWhenFirstShown(QWidget& Window, std::function<void()> Shown) {
    if (Shown && QCoreApplication::instance() != nullptr) {
        new TFirstShowWatcher(Window, std::move(Shown));
    }
}

TProgramWindows::TProgramWindows(const QStringList& CommandLineArguments,
                                 qmk::ui::TSecondaryWindows Secondary)
    : formMain_(std::make_unique<TFormMain>()) {
    formMain_->SetCommandLineArguments(CommandLineArguments);
    if (Secondary == qmk::ui::TSecondaryWindows::WithMainWindow) {
        CreateSecondaryWindows();
        return;
    }
    // What the managers' windows would have loaded, in their order, for the main window's first
    // show (the pipes and fluids it starts with, the messages about what failed to load). The
    // windows, made later, show these stores as they are: each is loaded once at a start.
    FluidDatabase().LoadFluids();
    PipeDatabase().LoadAllMaterials();
    FittingDatabase().LoadFittingData();
    storesAtCreation_ = TStoreAtCreation::Loaded;
    if (QCoreApplication::instance() != nullptr) {
        inputBeforeSecondaryWindows_ =
            std::make_unique<TInputBeforeWindowsWatcher>([this] { CreateSecondaryWindows(); });
    }
    // Queued once more at the first frame, so that whatever else waits for that frame (a
    // watcher installed later is told first) goes before these windows are made.
    qmk::ui::CallWhenFirstShown(*formMain_, [this] {
        QMetaObject::invokeMethod(
            formMain_.get(), [this] { CreateSecondaryWindows(); }, Qt::QueuedConnection);
    });
}

void TProgramWindows::CreateSecondaryWindows() {
    if (AreSecondaryWindowsCreated()) {
        return;
    }
    if (inputBeforeSecondaryWindows_ != nullptr) {
        // Possibly called from its own filter: it goes once the event has been delivered.
        QCoreApplication::instance()->removeEventFilter(inputBeforeSecondaryWindows_.get());
        inputBeforeSecondaryWindows_.release()->deleteLater();
    }
    formSettings_ = std::make_unique<TFormSettings>(formMain_.get());
    FormSettings = formSettings_.get();
    // The fluid manager loads the fluid store when it is created, the pipe manager its database,
    // unless the start loaded them already.
    formFluidManager_ = std::make_unique<TFormFluidManager>(formMain_.get(), storesAtCreation_);
    FormFluidManager = formFluidManager_.get();
    formPipeManager_ = std::make_unique<TFormPipeManager>(formMain_.get(), storesAtCreation_);
    FormPipeManager = formPipeManager_.get();
    formFittingSymbolSelector_ = std::make_unique<TFormFittingSymbolSelector>(formMain_.get());
    FormFittingSymbolSelector = formFittingSymbolSelector_.get();
    formSplashScreen_ = std::make_unique<TFormSplashScreen>();
    FormSplashScreen = formSplashScreen_.get();
    // The fitting manager loads the fitting database.
    formFittingManager_ = std::make_unique<TFormFittingManager>(formMain_.get(), storesAtCreation_);
    FormFittingManager = formFittingManager_.get();
    formOptions_ = std::make_unique<TFormOptions>(formMain_.get());
    FormOptions = formOptions_.get();
    formGasDataCalculator_ = std::make_unique<TFormGasDataCalculator>(formMain_.get());
    FormGasDataCalculator = formGasDataCalculator_.get();
    formTesting_ = std::make_unique<TFormTesting>(formMain_.get());
    FormTesting = formTesting_.get();
}

TProgramWindows::~TProgramWindows() {
    inputBeforeSecondaryWindows_.reset();
    if (FormTesting == formTesting_.get()) {
        FormTesting = nullptr;
    }
    formTesting_.reset();
    if (FormGasDataCalculator == formGasDataCalculator_.get()) {
        FormGasDataCalculator = nullptr;
    }
    formGasDataCalculator_.reset();
    if (FormOptions == formOptions_.get()) {
        FormOptions = nullptr;
    }
    formOptions_.reset();
    if (FormFittingManager == formFittingManager_.get()) {
        FormFittingManager = nullptr;
    }
    formFittingManager_.reset();
    if (FormSplashScreen == formSplashScreen_.get()) {
        FormSplashScreen = nullptr;
    }
    formSplashScreen_.reset();
    if (FormFittingSymbolSelector == formFittingSymbolSelector_.get()) {
        FormFittingSymbolSelector = nullptr;
    }
    formFittingSymbolSelector_.reset();
    if (FormPipeManager == formPipeManager_.get()) {
        FormPipeManager = nullptr;
    }
    formPipeManager_.reset();
    if (FormFluidManager == formFluidManager_.get()) {
        FormFluidManager = nullptr;
    }
    formFluidManager_.reset();
    if (FormSettings == formSettings_.get()) {
        FormSettings = nullptr;
    }
    formSettings_.reset();
    formMain_.reset();
}
