#include "model/qmkDamagedFile.h"

#include <exception>

#include "foundation/qmkStoredText.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "platform/qmkKeepAside.h"

namespace {

constexpr std::size_t ShownBadLines = 5;
constexpr std::size_t ShownLineCharacters = 60;

} // namespace

bool KeepDamagedFileAsideAndRewrite(TDamagedFileNote& Note, const std::function<void()>& Write) {
    Note.KeptAs = qmk::platform::KeepFileCopyAside(Note.File);
    if (Note.KeptAs.empty()) {
        return false;
    }
    try {
        Write();
        Note.Rewritten = true;
    } catch (const std::exception& error) {
        Note.RewriteFailure = error.what();
    }
    return true;
}

std::string DamagedFileMessage(const TDamagedFileNote& Note) {
    std::string text = Translate("A file could not be read whole") + ":" + "\r" + Note.File;
    if (!Note.BadLines.empty()) {
        text += "\r\r" + Translate("Lines that could not be read") + ":";
        for (std::size_t i = 0; i < Note.BadLines.size() && i < ShownBadLines; ++i) {
            text += "\r" + Translate("Line") + " " + std::to_string(Note.BadLines[i].Number) +
                    ": " + ShownText(Note.BadLines[i].Text, ShownLineCharacters);
        }
        if (Note.BadLines.size() > ShownBadLines) {
            text += "\r" + Translate("and") + " " +
                    std::to_string(Note.BadLines.size() - ShownBadLines) + " " + Translate("more");
        }
    }
    if (Note.NotText) {
        text += "\r\r" +
                Translate("It holds what is not text (a NUL character or bytes of no encoding)") +
                ".";
    }
    if (Note.MovedAside) {
        return text + "\r\r" + Translate("Nothing in it could be read, so it is not listed") + "." +
               "\r\r" + Translate("The file as it was is kept as") + ":" + "\r" + Note.KeptAs;
    }
    if (Note.NothingToKeep) {
        // A file that had to go whole and could not be moved.
        return text + "\r\r" +
               Translate("Nothing in it could be read, and it could not be moved aside: it stays "
                         "as it is") +
               ".";
    }
    if (Note.KeptAs.empty()) {
        return text + "\r\r" + Translate("The entries that could be read are loaded") + "." +
               "\r\r" +
               Translate("No copy of the file could be kept, so it is not changed: new entries "
                         "cannot be saved to it") +
               ".";
    }
    text += "\r\r" +
            (Note.Rewritten ? Translate("The entries that could be read are loaded, and new ones "
                                        "can be saved")
                            : Translate("The entries that could be read are loaded")) +
            "." + "\r\r" + Translate("The file as it was is kept as") + ":" + "\r" + Note.KeptAs;
    if (!Note.Rewritten) {
        text += "\r\r" +
                Translate("The file could not be rewritten, so new entries cannot be saved to it") +
                ": " + Note.RewriteFailure;
    }
    return text;
}
