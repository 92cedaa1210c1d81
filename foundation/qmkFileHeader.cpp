#include "foundation/qmkFileHeader.h"

#include <exception>
#include <string_view>

#include "foundation/qmkInputValidation.h"
#include "foundation/qmkStoredText.h"

namespace {

constexpr std::string_view DeletedMark = "Deleted";

// `text` without the blanks and control characters at either end.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

void TFileHeader::Clear() {
    VersionReference.clear();
    Filename.clear();
    FileDate.clear();
    IsDeleted = false;
}

void TFileHeader::SetData(const std::string& TheVersion, const std::string& TheFilename,
                          const std::string& TheFileDate, bool TheDeletedStatus) {
    VersionReference = ConvertToPointDecimalSeparator(TheVersion);
    Filename = TheFilename;
    FileDate = TheFileDate;
    IsDeleted = TheDeletedStatus;
}

void TFileHeader::SaveToText(qmk::platform::AnsiTextWriter& File) const {
    std::string line = VersionReference;
    line += DatabaseFieldSeparator;
    line += Filename;
    line += DatabaseFieldSeparator;
    line += FileDate;
    if (IsDeleted) {
        line += DatabaseFieldSeparator;
        line += DeletedMark;
    }
    File.WriteLine(line);
}

void TFileHeader::LoadFromText(qmk::platform::AnsiTextReader& File) {
    const std::string line = File.ReadLine();
    try {
        std::string_view rest = line;
        std::string_view fields[3];
        bool hasFourth = false;
        std::string_view fourth;
        for (int i = 0; i < 3; ++i) {
            const auto at = rest.find(DatabaseFieldSeparator);
            if (at == std::string_view::npos) {
                fields[i] = rest;
                rest = {};
                break;
            }
            fields[i] = rest.substr(0, at);
            rest.remove_prefix(at + DatabaseFieldSeparator.size());
            if (i == 2) {
                hasFourth = true;
                fourth = rest;
            }
        }
        VersionReference = fields[0];
        Filename = fields[1];
        FileDate = fields[2];
        IsDeleted = hasFourth && EqualsIgnoringCase(Trim(fourth), DeletedMark);
    } catch (const std::exception&) {
        throw EFileHeaderClass("TFileHeader.LoadFromText Failed");
    }
}
