// The calculation panels: one builder for the four kinds, with what differs between them in
// one table. A panel is its header, the input column in a scroll box, and the results panel
// that slides over the input column (built in qmkFormMainResultRows.cpp).
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkInactiveVeil.h"

#include "foundation/qmkTranslate.h"
#include "foundation/widgets/qmkAccessibility.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkNarrowComboBox.h"
#include "resources/qmkImageList.h"
#include "ui/main/qmkCalculationPanel.h"
#include "ui/main/qmkPanelBuilder.h"
#include "ui/main/qmkPanelLook.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <vector>

namespace qmk::ui::panels {

namespace {

using namespace qmk::resources;

constexpr std::array<TPanelKindRecord, TEnumCalculationsCount> PanelKinds = {{
    {"Find Pressure", "Pressure", "Calculate Pressure Drop", "Load Find Pressure Calculation",
     "Save Find Pressure Calculation", InputRowInternalDiameter, InputRowLength, InputRowFlow, true,
     "ButtonCalculatePressureDrop", "ImageButtonCalculatePressureDrop",
     "LabelButtonCalculatePressureDrop", "Button%1GasDatabases", "Labeldesktop%1Equation",
     "LabelButton%1Options", "ImageButton%1PipeFitting", "ImageButton%1Units", ImageSaveAs},
    {"Find Flow", "Flow", "Calculate Flow", "Load Find Flow Calculation",
     "Save Find Flow Calculation", InputRowInternalDiameter, InputRowLength, InputRowPressureLoss,
     false, "ButtonCalculate%1", "ImageButtonCalculate%1", "LabelButtonCalculate%1",
     "Button%1GasesDatabase", "LabelDesktop%1Equation", "LabelButton%1Options",
     "ImageButton%1PipeFittings", "ImageButton%1Units", ImageSaveAsGray},
    {"Find Diameter", "Diameter", "Calculate Diameter", "Load Find Diameter Calculation",
     "Save Find Diameter Calculation", InputRowPressureLoss, InputRowLength, InputRowFlow, false,
     "ButtonCalculate%1", "ImageButtonCalculate%1", "LabelButtonCalculate%1", "Button%1GasDatabase",
     "LabelDesktop%1Equation", "Label%1Options", "ImageButton%1PipeFitting", "Image%1Units",
     ImageSaveAsGray},
    {"Find Length", "Length", "Calculate Length", "Load Find Length Calculation",
     "Save Find Length Calculation", InputRowInternalDiameter, InputRowPressureLoss, InputRowFlow,
     true, "ButtonCalculate%1", "ImageButtonCalculate%1", "LabelButtonCalculate%1",
     "Button%1GasDatabase", "LabelDesktop%1Equation", "Label%1Options", "ImageButton%1PipeFittings",
     "Image%1Units", ImageSaveAsGray},
}};

} // namespace

const TPanelKindRecord& PanelKind(TEnumCalculations Kind) {
    return PanelKinds[static_cast<std::size_t>(Kind) % PanelKinds.size()];
}

QString ControlName(TEnumCalculations Kind, const char* Pattern) {
    return Pattern == nullptr ? QString()
                              : TFormMain::PanelControlName(Kind, QString::fromLatin1(Pattern));
}

QString ControlName(TEnumCalculations Kind, const TName& Name) {
    return ControlName(Kind, Name[Kind]);
}

TControlName TPanelNames::operator()(TPattern Pattern) const {
    if (Pattern.Text == nullptr) {
        return {};
    }
    return {ControlName(panel_.Kind, Pattern.Text),
            Pattern.Id != NoPanelControl ? &panel_.Controls[Pattern.Id] : nullptr};
}

TControlName TPanelNames::operator()(const TName& Name) const {
    const char* pattern = Name[panel_.Kind];
    if (pattern == nullptr) {
        return {};
    }
    const TPanelControlId id = Name.Id(panel_.Kind);
    return {ControlName(panel_.Kind, pattern),
            id != NoPanelControl ? &panel_.Controls[id] : nullptr};
}

QString Tr(const char* Text) {
    return QString::fromStdString(Translate(Text));
}

void SetImage(QLabel* Image, int Entry, QSize Size) {
    if (Image == nullptr) {
        return;
    }
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    Image->setPixmap(ImageListPixmap(Entry, Size, ratio < 2.0 ? 2.0 : ratio));
}

QLabel* NewImage(QWidget* Parent, const TControlName& Name, int Entry, QSize Size) {
    auto* image = Name.Apply(new QLabel(Parent));
    image->setFixedSize(Size);
    image->setScaledContents(true);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetImage(image, Entry, Size);
    return image;
}

QLabel* NewLabel(QWidget* Parent, const TControlName& Name, const QString& Text, int PixelSize) {
    auto* label = Name.Apply(new QLabel(Text, Parent));
    if (PixelSize > 0) {
        QFont font = label->font();
        font.setPixelSize(PixelSize);
        label->setFont(font);
    }
    return label;
}

QLineEdit* NewEdit(QWidget* Parent, const TControlName& Name, const QString& AccessibleName) {
    auto* edit = Name.Apply(new QLineEdit(Parent));
    edit->setAccessibleName(AccessibleName);
    edit->setMinimumWidth(60);
    edit->setFixedHeight(24);
    return edit;
}

QLineEdit* NewTabStopEdit(QWidget* Parent, const TControlName& Name) {
    auto* edit = Name.Apply(new QLineEdit(Parent));
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setFixedSize(1, 1);
    look::SetPaletteColour(edit, QPalette::Base, QColor(Qt::transparent));
    edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    return edit;
}

QComboBox* NewComboBox(QWidget* Parent, const TControlName& Name, const QString& AccessibleName) {
    QComboBox* comboBox = Name.Apply(new TNarrowComboBox(Parent, 4));
    comboBox->setAccessibleName(AccessibleName);
    comboBox->setFixedHeight(24);
    comboBox->setFocusPolicy(Qt::StrongFocus);
    return comboBox;
}

QFrame* NewRectangle(QWidget* Parent, const TControlName& Name) {
    auto* rectangle = Name.Apply(new QFrame(Parent));
    rectangle->setFrameShape(QFrame::Box);
    rectangle->setFrameShadow(QFrame::Plain);
    rectangle->setAutoFillBackground(true);
    return rectangle;
}

QWidget* NewHighlight(QWidget* Parent, const TControlName& Name, QWidget* Control,
                      QFrame** Highlight) {
    auto* cell = new QWidget(Parent);
    auto* layout = new QGridLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    Control->setParent(cell);
    layout->addWidget(Control, 0, 0);
    auto* highlight = Name.Apply(new QFrame(cell));
    highlight->setFrameShape(QFrame::Box);
    highlight->setFrameShadow(QFrame::Plain);
    highlight->setLineWidth(2);
    highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    look::SetFontColour(highlight, look::NoColour);
    layout->addWidget(highlight, 0, 0);
    highlight->raise();
    if (Highlight != nullptr) {
        *Highlight = highlight;
    }
    return cell;
}

QPushButton* NewImageButton(QWidget* Parent, const TControlName& Name,
                            const TControlName& ImageName, int Entry, QSize Size,
                            const TControlName& LabelName) {
    auto* button = Name.Apply(new QPushButton(Parent));
    button->setMinimumHeight(26);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(4);
    layout->addStretch();
    if (!ImageName.isEmpty()) {
        layout->addWidget(NewImage(button, ImageName, Entry, Size), 0, Qt::AlignVCenter);
    }
    if (!LabelName.isEmpty()) {
        QLabel* label = NewLabel(button, LabelName);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label, 0, Qt::AlignVCenter);
    }
    layout->addStretch();
    return button;
}

QToolButton* NewToolButton(QWidget* Parent, const TControlName& Name, const TControlName& ImageName,
                           int Entry, QSize Size, QSize ButtonSize) {
    auto* button = Name.Apply(new QToolButton(Parent));
    button->setAutoRaise(true);
    button->setFixedSize(ButtonSize);
    button->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NewImage(button, ImageName, Entry, Size), 0, Qt::AlignCenter);
    return button;
}

QScrollArea* NewScrollBox(QWidget* Parent, const TControlName& Name, QWidget* Content) {
    auto* scrollBox = Name.Apply(new QScrollArea(Parent));
    scrollBox->setFrameShape(QFrame::NoFrame);
    scrollBox->setWidgetResizable(true);
    scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox->setWidget(Content);
    Content->setAutoFillBackground(false); // setWidget fills it
    scrollBox->viewport()->setAutoFillBackground(false);
    return scrollBox;
}

QFrame* NewPadding(QWidget* Parent, const TControlName& Name) {
    QFrame* padding = NewRectangle(Parent, Name);
    padding->setFrameShape(QFrame::NoFrame);
    padding->setAutoFillBackground(false);
    return padding;
}

QGridLayout* NewInputGrid(QWidget* Row) {
    auto* grid = new QGridLayout(Row);
    grid->setContentsMargins(InputRowMargin, 1, InputRowMargin, 1);
    grid->setHorizontalSpacing(InputColumnSpacing);
    grid->setVerticalSpacing(2);
    grid->setColumnMinimumWidth(0, CaptionColumnWidth);
    grid->setColumnMinimumWidth(2, UnitColumnWidth);
    grid->setColumnMinimumWidth(3, ButtonColumnWidth);
    grid->setColumnStretch(1, 1);
    return grid;
}

// Calls Visit(cell, column, columnSpan) for each widget of the grid.
template <typename Visitor> void ForEachGridCell(QGridLayout& Grid, Visitor&& Visit) {
    for (int index = 0; index < Grid.count(); ++index) {
        int gridRow = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        Grid.getItemPosition(index, &gridRow, &column, &rowSpan, &columnSpan);
        if (QWidget* cell = Grid.itemAt(index)->widget()) {
            Visit(cell, column, columnSpan);
        }
    }
}

void FixInputGridColumns(QWidget* Content) {
    std::vector<QGridLayout*> grids;
    for (QWidget* row : Content->findChildren<QWidget*>()) {
        auto* grid = qobject_cast<QGridLayout*>(row->layout());
        if (grid != nullptr && grid->columnMinimumWidth(0) == CaptionColumnWidth) {
            grids.push_back(grid);
        }
    }
    // The captions take the width of the widest of them (at most their column's), so that the
    // edits get the rest of the row.
    int captionWidth = 0;
    for (QGridLayout* grid : grids) {
        ForEachGridCell(*grid, [&](QWidget* cell, int column, int columnSpan) {
            if (column == 0 && columnSpan == 1) {
                captionWidth = std::max(captionWidth, cell->sizeHint().width());
            }
        });
    }
    const std::array<int, 4> widths = {std::min(captionWidth, CaptionColumnWidth), 0,
                                       UnitColumnWidth, ButtonColumnWidth};
    for (QGridLayout* grid : grids) {
        bool hasButtonColumn = false;
        ForEachGridCell(*grid, [&](QWidget* cell, int column, int columnSpan) {
            if (columnSpan == 1 && widths[column] > 0) {
                cell->setFixedWidth(widths[column]);
            }
            hasButtonColumn = hasButtonColumn || column + columnSpan > 3;
        });
        grid->setColumnMinimumWidth(0, widths[0]);
        if (!hasButtonColumn) {
            // An empty column takes no spacing: hold its place so the row lines up.
            auto* place = new QWidget(grid->parentWidget());
            place->setFixedSize(ButtonColumnWidth, 1);
            grid->addWidget(place, 0, 3);
        }
    }
}

void SetCaption(QLabel* Caption, QWidget* Control) {
    if (Caption == nullptr || Control == nullptr) {
        return;
    }
    Caption->setBuddy(Control);
    Control->setAccessibleName(Caption->text());
}

void NameExpander(QWidget* Expander, QLineEdit* TabStop, const QString& Word) {
    const QString details = Word + QStringLiteral(" details");
    if (Expander != nullptr) {
        Expander->setAccessibleName(details);
        Expander->setAccessibleDescription(Tr("Show / hide additional information"));
    }
    if (TabStop != nullptr) {
        TabStop->setAccessibleName(QStringLiteral("Show / hide ") + details);
        TabStop->setAccessibleDescription(Tr("Show / hide additional information"));
    }
}

} // namespace qmk::ui::panels

using namespace qmk::ui::panels;
using namespace qmk::resources;

// ---- The builder ----

namespace {

// One row of the input column: a container of its own (shown, hidden and measured alone) with
// the input grid's columns.
QGridLayout* AddInputRow(QVBoxLayout* Column, QWidget* Parent, const TControlName& Name,
                         QWidget** Row = nullptr) {
    auto* row = Name.Apply(new QWidget(Parent));
    Column->addWidget(row);
    if (Row != nullptr) {
        *Row = row;
    }
    return NewInputGrid(row);
}

// A caption | value | unit row with its highlight rectangle around the edit.
struct TEditRow {
    QLabel* Caption;
    QLineEdit* Edit;
    QComboBox* Units;
};

TEditRow AddEditRow(QGridLayout* Grid, int GridRow, const TPanelNames& Name, TPattern Caption,
                    TPattern Edit, TPattern Units, TPattern Highlight, const char* CaptionText) {
    QWidget* parent = Grid->parentWidget();
    TEditRow row{};
    row.Caption = NewLabel(parent, Name(Caption), Tr(CaptionText));
    row.Edit = NewEdit(parent, Name(Edit), row.Caption->text());
    row.Units = NewComboBox(parent, Name(Units), Tr(CaptionText));
    Grid->addWidget(row.Caption, GridRow, 0);
    if (Highlight.Text != nullptr) {
        Grid->addWidget(NewHighlight(parent, Name(Highlight), row.Edit, nullptr), GridRow, 1);
    } else {
        Grid->addWidget(row.Edit, GridRow, 1);
    }
    Grid->addWidget(row.Units, GridRow, 2);
    // The caption is the edit's buddy and labels its unit box, "<caption> unit".
    SetCaption(row.Caption, row.Edit);
    qmk::ui::SetAccessibleUnitBox(row.Units, row.Caption);
    return row;
}

QPushButton* AddRowButton(QGridLayout* Grid, int GridRow, const TPanelNames& Name, TPattern Button,
                          TPattern Image, int Entry, TPattern Label) {
    QPushButton* button = NewImageButton(Grid->parentWidget(), Name(Button), Name(Image), Entry,
                                         QSize(16, 16), Name(Label));
    Grid->addWidget(button, GridRow, 3);
    return button;
}

} // namespace

void TFormMain::BuildPanelHeader(TCalculationPanel& Panel, QWidget* Parent) {
    const TEnumCalculations kind = Panel.Kind;
    const TPanelKindRecord& record = PanelKind(kind);
    const TPanelNames name(Panel);

    auto* header = new QWidget(Parent);
    name("Layout%1Header").Apply(header);
    header->setFixedHeight(50);
    Panel.Header = header;
    auto* headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(0, 0, 0, 0);
    QFrame* headerRectangle = NewRectangle(header, name("Rectangle%1Header"));
    headerRectangle->setFrameShape(QFrame::NoFrame);
    headerGrid->addWidget(headerRectangle, 0, 0);
    QLabel* swoosh = NewLabel(header, name("Image%1HeaderSwoosh"));
    swoosh->setPixmap(SwooshImage(60, QSize(140, 48), 2.0));
    swoosh->setFixedSize(140, 48);
    swoosh->setScaledContents(true);
    swoosh->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerGrid->addWidget(swoosh, 0, 0, Qt::AlignRight | Qt::AlignVCenter);

    auto* centred = new QWidget(header);
    name("Layout%1HeaderCentered").Apply(centred);
    auto* row = new QHBoxLayout(centred);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    QLabel* icon = NewImage(centred, name("Image%1HeaderQmkIcon"), ImageQmkIcon, QSize(45, 45));
    Panel.HeaderIcon = icon;
    row->addWidget(icon);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(5);
    titleLine->addWidget(NewLabel(centred, name("Label%1HeaderTitleFind"), Tr("Find"), 20));
    QLabel* word = NewLabel(centred, name("Label%1HeaderTitle%2"), Tr(record.HeaderWord), 20);
    QFont wordFont = word->font();
    wordFont.setBold(true);
    word->setFont(wordFont);
    titleLine->addWidget(word);
    titleLine->addStretch();
    titles->addLayout(titleLine);
    auto* pipeLine = new QHBoxLayout;
    pipeLine->setSpacing(5);
    pipeLine->addWidget(NewLabel(centred, name("Label%1HeaderSelectedMaterial"), {}, 11));
    pipeLine->addWidget(NewLabel(centred, name("Label%1HeaderSelectedPipe"), {}, 11));
    pipeLine->addStretch();
    titles->addLayout(pipeLine);
    row->addLayout(titles, 1);

    const QSize tool(26, 26);
    Panel.LoadButton = NewToolButton(centred, name("SpeedButton%1Load"), name("Image%1Load"),
                                     ImageOpen, QSize(16, 16), tool);
    Panel.SaveButton = NewToolButton(centred, name("SpeedButton%1Save"), name("Image%1Save"),
                                     record.SaveImageEntry, QSize(16, 16), tool);
    Panel.ScreenshotButton =
        NewToolButton(centred, name("SpeedButton%1Screenshot"), name("ImageButton%1Screenshot"),
                      ImageScreenshot, QSize(16, 16), tool);
    Panel.UnitsButton = NewToolButton(centred, name("SpeedButton%1Units"), name(record.UnitsImage),
                                      ImageUnits, QSize(16, 16), tool);
    Panel.UnitsImage = qobject_cast<QLabel*>(Panel.Controls[record.UnitsImage.Id]);
    for (QToolButton* button :
         {Panel.LoadButton, Panel.SaveButton, Panel.ScreenshotButton, Panel.UnitsButton}) {
        row->addWidget(button);
    }
    Panel.UnitsSystem = NewComboBox(centred, name("ComboBox%1UnitsSystem"), Tr("Units System"));
    PopulateUnitsSystemComboBox(Panel.UnitsSystem, UnitsSystemMetric);
    Panel.UnitsSystem->hide();
    headerGrid->addWidget(centred, 0, 0);
}

void TFormMain::BuildPanelInputs(TCalculationPanel& Panel, QWidget* Content, QVBoxLayout* Column) {
    const TEnumCalculations kind = Panel.Kind;
    const TPanelKindRecord& record = PanelKind(kind);
    const TPanelNames name(Panel);

    // Pipe: roughness, the second and third pipe rows, elevation change.
    QGridLayout* grid = AddInputRow(Column, Content, name("Layout%1InternalRoughness"));
    TEditRow roughness = AddEditRow(grid, 0, name, "Label%1InternalRoughness",
                                    "Edit%1InternalRoughness", "ComboBox%1InternalRoughnessUnits",
                                    "Rectangle%1InternalRoughnessHighlight", "Internal Roughness");
    Panel.InternalRoughnessEdit = roughness.Edit;
    Panel.InternalRoughnessUnits = roughness.Units;
    Panel.MaterialButton = AddRowButton(grid, 0, name, "Button%1Material", "ImageButton%1Material",
                                        ImageMaterial, "LabelButton%1Material");

    for (const TInputRowKind rowKind : {record.SecondPipeRow, record.ThirdPipeRow}) {
        if (rowKind == InputRowInternalDiameter) {
            grid = AddInputRow(Column, Content, name("Layout%1InternalDiameter"));
            TEditRow row = AddEditRow(grid, 0, name, "Label%1InternalDiameter",
                                      "Edit%1InternalDiameter", "ComboBox%1InternalDiameterUnits",
                                      "Rectangle%1InternalDiameterHighlight", "Internal Diameter");
            Panel.InternalDiameterEdit = row.Edit;
            Panel.InternalDiameterUnits = row.Units;
            Panel.InternalDiameterButton = AddRowButton(
                grid, 0, name, "Button%1InternalDiameter", "ImageButton%1InternalDiameter",
                ImageDiameter, "LabelButton%1InternalDiameter");
        } else if (rowKind == InputRowLength) {
            grid = AddInputRow(Column, Content, name("Layout%1Length"));
            TEditRow row = AddEditRow(grid, 0, name, "Label%1Length", "Edit%1Length",
                                      "ComboBox%1LengthUnits", nullptr, "Length");
            Panel.LengthEdit = row.Edit;
            Panel.LengthUnits = row.Units;
        } else {
            grid = AddInputRow(Column, Content, name("Layout%1PressureLoss"));
            TEditRow row = AddEditRow(grid, 0, name, "Label%1PressureLoss",
                                      "Edit%1PressureLossValue", "ComboBox%1PressureLossUnits",
                                      "Rectangle%1PressureLossValueHighlight", "Pressure Loss");
            Panel.PressureLossEdit = row.Edit;
            Panel.PressureLossUnits = row.Units;
        }
    }
    // The fittings button closes the pipe's third row, with the count of fittings under it.
    Panel.PipeFittingsButton =
        AddRowButton(grid, 0, name, "Button%1PipeFittings", record.PipeFittingsImage, ImageFittings,
                     "LabelButton%1PipeFittings");
    Panel.PipeFittingsLabel = NewLabel(grid->parentWidget(), name("Label%1PipeFittings"), {}, 11);
    Panel.PipeFittingsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(Panel.PipeFittingsLabel, 1, 1, 1, 3);

    grid = AddInputRow(Column, Content, name("Layout%1ElevationChange"));
    TEditRow elevation =
        AddEditRow(grid, 0, name, "Label%1ElevationChange", "Edit%1ElevationChange",
                   "ComboBox%1ElevationChangeUnits", nullptr, "Elevation Change");
    Panel.ElevationChangeEdit = elevation.Edit;
    Panel.ElevationChangeUnits = elevation.Units;
    {
        auto* cell = new QWidget(grid->parentWidget());
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(3);
        cellLayout->addWidget(
            NewImage(cell, name("ImageComboBox%1ElevationChange"), ImageElevation, QSize(16, 16)));
        Panel.ElevationChangeType =
            NewComboBox(cell, name("ComboBox%1ElevationChange"), Tr("Elevation Change"));
        qmk::ui::SetAccessibleUnitBox(Panel.ElevationChangeType, elevation.Caption,
                                      QStringLiteral("direction"));
        cellLayout->addWidget(Panel.ElevationChangeType, 1);
        // The selected direction's text; the combo box shows it itself.
        Panel.ElevationChangeTypeLabel = NewLabel(cell, name("LabelComboBox%1ElevationChange"));
        Panel.ElevationChangeTypeLabel->hide();
        grid->addWidget(cell, 0, 3);
    }

    // Fluid: name, gas options, viscosity and density, and the pressure of a gas.
    grid = AddInputRow(Column, Content, name("Layout%1Fluid"), &Panel.FluidRow);
    QLabel* fluidCaption = NewLabel(Panel.FluidRow, name("Label%1FluidHeader"), Tr("Fluid"));
    QFont bold = fluidCaption->font();
    bold.setBold(true);
    fluidCaption->setFont(bold);
    grid->addWidget(fluidCaption, 0, 0);
    Panel.FluidEdit = NewEdit(Panel.FluidRow, name("Edit%1FluidValue"), Tr("Fluid"));
    Panel.FluidValue = NewLabel(Panel.FluidEdit, name("Label%1FluidValue"));
    {
        auto* inside = new QHBoxLayout(Panel.FluidEdit);
        inside->setContentsMargins(6, 0, 4, 0);
        inside->addWidget(Panel.FluidValue);
        Panel.FluidValue->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The edit holds the fluid's name as its text for screen readers; the label over it
        // shows it. The label draws in the edit's text colour, which it keeps for itself.
        QPalette palette = Panel.FluidEdit->palette();
        QPalette labelPalette = Panel.FluidValue->palette();
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            labelPalette.setColor(group, QPalette::Text, palette.color(group, QPalette::Text));
        }
        Panel.FluidValue->setPalette(labelPalette);
        palette.setColor(QPalette::Text, Qt::transparent);
        Panel.FluidEdit->setPalette(palette);
    }
    grid->addWidget(NewHighlight(Panel.FluidRow, name("Rectangle%1FluidValueHighlight"),
                                 Panel.FluidEdit, nullptr),
                    0, 1, 1, 2);
    SetCaption(fluidCaption, Panel.FluidEdit);
    {
        auto* cell = new QWidget(Panel.FluidRow);
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(4);
        Panel.LiquidDatabaseButton =
            NewImageButton(cell, name("Button%1LiquidDatabase"), name("ImageButton%1Liquids"),
                           ImageLiquids, QSize(16, 16), {});
        Panel.GasDatabaseButton =
            NewImageButton(cell, name(record.GasDatabaseButton), name("ImageButton%1Gases"),
                           ImageGases, QSize(16, 20), {});
        cellLayout->addWidget(Panel.LiquidDatabaseButton);
        cellLayout->addWidget(Panel.GasDatabaseButton);
        grid->addWidget(cell, 0, 3);
    }
    grid->addWidget(NewLabel(Panel.FluidRow, name("Label%1FluidHeaderTemperature"), {}, 11), 1, 1,
                    1, 2);
    {
        // The gas method and Z factor, each inside its highlight.
        auto* gas = new QWidget(Panel.FluidRow);
        auto* gasLayout = new QHBoxLayout(gas);
        gasLayout->setContentsMargins(0, 0, 0, 0);
        gasLayout->setSpacing(4);
        QLabel* equation = NewLabel(gas, name(record.EquationLabel), {}, 12);
        Panel.EquationLabel = equation;
        QLabel* z = NewLabel(gas, name("LabelDesktop%1ZCompressionFactor"), {}, 12);
        QFrame* equationHighlight = nullptr;
        QFrame* zHighlight = nullptr;
        gasLayout->addWidget(NewHighlight(gas, name("RectangleDesktop%1EquationHighlight"),
                                          equation, &equationHighlight),
                             1);
        gasLayout->addWidget(
            NewHighlight(gas, name("RectangleDesktop%1ZCompressibilityHighlight"), z, &zHighlight));
        grid->addWidget(gas, 2, 0, 1, 3);
        Panel.FieldHighlights.push_back(equationHighlight);
        Panel.FieldHighlights.push_back(zHighlight);
    }
    Panel.OptionsButton =
        NewImageButton(Panel.FluidRow, name("Button%1Options"), name("ImageButton%1Options"),
                       ImageOptions, QSize(16, 16), name(record.OptionsButtonLabel));
    grid->addWidget(Panel.OptionsButton, 2, 3);

    QWidget* properties = nullptr;
    grid = AddInputRow(Column, Content, name("Layout%1ViscosityAndDensity"), &properties);
    int line = 0;
    struct TPropertyRow {
        TPattern Title, Value, Unit, Highlight;
        const char* Text;
    };
    static constexpr TPropertyRow propertyRows[] = {
        {"Label%1ViscosityTitle", "Label%1ViscosityValue", "Label%1ViscosityUnit",
         "Rectangle%1ViscosityHighlight", "Viscosity"},
        {"Label%1DensityTitle", "Label%1DensityValue", "Label%1DensityUnit",
         "Rectangle%1DensityHighlight", "Density"}};
    for (const auto& [title, value, unit, highlight, text] : propertyRows) {
        QLabel* caption = NewLabel(properties, name(title), Tr(text));
        QLabel* shown = NewLabel(properties, name(value));
        QLabel* shownUnit = NewLabel(properties, name(unit));
        qmk::ui::SetAccessibleValue(shown, caption, shownUnit);
        QFrame* frame = nullptr;
        grid->addWidget(caption, line, 0);
        grid->addWidget(NewHighlight(properties, name(highlight), shown, &frame), line, 1);
        grid->addWidget(shownUnit, line, 2, 1, 2);
        Panel.FieldHighlights.push_back(frame);
        ++line;
    }

    grid = AddInputRow(Column, Content, name("Layout%1PressureValue"), &Panel.PressureRow);
    TEditRow pressure =
        AddEditRow(grid, 0, name, "Label%1PressureValueTitle", "Edit%1PressureValue",
                   "ComboBox%1PressureUnits", "Rectangle%1PressureValueHighlight", "Pressure");
    Panel.PressureEdit = pressure.Edit;
    Panel.PressureUnits = pressure.Units;

    // The flow row, or Find Flow's pressure loss.
    if (record.FlowRow == InputRowPressureLoss) {
        grid = AddInputRow(Column, Content, name("Layout%1PressureLoss"));
        TEditRow row = AddEditRow(grid, 0, name, "Label%1PressureLoss", "Edit%1PressureLossValue",
                                  "ComboBox%1PressureLossUnits",
                                  "Rectangle%1PressureLossValueHighlight", "Pressure Loss");
        Panel.PressureLossEdit = row.Edit;
        Panel.PressureLossUnits = row.Units;
    } else {
        BuildPanelFlowRows(Panel, Content, Column);
    }

    auto* calculate = new QWidget(Content);
    name("Layout%1Calculate").Apply(calculate);
    auto* calculateLayout = new QHBoxLayout(calculate);
    calculateLayout->setContentsMargins(8, 10, 8, 6);
    Panel.CalculateButton =
        NewImageButton(calculate, name(record.CalculateButton), name(record.CalculateImage),
                       ImageCalculateWideArrow, QSize(16, 16), name(record.CalculateLabel));
    Panel.CalculateButton->setMinimumHeight(36);
    Panel.CalculateButton->setDefault(false);
    calculateLayout->addWidget(Panel.CalculateButton);
    Column->addWidget(calculate);
}

void TFormMain::BuildPanelFlowRows(TCalculationPanel& Panel, QWidget* Content,
                                   QVBoxLayout* Column) {
    const TEnumCalculations kind = Panel.Kind;
    const TPanelKindRecord& record = PanelKind(kind);
    const TPanelNames name(Panel);

    QWidget* host = Content;
    QVBoxLayout* hostColumn = Column;
    if (record.HasFlowCalculator) {
        Panel.FlowExpandable = new QWidget(Content);
        name("Layout%1FlowExpandable").Apply(Panel.FlowExpandable);
        hostColumn = new QVBoxLayout(Panel.FlowExpandable);
        hostColumn->setContentsMargins(0, 0, 0, 0);
        hostColumn->setSpacing(0);
        Column->addWidget(Panel.FlowExpandable);
        host = Panel.FlowExpandable;
    }
    QGridLayout* grid = AddInputRow(hostColumn, host, name("Layout%1FlowRow"), &Panel.FlowRow);
    Panel.FlowLabel = NewLabel(Panel.FlowRow, name("Label%1Flow"), Tr("Flow"));
    Panel.FlowEdit = NewEdit(Panel.FlowRow, name("Edit%1FlowValue"), Panel.FlowLabel->text());
    Panel.FlowUnits = NewComboBox(Panel.FlowRow, name("ComboBox%1FlowUnits"), Tr("Flow"));
    Panel.FlowRateType =
        NewComboBox(Panel.FlowRow, name("ComboBox%1FlowRateType"), Tr("Flow Rate Type"));
    QFont typeFont = Panel.FlowRateType->font();
    typeFont.setPixelSize(11);
    Panel.FlowRateType->setFont(typeFont);
    {
        auto* caption = new QWidget(Panel.FlowRow);
        auto* captionLayout = new QHBoxLayout(caption);
        captionLayout->setContentsMargins(0, 0, 0, 0);
        captionLayout->setSpacing(2);
        if (record.HasFlowCalculator) {
            Panel.FlowExpander = new TExpanderButton(caption);
            name("SpeedButton%1FlowExpander").Apply(Panel.FlowExpander);
            Panel.FlowExpander->setAccessibleName(Tr("Flow Rate Calculator"));
            captionLayout->addWidget(Panel.FlowExpander);
            Panel.FlowExpanderTabStop = NewTabStopEdit(caption, name("Edit%1FlowExpanderTabStop"));
            captionLayout->addWidget(Panel.FlowExpanderTabStop);
        }
        Panel.FlowLabel->setParent(caption);
        captionLayout->addWidget(Panel.FlowLabel, 1);
        grid->addWidget(caption, 0, 0);
    }
    grid->addWidget(
        NewHighlight(Panel.FlowRow, name("Rectangle%1FlowValueHighlight"), Panel.FlowEdit, nullptr),
        0, 1);
    grid->addWidget(Panel.FlowUnits, 0, 2);
    grid->addWidget(Panel.FlowRateType, 0, 3);
    SetCaption(Panel.FlowLabel, Panel.FlowEdit);
    qmk::ui::SetAccessibleUnitBox(Panel.FlowUnits, Panel.FlowLabel);
    qmk::ui::SetAccessibleLabel(Panel.FlowRateType, Panel.FlowLabel);
    NameExpander(nullptr, Panel.FlowExpanderTabStop, Tr("Flow Rate Calculator"));
    QLabel* typeCaption = NewLabel(Panel.FlowRateType, name("LabelComboBox%1FlowRateType"));
    typeCaption->hide();
    if (record.HasFlowCalculator) {
        Panel.FlowRateTypeLabel = NewLabel(Panel.FlowRow, name("Label%1FlowRateType"), {}, 10);
        grid->addWidget(Panel.FlowRateTypeLabel, 1, 0);
    }
    if (!record.HasFlowCalculator) {
        return;
    }

    // The flow-rate calculator: a velocity gives the flow at the start of the pipe.
    grid = AddInputRow(hostColumn, host, name("Layout%1FlowCalculator"), &Panel.FlowCalculator);
    TEditRow velocity =
        AddEditRow(grid, 0, name, "Label%1Velocity", "Edit%1FlowCalculatorVelocityValue",
                   "ComboBox%1FlowCalculatorVelocityUnits", nullptr, "Velocity");
    Panel.VelocityEdit = velocity.Edit;
    Panel.VelocityUnits = velocity.Units;
    QFrame* result = NewRectangle(Panel.FlowCalculator, name("Rectangle%1FlowCalculatorFlowValue"));
    result->setFrameShape(QFrame::NoFrame);
    result->setAutoFillBackground(false);
    auto* resultGrid = new QGridLayout(result);
    resultGrid->setContentsMargins(4, 2, 4, 2);
    resultGrid->setHorizontalSpacing(6);
    struct TFlowResultLine {
        TPattern Title, Value;
        int Line;
    };
    static constexpr TFlowResultLine resultLines[] = {
        {"Label%1FlowCalculatorFlowTitle", "Label%1FlowCalculatorFlowValue", 0},
        {"Label%1FlowCalculatorPressureTitle", "Label%1FlowCalculatorPressureValue", 1}};
    for (const auto& [title, value, line] : resultLines) {
        QLabel* caption = NewLabel(result, name(title), {}, 12);
        QLabel* shown = NewLabel(result, name(value), {}, 12);
        qmk::ui::SetAccessibleValue(shown, caption);
        resultGrid->addWidget(caption, line, 0);
        resultGrid->addWidget(shown, line, 1);
    }
    resultGrid->setColumnStretch(1, 1);
    grid->addWidget(result, 1, 0, 1, 3);
    auto* buttons = new QWidget(Panel.FlowCalculator);
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(4);
    Panel.FlowCalculatorCancelButton =
        NewImageButton(buttons, name("Button%1FlowCalculatorCancel"),
                       name("ImageButton%1FlowCalculatorCancel"), ImageCancel, QSize(16, 16), {});
    Panel.FlowCalculatorOKButton =
        NewImageButton(buttons, name("Button%1FlowCalculatorOK"),
                       name("ImageButton%1FlowCalculatorOK"), ImageOK, QSize(16, 16), {});
    Panel.FlowCalculatorCancelButton->setAccessibleName(Tr("Cancel"));
    Panel.FlowCalculatorOKButton->setAccessibleName(Tr("OK"));
    buttonsLayout->addWidget(Panel.FlowCalculatorCancelButton);
    buttonsLayout->addWidget(Panel.FlowCalculatorOKButton);
    grid->addWidget(buttons, 1, 3, Qt::AlignTop);
}

QWidget* TFormMain::CreateCalculationPanel(TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount) {
        return nullptr;
    }
    TCalculationPanel& panel = gPanels[Kind];
    panel = TCalculationPanel{};
    panel.Kind = Kind;
    const TPanelNames name(panel);

    auto* root = new QWidget;
    name("Layout%1Calculation").Apply(root);
    root->setAccessibleName(Tr(PanelKind(Kind).Title));
    panel.Calculation = root;
    auto* rootGrid = new QGridLayout(root);
    rootGrid->setContentsMargins(0, 0, 0, 0);
    panel.Background = NewRectangle(root, name("Rectangle%1Background"));
    rootGrid->addWidget(panel.Background, 0, 0);

    // The strip a collapsed column shows.
    panel.CalculationCollapsed = new QWidget(root);
    name("Layout%1CalculationCollapsed").Apply(panel.CalculationCollapsed);
    panel.CalculationCollapsed->setCursor(Qt::PointingHandCursor);
    auto* collapsedLayout = new QHBoxLayout(panel.CalculationCollapsed);
    collapsedLayout->setContentsMargins(0, 0, 0, 0);
    auto* collapsedCentred = new QWidget(panel.CalculationCollapsed);
    name("Layout%1CalculationCollapsedCentered").Apply(collapsedCentred);
    collapsedCentred->setFixedWidth(100);
    NewImage(collapsedCentred, name("Image%1CalculationCollapsedQmkIcon"), ImageQmkIcon,
             QSize(45, 45))
        ->move(27, 60);
    panel.CalculationCollapsedTitle = NewLabel(
        collapsedCentred, name("Label%1CalculationCollapsedTitle"), Tr(PanelKind(Kind).Title), 14);
    panel.CalculationCollapsedTitle->setWordWrap(true);
    panel.CalculationCollapsedTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    panel.CalculationCollapsedTitle->setGeometry(4, 150, 92, 60);
    collapsedLayout->addWidget(collapsedCentred, 0, Qt::AlignHCenter);
    panel.CalculationCollapsed->hide();
    rootGrid->addWidget(panel.CalculationCollapsed, 0, 0);

    auto* expanded = new QWidget(root);
    name("Layout%1CalculationExpanded").Apply(expanded);
    panel.CalculationExpanded = expanded;
    auto* expandedLayout = new QVBoxLayout(expanded);
    expandedLayout->setContentsMargins(0, 0, 0, 0);
    expandedLayout->setSpacing(0);
    BuildPanelHeader(panel, expanded);
    expandedLayout->addWidget(panel.Header);
    auto* line = new QFrame(expanded);
    name("Line%1Header").Apply(line);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    expandedLayout->addWidget(line);

    auto* content = new QWidget;
    auto* contentGrid = new QGridLayout(content);
    contentGrid->setContentsMargins(0, 0, 0, 0);
    auto* inputs = new QWidget(content);
    auto* column = new QVBoxLayout(inputs);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    BuildPanelInputs(panel, inputs, column);

    FixInputGridColumns(inputs);
    panel.TestModeButtons = new QWidget(inputs);
    name("Layout%1TestModeButtons").Apply(panel.TestModeButtons);
    auto* testLayout = new QHBoxLayout(panel.TestModeButtons);
    testLayout->addWidget(
        NewLabel(panel.TestModeButtons, name("Label%1TestModeCopyToOtherCalcsAndExecute")));
    panel.TestModeButtons->hide();
    column->addWidget(panel.TestModeButtons);
    panel.PipeDetailsScrollBoxPadding =
        NewPadding(inputs, name("Rectangle%1PipeDetailsVertScrollBoxPadding"));
    column->addWidget(panel.PipeDetailsScrollBoxPadding);
    column->addStretch(1);
    contentGrid->addWidget(inputs, 0, 0);
    panel.PipeDetailsOverlay = NewRectangle(content, name("Rectangle%1PipeDetailsOverlay"));
    panel.PipeDetailsOverlay->hide();
    contentGrid->addWidget(panel.PipeDetailsOverlay, 0, 0);
    QFrame* inactive = name("Rectangle%1InactiveOverlay").Apply(new TInactiveVeil(content));
    inactive->hide();
    contentGrid->addWidget(inactive, 0, 0);
    panel.CalculationScrollBox =
        NewScrollBox(expanded, name("VertScrollBox%1Calculation"), content);
    expandedLayout->addWidget(panel.CalculationScrollBox, 1);

    BuildResultsPanel(panel, expanded);
    rootGrid->addWidget(expanded, 0, 0);
    panel.Background->lower();
    WireCalculationPanel(Kind);
    return root;
}
