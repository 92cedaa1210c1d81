// The program's start, as the main block runs it: the guard against a second copy, the
// application with its font, icon, locale and dialogs, the start-up splash, the windows, the
// main window shown and the message loop until the program ends.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

class TFormMain;

namespace qmk::platform {
class DialogService;
}

namespace qmk::ui {

class TInstanceFileReceiver;

// What a caller other than the main block (the start-up benchmark) changes in the start.
struct TProgramStartOptions {
    // Called from the message loop once the main window's first frame has been drawn (its
    // first exposure handled); nothing when empty.
    std::function<void(TFormMain&)> MainWindowShown;
    // The dialogs in place of the Qt ones when given (scripted answers).
    qmk::platform::DialogService* Dialogs = nullptr;
};

// The running program's end of the hand-over from later starts, on SocketFile: a file is opened
// by the main window at once when it can open one, waits while a dialog of it is open (the quit
// question among them; the window comes to the front), and is refused from the moment the window
// is closing, as when the program ends.
std::unique_ptr<TInstanceFileReceiver>
ReceiveFilesOfLaterStarts(TFormMain& Form, const std::filesystem::path& SocketFile);

// The whole life of the program; its exit code.
int RunProgram(int& argc, char** argv, const TProgramStartOptions& Options = {});

} // namespace qmk::ui
