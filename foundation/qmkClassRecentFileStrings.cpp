#include "foundation/qmkClassRecentFileStrings.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "foundation/qmkConstants.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkStoredText.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkDialogs.h"
#include "platform/qmkUnicode.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Ellipsis = "...";

// The first / last `count` characters of `text` (none for a count of 0 or less).
std::string FirstChars(std::string_view text, long long count) {
    if (count <= 0) {
        return {};
    }
    return std::string(text.substr(0, qmk::platform::Utf8Offset(text, std::size_t(count))));
}

std::string LastChars(std::string_view text, long long count) {
    const auto length = static_cast<long long>(qmk::platform::Utf8Length(text));
    if (count <= 0) {
        return {};
    }
    if (count >= length) {
        return std::string(text);
    }
    return std::string(text.substr(qmk::platform::Utf8Offset(text, std::size_t(length - count))));
}

long long CharCount(std::string_view text) {
    return static_cast<long long>(qmk::platform::Utf8Length(text));
}

// The count on the first line of the list's file, within 0 and `capacity`; 0 when the line is
// not a number.
int ParseCount(std::string_view line, int capacity) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    if (!line.empty() && line.front() == '+') {
        line.remove_prefix(1);
    }
    long long count = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), count);
    if (line.empty() || end != line.data() + line.size()) {
        return 0;
    }
    if (ec == std::errc::result_out_of_range) {
        return line.front() == '-' ? 0 : capacity;
    }
    if (ec != std::errc()) {
        return 0;
    }
    return static_cast<int>(std::clamp<long long>(count, 0, capacity));
}

// The list's own file could not be read: which file, and why.
std::string ListReadFailedMessage(const std::string& File, const std::string& Reason) {
    return Translate("Could not read the list of recent files") + ":\r" + File + "\r\r" + Reason +
           ".";
}

} // namespace

TRecentFileStrings::TRecentFileStrings(const std::string& FileStringsFilename,
                                       int MaximumNumberOfFileStrings, int MaximumDisplayStringSize)
    : maxNumberOfFileStrings_(std::max(0, MaximumNumberOfFileStrings)),
      maxDisplayStringSize_(std::max(0, MaximumDisplayStringSize)),
      currentMacAddress_(GetMachineIdentifier()) {
    const fs::path name(FileStringsFilename);
    recentFileStringsFilename_ = fs::path(name).replace_extension().string() + currentMacAddress_ +
                                 name.extension().string();
    recentFileList_.resize(std::size_t(maxNumberOfFileStrings_) + 1);
    Clear();
}

void TRecentFileStrings::Clear() {
    recentFileCount_ = 0;
    std::fill(recentFileList_.begin(), recentFileList_.end(), std::string());
}

void TRecentFileStrings::ShuffleFileStringsDown(int ToPosition) {
    if (ToPosition < 0 || maxNumberOfFileStrings_ == 0) {
        return;
    }
    if (ToPosition == 0 || ToPosition > maxNumberOfFileStrings_) {
        ToPosition = maxNumberOfFileStrings_;
    }
    for (int i = ToPosition; i > 1; --i) {
        recentFileList_[std::size_t(i)] = std::move(recentFileList_[std::size_t(i - 1)]);
    }
    recentFileList_[1].clear();
}

void TRecentFileStrings::AddFileString(const std::string& TheFileString) {
    if (TheFileString.empty() || maxNumberOfFileStrings_ == 0) {
        return;
    }
    int found = 0;
    for (int i = 1; i <= recentFileCount_; ++i) {
        if (recentFileList_[std::size_t(i)] == TheFileString) {
            found = i;
        }
    }
    if (found > 0) {
        ShuffleFileStringsDown(found);
    } else if (recentFileCount_ < maxNumberOfFileStrings_) {
        ++recentFileCount_;
        ShuffleFileStringsDown(recentFileCount_);
    } else {
        ShuffleFileStringsDown(maxNumberOfFileStrings_);
    }
    recentFileList_[1] = TheFileString;
}

void TRecentFileStrings::DeleteFileString(int Pos) {
    if (Pos < 1 || Pos > recentFileCount_) {
        return;
    }
    for (int i = Pos; i < recentFileCount_; ++i) {
        recentFileList_[std::size_t(i)] = recentFileList_[std::size_t(i + 1)];
    }
    recentFileList_[std::size_t(recentFileCount_)].clear();
    --recentFileCount_;
}

std::string TRecentFileStrings::GetFileString(int Pos) const {
    if (Pos < 1 || Pos > recentFileCount_) {
        return {};
    }
    return recentFileList_[std::size_t(Pos)];
}

std::string TRecentFileStrings::GetFileStringForMenuDisplay(int Pos, int MaxChars) const {
    if (Pos < 1 || Pos > recentFileCount_) {
        return {};
    }
    const std::string& entry = recentFileList_[std::size_t(Pos)];
    const auto slash = entry.rfind('/');
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(entry)
                                      : std::string_view(entry).substr(slash + 1);
    const std::string_view path = slash == std::string::npos
                                      ? std::string_view()
                                      : std::string_view(entry).substr(0, slash + 1);
    const long long m = MaxChars;

    std::string shownName;
    if (m < CharCount(name) + 2) {
        shownName = FirstChars(name, m - 5) + std::string(Ellipsis);
    } else {
        shownName = std::string(name);
    }
    std::string text;
    if (m < CharCount(path) + CharCount(shownName) + 2) {
        text = std::string(Ellipsis) + LastChars(path, m - CharCount(shownName) - 5) + shownName;
    } else {
        text = std::string(path) + shownName;
    }
    return std::to_string(Pos) + " " + text;
}

void TRecentFileStrings::ShowRecentFileStringsOnMenu(
    std::vector<TRecentFileMenuItem>& TheMenuDropDown, int AtPosition) const {
    const auto item = [&](long long index) -> TRecentFileMenuItem* {
        if (index < 0 || index >= static_cast<long long>(TheMenuDropDown.size())) {
            return nullptr;
        }
        return &TheMenuDropDown[std::size_t(index)];
    };
    if (auto* separator = item(AtPosition - 1LL)) {
        separator->Visible = false;
    }
    for (int k = 1; k <= maxNumberOfFileStrings_; ++k) {
        if (auto* entry = item(AtPosition + k - 1LL)) {
            entry->Visible = false;
            entry->Text.clear();
        }
    }
    if (recentFileCount_ == 0) {
        return;
    }
    if (auto* separator = item(AtPosition - 1LL)) {
        separator->Visible = true;
    }
    for (int k = 1; k <= recentFileCount_; ++k) {
        if (auto* entry = item(AtPosition + k - 1LL)) {
            entry->Visible = true;
            entry->Text = GetFileStringForMenuDisplay(k, maxDisplayStringSize_);
        }
    }
}

bool TRecentFileStrings::DoesRecentFilesFolderExist() {
    std::error_code ec;
    return fs::is_directory(GetRecentFilesPath(), ec);
}

std::string TRecentFileStrings::RecentFilesFolderMissingMessage() {
    return Translate("Could not access the recent files folder") + ".\r\r" +
           Translate("Please ensure a folder named") + " \"" + RecentFilesFolderName + "\" " +
           Translate("exists in") + ":\r" + GetDataPath();
}

std::string TRecentFileStrings::GetRecentFileStringsPath() const {
    return GetRecentFilesPath() + PathDelim + recentFileStringsFilename_;
}

void TRecentFileStrings::SaveFile() const {
    if (readIncomplete_) {
        return; // the file holds more than the list could read: keep it as it is
    }
    std::vector<std::string> lines;
    lines.reserve(std::size_t(recentFileCount_) + 1);
    lines.push_back(std::to_string(recentFileCount_));
    for (int i = 1; i <= recentFileCount_; ++i) {
        // A name with a line break (which the system allows) goes quoted, to read back whole.
        lines.push_back(EncodeLineText(recentFileList_[std::size_t(i)]));
    }
    qmk::platform::WriteAnsiTextFile(GetRecentFileStringsPath(), lines);
}

void TRecentFileStrings::LoadFile() {
    if (!DoesRecentFilesFolderExist()) {
        MessageDlg(RecentFilesFolderMissingMessage(), mtWarning, {mbOK}, mbOK, IgnoreDialogResult);
        return;
    }
    Clear();
    readIncomplete_ = false;
    const std::string file = GetRecentFileStringsPath();
    try {
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            if (ec) {
                throw qmk::platform::EInputOutputError(ec.message());
            }
            qmk::platform::WriteAnsiTextFile(file, {"0"});
            return;
        }
        bool complete = true;
        const std::vector<std::string> lines = qmk::platform::ReadAnsiTextFile(file, &complete);
        if (!complete) {
            readIncomplete_ = true;
            throw qmk::platform::EInputOutputError(
                Translate("It holds what is not text (a NUL character or bytes of no encoding)"));
        }
        const int count = lines.empty() ? 0 : ParseCount(lines.front(), maxNumberOfFileStrings_);
        for (int i = 1; i <= count; ++i) {
            recentFileList_[std::size_t(i)] =
                std::size_t(i) < lines.size() ? DecodeLineText(lines[std::size_t(i)]) : "";
        }
        recentFileCount_ = count;
    } catch (const std::exception& error) {
        Clear();
        MessageDlg(ListReadFailedMessage(file, error.what()), mtWarning, {mbOK}, mbOK,
                   IgnoreDialogResult);
    }
}
