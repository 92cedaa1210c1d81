// The pictures of a sheet in the drawing format of the binary spreadsheet workbook: one picture
// store for the workbook (each distinct PNG image once) and one drawing for the sheet, a shape
// per image anchored to its cells, which moves with them and keeps its size.
#pragma once

#include <string>
#include <vector>

#include "platform/workbook/qmkSheet.h"

namespace qmk::platform {

struct XlsDrawing {
    // The body of the workbook's drawing group record; empty for a sheet without images.
    std::string Group;
    // Per image: the body of its drawing record (the first one opens the sheet's drawing) and
    // the body of the object record that follows it.
    std::vector<std::string> Shapes;
    std::vector<std::string> Objects;
};

XlsDrawing BuildXlsDrawing(const Sheet& sheet);

} // namespace qmk::platform
