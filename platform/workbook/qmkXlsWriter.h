// Writes a sheet model as an .xls workbook: the binary format of the spreadsheet versions 97 to
// 2003, a "Workbook" stream of records inside a compound document, with the document properties
// in the summary information streams.
//
// That format holds 65536 rows of 256 columns and 255 characters of page footer; a sheet beyond
// those limits is refused with a message, nothing written. Colours are kept in the workbook's
// palette of 56: the model's colours replace palette entries, exact as long as a sheet uses no
// more than 56 of them (then the nearest one is taken). Images are PNG pictures anchored to
// their cells as the model anchors them.
//
// The file replaces `file` in one step, so a failed save leaves an existing file as it was.
#pragma once

#include <filesystem>
#include <string>

#include "platform/workbook/qmkSheet.h"

namespace qmk::platform {

// The bytes of the .xls file of `sheet`. Throws EWorkbookError for a sheet the format cannot
// hold.
std::string XlsFileBytes(const Sheet& sheet);

// Saves `sheet` as `file`. Never throws: a failure comes back with Success false and a message
// naming the file and the reason.
WorkbookSaveResult SaveSheetAsXls(const Sheet& sheet, const std::filesystem::path& file);

} // namespace qmk::platform
