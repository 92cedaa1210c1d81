#include "ui/main/qmkProgramStart.h"

#include "foundation/qmkGlobals.h"
#include "foundation/widgets/qmkAccessibility.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "platform/qmkDialogs.h"
#include "platform/qmkImageProvider.h"
#include "platform/qt/qmkQtDialogs.h"
#include "platform/qt/qmkQtFonts.h"
#include "platform/qt/qmkQtLocale.h"
#include "platform/qt/qmkQtStyle.h"
#include "resources/qmkImageList.h"
#include "resources/qmkQtImageProvider.h"
#include "ui/main/qmkApplication.h"
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkProgramWindows.h"
#include "ui/main/qmkSingleInstanceGuard.h"
#include "ui/windows/qmkFormSplashScreen.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace {

// The guard speaks before the application exists: a plain message box of its own.
void ShowStartUpMessage(int& argc, char** argv, const std::string& text) {
    QApplication application(argc, argv);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quenmark"),
                    qmk::platform::DialogDisplayText(text), QMessageBox::Ok);
    box.exec();
}

// The start-up splash: ownerless, centred on the screen (inside its available area), for at most
// a minute.
void OpenStartUpSplashScreen(TFormSplashScreen& splash) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const double left = (area.width() - splash.width()) / 2.0;
        const double top = (area.height() - splash.height()) / 2.0;
        splash.move(area.x() + static_cast<int>(std::nearbyint(left)),
                    area.y() + static_cast<int>(std::nearbyint(top)));
        KeepFormOnScreen(&splash, screen);
    }
    splash.OpenForm(60000);
}

// The file a start was given to open (one argument), in full; empty when none.
std::string StartFile(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        return {};
    }
    return QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath().toStdString();
}

} // namespace

std::unique_ptr<qmk::ui::TInstanceFileReceiver>
qmk::ui::ReceiveFilesOfLaterStarts(TFormMain& Form, const std::filesystem::path& SocketFile) {
    auto receiver = std::make_unique<TInstanceFileReceiver>(
        SocketFile, [&Form](const QString& file) { Form.OpenFileFromAnotherStart(file); });
    receiver->SetIntake(
        [&Form] {
            if (Form.IsClosing()) {
                return TStartFileIntake::Closing;
            }
            return Form.CanOpenFileFromAnotherStartNow() ? TStartFileIntake::Open
                                                         : TStartFileIntake::Wait;
        },
        [&Form] { Form.ComeToTheFront(); });
    return receiver;
}

int qmk::ui::RunProgram(int& argc, char** argv, const TProgramStartOptions& Options) {
    // A second start with a file asks the running program to open it, with an application of
    // its own for the socket, gone before a message box's or the program's application.
    std::optional<QCoreApplication> handOverApplication;
    std::filesystem::path socket;
    bool handedOver = false;
    const bool stop = IsApplicationAlreadyRunning(
        [&](const std::string& text) {
            handOverApplication.reset();
            ShowStartUpMessage(argc, argv, text);
        },
        StartFile(argc, argv),
        [&](const std::string& file) {
            if (!handOverApplication) {
                handOverApplication.emplace(argc, argv);
                socket = InstanceSocketFile(DefaultInstanceLockFile());
            }
            const THandOverResult result =
                HandFileToRunningInstance(socket, QString::fromStdString(file));
            handedOver = result == THandOverResult::Taken;
            return result;
        });
    handOverApplication.reset();
    if (stop) {
        // A start that handed its file over did what it was asked.
        return handedOver ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    TQmkApplication application(argc, argv);
    qmk::platform::UseProgramStyle();
    qmk::platform::UseProportionalSansSerifFont();
    QApplication::setWindowIcon(qmk::resources::ApplicationIcon());
    qmk::ui::InstallAccessibleInterfaces();
    qmk::platform::InstallDecimalSeparatorFromQtLocale();
    std::optional<qmk::platform::ScopedDialogService> dialogs;
    if (Options.Dialogs != nullptr) {
        dialogs.emplace(*Options.Dialogs);
    } else {
        qmk::platform::InstallQtDialogService();
    }
    // The pictures of the windows and reports, which the engine reaches without Qt.
    qmk::resources::QtImageProvider pictures;
    const qmk::platform::ScopedImageProvider installedPictures(pictures);
    TFormMain::InstallPaintingProgressPause();

    TFormSplashScreen startUpSplash;
    SplashScreen = &startUpSplash;
    OpenStartUpSplashScreen(startUpSplash);
    QApplication::processEvents();

    int result = EXIT_SUCCESS;
    {
        // The message loop's start in Qt: the main window, then shown (its first show loads the
        // automatic saves and the command-line file); the other windows follow its first frame.
        TProgramWindows windows(QCoreApplication::arguments().mid(1),
                                TSecondaryWindows::AfterFirstMainWindowFrame);
        TFormMain& form = windows.FormMain();
        // Later starts with a file hand it over here.
        const std::unique_ptr<TInstanceFileReceiver> receiver = ReceiveFilesOfLaterStarts(
            form, qmk::ui::InstanceSocketFile(qmk::ui::DefaultInstanceLockFile()));
        if (Options.MainWindowShown) {
            CallWhenFirstShown(form, [&form, &Options] { Options.MainWindowShown(form); });
        }
        form.show();
        result = QApplication::exec();
    }
    SplashScreen = nullptr;
    return result;
}
