/*
 * Builds and runs the modal options window of a calculation: the method of calculation with its
 * drag or efficiency, the compressibility model with Z, the atmospheric pressure with its unit,
 * and the standard volume conditions. OpenForm stores the calculation and calls exec; the show
 * event then makes workingCalculation_ as a copy of it and fills the controls from that copy, and
 * the change handlers here write to the copy rather than to the calculation passed in. Each combo
 * has a remembered index that is handed to UndoComboBoxWheelChange. The combo handlers are
 * detached with SetComboBoxChangeEvents whenever the code sets an index itself. The header,
 * background and popup take their colours from the calculation's colour scheme.
 */
#include "ui/windows/qmkFormOptions.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "foundation/qmkUnitLists.h"
#include "foundation/widgets/qmkAccessibility.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "platform/qmkDialogs.h"
#include "resources/qmkImageList.h"
#include "ui/windows/qmkWindowLook.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

// The program's options window; the destructor resets it to null when that window is destroyed.
TFormOptions* FormOptions = nullptr;

namespace {

// The item index is used directly as the method value (PopulateForm sets it from
// GasMethodOfCalculation), so the order must follow that enumeration; the texts are translated
// when the list is filled.
constexpr std::array<const char*, 7> MethodItems = {"General Fundamental Isothermal Flow Equation",
                                                    "Complete Isothermal Flow Equation",
                                                    "AGA Isothermal Flow Equation",
                                                    "Weymouth Isothermal Flow Equation",
                                                    "Panhandle A Isothermal Flow Equation",
                                                    "Panhandle B Isothermal Flow Equation",
                                                    "IGT Isothermal Flow Equation"};
// Indexed like MethodItems: PopulateForm selects ZCompressibilityModel by position, and
// ShowZDisplay switches on the same index.
constexpr std::array<const char*, 3> ZModelItems = {
    "Ideal Gas Law", "Custom Compressibility Factor", "CNGA Compressibility Factor"};
// Two blanks after the comma in the last two.
constexpr std::array<const char*, 7> StandardConditionsItems = {
    "0°C, 100.000 kPa.a",  "0°C, 101.325 kPa.a",  "15°C, 101.325 kPa.a", "20°C, 101.325 kPa.a",
    "25°C, 101.325 kPa.a", "60°F,  14.696 psi.a", "68°F,  14.696 psi.a"};
// Position i in the unit combo stands for AtmosphericUnits[i], so SetAtmosphericPressureUnit and
// GetComboBoxAtmosphericPressureUnit both map through this array; only absolute units are offered.
constexpr std::array<TUnit, 3> AtmosphericUnits = {unt_Bar_A, unt_Psi_A, unt_kPa_A};
// Indexed by the calculation kind to build the window title, so the order must follow
// TEnumCalculations.
constexpr std::array<const char*, TEnumCalculationsCount> CaptionNames = {
    "Find Pressure Options", "Find Flow Options", "Find Diameter Options", "Find Length Options"};

// Opaque ARGB colour of the thin bar under the header text.
constexpr QRgb HeaderBarColour = 0xFFF16721;
// Used both as the first size and as the minimum size, so the window can grow but never shrink
// below it.
constexpr int FormWidth = 500;
constexpr int FormHeight = 490;

// Translates the text first, then converts the resulting std::string to a QString.
QString Tr(const char* Text) {
    return QString::fromStdString(Translate(Text));
}

// Digits after the decimal point that the settings give for one kind of value; used wherever a
// number is formatted into an edit.
int PostDecimals(TEnumDecimals Kind) {
    return Settings->Decimals[Kind].PostDecimals;
}

// Bold 14-pixel section title; the caller sets the text and, usually, a buddy control.
QLabel* Title(const QString& Name, QWidget* Parent) {
    auto* label = new QLabel(Parent);
    label->setObjectName(Name);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(14);
    label->setFont(font);
    return label;
}

// Every combo of the window gets the wheel guard, which is why each change handler calls
// UndoComboBoxWheelChange with that combo's remembered index.
QComboBox* Combo(const QString& Name, QWidget* Parent) {
    auto* combo = new QComboBox(Parent);
    combo->setObjectName(Name);
    InstallComboBoxWheelGuard(combo);
    return combo;
}

// An empty edit shows "?". The digit limits are read from Settings when the edit is built, so a
// later change of the decimals settings does not reach this window's key filter.
QLineEdit* NumericEdit(const QString& Name, QWidget* Parent, TEnumDecimals Decimals) {
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(Name);
    edit->setPlaceholderText(QStringLiteral("?"));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(120);
    InstallEditKeyPressFloat(edit, false, Settings->Decimals[Decimals].PreDecimals,
                             Settings->Decimals[Decimals].PostDecimals);
    return edit;
}

} // namespace

TFormOptions::TFormOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormOptions"));
    InitialiseForm();
}

TFormOptions::~TFormOptions() {
    // Only a destroyed window that is the global one clears the global pointer.
    if (FormOptions == this) {
        FormOptions = nullptr;
    }
}

// ---- Building ----

void TFormOptions::InitialiseForm() {
    // With no calculation stored, FormShow does nothing, so the window stays empty until
    // SetCalculation has run.
    TheCalculation = nullptr;
    setModal(true);
    resize(FormWidth, FormHeight);
    setMinimumSize(FormWidth, FormHeight);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    background_ = new TRectangle(this);
    background_->setObjectName(QStringLiteral("RectangleDesktopBackground"));
    outer->addWidget(background_);
    auto* column = new QVBoxLayout(background_);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(10);
    // BuildHeader sets header_, which the next line adds, so it must run first.
    BuildHeader(background_);
    column->addWidget(header_);

    auto* body = new QWidget(background_);
    body->setObjectName(QStringLiteral("LayoutDesktop"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(20, 4, 20, 0);
    bodyColumn->setSpacing(14);
    // The sections create buttonHelp_, buttonReset_ and the four combos, which the connects below
    // use, so they must be built first.
    bodyColumn->addWidget(BuildMethodSection(body));
    bodyColumn->addWidget(BuildAtmosphereSection(body));
    bodyColumn->addWidget(BuildStandardConditionsSection(body));
    bodyColumn->addStretch(1);
    column->addWidget(body, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(20, 0, 20, 0);
    buttons->addStretch(1);
    buttonOk_ = new QPushButton(Tr("OK"), background_);
    buttonOk_->setObjectName(QStringLiteral("ButtonOk"));
    buttonOk_->setIcon(qmk::resources::ImageListIcon(qmk::resources::ImageOK, QSize(16, 16)));
    buttonOk_->setDefault(true);
    buttonCancel_ = new QPushButton(Tr("Cancel"), background_);
    buttonCancel_->setObjectName(QStringLiteral("ButtonCancel"));
    buttonCancel_->setIcon(
        qmk::resources::ImageListIcon(qmk::resources::ImageCancel, QSize(16, 16)));
    // No button is auto-default, so Enter triggers only OK and never the button that has focus.
    for (QPushButton* button : {buttonOk_, buttonCancel_}) {
        button->setMinimumSize(100, 30);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttonOk_->setDefault(true);
    column->addLayout(buttons);

    // Takes the focus before the window acts, so that no edit keeps it.
    buttonToTakeFocus_ = new QPushButton(background_);
    buttonToTakeFocus_->setObjectName(QStringLiteral("ButtonToTakeFocus"));
    // Zero size and flat, so the button never shows, yet it can still hold the focus.
    buttonToTakeFocus_->setFixedSize(0, 0);
    buttonToTakeFocus_->setFlat(true);
    buttonToTakeFocus_->setAccessibleName(QStringLiteral("ButtonToTakeFocus"));

    // The message shown over the window during the trial solve.
    popup_ = new TRectangle(this);
    popup_->setObjectName(QStringLiteral("LayoutDesktopPopup"));
    auto* popupLayout = new QHBoxLayout(popup_);
    popupLayout->setContentsMargins(16, 10, 16, 10);
    popupImage30_ = new QLabel(popup_);
    popupImage60_ = new QLabel(popup_);
    popupImage30_->setPixmap(qmk::resources::SwooshImage(30, QSize(40, 40)));
    popupImage60_->setPixmap(qmk::resources::SwooshImage(60, QSize(40, 40)));
    popupText_ = new QLabel(popup_);
    popupText_->setObjectName(QStringLiteral("LabelDesktopPopup"));
    popupLayout->addWidget(popupImage30_);
    popupLayout->addWidget(popupImage60_);
    popupLayout->addWidget(popupText_, 1);
    // Hidden until ShowPopupMessage places and shows it.
    popup_->hide();

    connect(buttonOk_, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(buttonCancel_, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    connect(buttonReset_, &QPushButton::clicked, this,
            [this] { ButtonDesktopAtmosphericPressureSetToDefaultClick(); });
    connect(buttonHelp_, &QToolButton::clicked, this,
            [this] { SpeedButtonDesktopMethodOfCalculationClick(); });
    // Attached before the lists are filled; the blockers below keep the handlers quiet while items
    // are added.
    SetComboBoxChangeEvents(true);

    // The lists, each filled silently once; item index = enumeration value.
    {
        const QSignalBlocker blockMethod(comboMethod_);
        const QSignalBlocker blockZ(comboZModel_);
        const QSignalBlocker blockStandard(comboStandardConditions_);
        const QSignalBlocker blockUnit(comboAtmosphereUnit_);
        // Added in the order of AtmosphericUnits, which keeps the index-to-unit mapping.
        for (TUnit unit : AtmosphericUnits) {
            comboAtmosphereUnit_->addItem(QString::fromStdString(GetPressureUnitName(unit)));
        }
        for (const char* item : MethodItems) {
            comboMethod_->addItem(Tr(item));
        }
        for (const char* item : ZModelItems) {
            comboZModel_->addItem(Tr(item));
        }
        for (const char* item : StandardConditionsItems) {
            // Not translated; the texts are UTF-8 because of the degree sign.
            comboStandardConditions_->addItem(QString::fromUtf8(item));
        }
    }
    // Run last, after every control of the order list exists.
    SetTabOrder();
}

void TFormOptions::BuildHeader(QWidget* Parent) {
    header_ = new TRectangle(Parent);
    header_->setObjectName(QStringLiteral("RectangleDesktopHeader"));
    header_->setFixedHeight(56);
    auto* layout = new QVBoxLayout(header_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(20, 0, 12, 0);
    headerText_ = new QLabel(header_);
    headerText_->setObjectName(QStringLiteral("LabelDesktopHeader"));
    QFont font = headerText_->font();
    font.setPixelSize(22);
    font.setBold(true);
    headerText_->setFont(font);
    row->addWidget(headerText_, 1);
    headerImage30_ = new QLabel(header_);
    headerImage30_->setObjectName(QStringLiteral("ImageDesktopHeader30"));
    headerImage30_->setPixmap(qmk::resources::SwooshImage(30, QSize(48, 48), devicePixelRatioF()));
    headerImage60_ = new QLabel(header_);
    headerImage60_->setObjectName(QStringLiteral("ImageDesktopHeader60"));
    headerImage60_->setPixmap(qmk::resources::SwooshImage(60, QSize(48, 48), devicePixelRatioF()));
    row->addWidget(headerImage30_);
    row->addWidget(headerImage60_);
    layout->addLayout(row, 1);
    auto* bar = new TRectangle(header_);
    bar->setObjectName(QStringLiteral("RectangleDesktopHeaderBar"));
    bar->setFixedHeight(3);
    bar->SetColours(HeaderBarColour);
    layout->addWidget(bar);
}

QWidget* TFormOptions::BuildMethodSection(QWidget* Parent) {
    auto* section = new QWidget(Parent);
    section->setObjectName(QStringLiteral("LayoutDesktopMethodOfCalculation"));
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    QLabel* title = Title(QStringLiteral("LabelDesktopMethodOfCalculationTitle"), section);
    title->setText(Tr("Method of Calculation"));
    buttonHelp_ = new QToolButton(section);
    buttonHelp_->setObjectName(QStringLiteral("SpeedButtonDesktopMethodOfCalculation"));
    buttonHelp_->setText(QStringLiteral("?"));
    buttonHelp_->setToolTip(Tr("Compressible flow equations"));
    buttonHelp_->setAccessibleName(Tr("Compressible flow equations"));
    buttonHelp_->setIcon(qmk::resources::ImageListIcon(qmk::resources::ImagePDF, QSize(16, 16)));
    buttonHelp_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto* titleRow = new QHBoxLayout();
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    titleRow->addWidget(buttonHelp_);
    grid->addLayout(titleRow, 0, 0, 1, 2);

    comboMethod_ = Combo(QStringLiteral("ComboBoxDesktopMethodOfCalculation"), section);
    title->setBuddy(comboMethod_);
    comboMethod_->setAccessibleName(Tr("Method of Calculation"));
    grid->addWidget(comboMethod_, 1, 0, 1, 2);

    layoutEfficiency_ = new QWidget(section);
    layoutEfficiency_->setObjectName(
        QStringLiteral("LayoutDesktopMethodOfCalculationPipelineEfficiency"));
    auto* efficiencyRow = new QHBoxLayout(layoutEfficiency_);
    efficiencyRow->setContentsMargins(0, 0, 0, 0);
    labelEfficiency_ = new QLabel(layoutEfficiency_);
    labelEfficiency_->setObjectName(
        QStringLiteral("LabelDesktopMethodOfCalculationPipelineEfficiency"));
    editEfficiency_ =
        NumericEdit(QStringLiteral("EditDesktopMethodOfCalculationPipelineEfficiency"),
                    layoutEfficiency_, DecimalsEfficiencyDrag);
    labelEfficiency_->setBuddy(editEfficiency_);
    efficiencyRow->addStretch(1);
    efficiencyRow->addWidget(labelEfficiency_);
    efficiencyRow->addWidget(editEfficiency_);
    grid->addWidget(layoutEfficiency_, 2, 0, 1, 2);

    QLabel* zTitle = new QLabel(Tr("Compressibility"), section);
    zTitle->setObjectName(QStringLiteral("LabelDesktopMethodOfCalculationZCompressibilityModel"));
    comboZModel_ =
        Combo(QStringLiteral("ComboBoxDesktopMethodOfCalculationZCompressibilityModel"), section);
    zTitle->setBuddy(comboZModel_);
    comboZModel_->setAccessibleName(zTitle->text());
    grid->addWidget(zTitle, 3, 0);
    grid->addWidget(comboZModel_, 3, 1);

    layoutZ_ = new QWidget(section);
    layoutZ_->setObjectName(
        QStringLiteral("LayoutDesktopMethodOfCalculationZCompressibilityFactor"));
    auto* zRow = new QHBoxLayout(layoutZ_);
    zRow->setContentsMargins(0, 0, 0, 0);
    auto* zLabel = new QLabel(QStringLiteral("Z = "), layoutZ_);
    zLabel->setObjectName(QStringLiteral("LabelDesktopMethodOfCalculationZCompressibilityFactor"));
    editZ_ = NumericEdit(QStringLiteral("EditDesktopMethodOfCalculationZCompressibilityFactor"),
                         layoutZ_, DecimalsZCompressibilityFactor);
    zLabel->setBuddy(editZ_);
    editZ_->setAccessibleName(Tr("Z Compressibility Factor"));
    labelZCalculated_ = new QLabel(layoutZ_);
    labelZCalculated_->setObjectName(
        QStringLiteral("LabelDesktopMethodOfCalculationZCompressibilityFactorCalculated"));
    labelZCalculated_->setFixedWidth(120);
    labelZCalculated_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelZCalculated_->setIndent(6);
    zRow->addStretch(1);
    zRow->addWidget(zLabel);
    zRow->addWidget(editZ_);
    zRow->addWidget(labelZCalculated_);
    grid->addWidget(layoutZ_, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return section;
}

QWidget* TFormOptions::BuildAtmosphereSection(QWidget* Parent) {
    auto* section = new QWidget(Parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* titleRow = new QHBoxLayout();
    titleAtmosphere_ = Title(QStringLiteral("LabelDesktopAtmosphericPressureTitle"), section);
    titleAtmosphere_->setText(Tr("Atmospheric Pressure"));
    subtitleAtmosphere_ = new QLabel(section);
    subtitleAtmosphere_->setObjectName(QStringLiteral("LabelDesktopAtmosphericPressureSubtitle"));
    subtitleAtmosphere_->setText(QStringLiteral("(") + Tr("Cannot be changed in results mode") +
                                 QStringLiteral(")"));
    titleRow->addWidget(titleAtmosphere_);
    titleRow->addWidget(subtitleAtmosphere_);
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    layoutAtmosphere_ = new QWidget(section);
    layoutAtmosphere_->setObjectName(QStringLiteral("LayoutDesktopAtmosphericPressure"));
    auto* row = new QHBoxLayout(layoutAtmosphere_);
    row->setContentsMargins(0, 0, 0, 0);
    editAtmosphere_ = NumericEdit(QStringLiteral("EditDesktopAtmosphericPressure"),
                                  layoutAtmosphere_, DecimalsAtmosphericPressure);
    titleAtmosphere_->setBuddy(editAtmosphere_);
    editAtmosphere_->setAccessibleName(Tr("Atmospheric Pressure"));
    comboAtmosphereUnit_ =
        Combo(QStringLiteral("ComboBoxDesktopAtmosphericPressureUnits"), layoutAtmosphere_);
    qmk::ui::SetAccessibleUnitBox(comboAtmosphereUnit_, titleAtmosphere_, QStringLiteral("unit"),
                                  Tr("Atmospheric Pressure"));
    comboAtmosphereUnit_->setFixedWidth(90);
    buttonReset_ = new QPushButton(Tr("Reset"), layoutAtmosphere_);
    buttonReset_->setObjectName(QStringLiteral("ButtonDesktopAtmosphericPressureSetToDefault"));
    buttonReset_->setAutoDefault(false);
    buttonReset_->setAccessibleName(Tr("Reset") + QStringLiteral(" ") + Tr("Atmospheric Pressure"));
    row->addWidget(editAtmosphere_);
    row->addWidget(comboAtmosphereUnit_);
    row->addStretch(1);
    row->addWidget(buttonReset_);
    column->addWidget(layoutAtmosphere_);
    return section;
}

QWidget* TFormOptions::BuildStandardConditionsSection(QWidget* Parent) {
    auto* section = new QWidget(Parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* title =
        Title(QStringLiteral("LabelDesktopGasFlowTemperaturePressureModelTitle"), section);
    title->setText(Tr("Standard Volume Conditions @"));
    comboStandardConditions_ =
        Combo(QStringLiteral("ComboBoxDesktopGasFlowTemperaturePressureModel"), section);
    title->setBuddy(comboStandardConditions_);
    comboStandardConditions_->setAccessibleName(Tr("Standard Volume Conditions @"));
    column->addWidget(title);
    auto* row = new QHBoxLayout();
    row->addWidget(comboStandardConditions_);
    row->addStretch(1);
    column->addLayout(row);
    return section;
}

void TFormOptions::SetTabOrder() {
    // Every control loses its tab stop first, so only the ten listed here are reached with Tab, in
    // this order.
    DisableFormTabStops(this);
    const std::array<QWidget*, 10> order = {
        comboMethod_,    editEfficiency_,      comboZModel_, editZ_,
        editAtmosphere_, comboAtmosphereUnit_, buttonReset_, comboStandardConditions_,
        buttonOk_,       buttonCancel_};
    for (QWidget* control : order) {
        SetWidgetTabStop(control, true);
    }
    // Chains each pair, first to second, second to third and so on, from the method combo to
    // Cancel.
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TFormOptions::SetComboBoxChangeEvents(bool Attach) {
    // Asking for the state already set does nothing, so calls never stack duplicate connections.
    if (Attach == handlersAttached_) {
        return;
    }
    handlersAttached_ = Attach;
    for (QComboBox* combo :
         {comboMethod_, comboZModel_, comboStandardConditions_, comboAtmosphereUnit_}) {
        // Removes every connection from the combo to this window, so a detach leaves none of the
        // four handlers.
        combo->disconnect(this);
    }
    if (!Attach) {
        return;
    }
    connect(comboMethod_, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxDesktopMethodOfCalculationChange(); });
    connect(comboZModel_, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxDesktopMethodOfCalculationZCompressibilityModelChange(); });
    connect(comboStandardConditions_, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxDesktopGasFlowTemperaturePressureModelChange(); });
    connect(comboAtmosphereUnit_, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxDesktopAtmosphericPressureUnitsChange(); });
}

// ---- Opening and showing ----

void TFormOptions::OpenForm(TCalculation& TheCalculation) {
    // exec shows the window modally; the show event then runs FormShow with the calculation stored
    // here.
    SetCalculation(TheCalculation);
    exec();
}

void TFormOptions::SetCalculation(TCalculation& TheCalculation) {
    // Each opening clears the calculation's warning flag and this window's saved and changed
    // flags.
    TheCalculation.DisplayGasOptionsWarning = false;
    gSaved = false;
    gZCompressibilityFactorChanged = false;
    gAtmosphericPressureChanged = false;
    gMethodOfCalculationChanged = false;
    // Only the address is kept, so the calculation must outlive this window's use of it.
    this->TheCalculation = &TheCalculation;
    const bool results = TheCalculation.IsResultsMode;
    // In results mode the whole atmospheric row is disabled and the subtitle explaining why
    // appears.
    layoutAtmosphere_->setEnabled(!results);
    titleAtmosphere_->setEnabled(!results);
    subtitleAtmosphere_->setVisible(results);
}

void TFormOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFormOptions::FormShow() {
    if (TheCalculation == nullptr) {
        return;
    }
    // A fresh copy at each showing, so a change left from an earlier cancelled opening never
    // carries over.
    workingCalculation_ = std::make_unique<TCalculation>(TheCalculation->CalculationName);
    workingCalculation_->Copy(*TheCalculation);
    for (QLineEdit* edit : {editEfficiency_, editZ_, editAtmosphere_}) {
        ShowClearEditButton(edit, Settings->ShowClearEditButtons);
    }
    PopulateForm();
    // Done after PopulateForm, once the Z model combo has its items and width.
    comboStandardConditions_->setFixedWidth(comboZModel_->width());
    InitialiseFormForCalculation();
    popup_->hide();
    // Centred on the parent's top-level window, or with null when the window has no parent.
    CentreFormOnMainForm(parentWidget() != nullptr ? parentWidget()->window() : nullptr, this);
}

void TFormOptions::PopulateForm() {
    const TCalculation& c = *workingCalculation_;
    // Handlers are detached while indices are set, so no change handler runs, and no wheel undo,
    // during filling.
    SetComboBoxChangeEvents(false);
    comboMethod_->setCurrentIndex(c.GasMethodOfCalculation);
    // currentIndex rather than the stored value, so an out-of-range value from the calculation
    // becomes whatever the combo kept.
    methodIndex_ = comboMethod_->currentIndex();
    editEfficiency_->setText(QString::fromStdString(
        FormatFixedDecimals(PostDecimals(DecimalsEfficiencyDrag), c.PipelineEfficiency)));
    comboZModel_->setCurrentIndex(c.ZCompressibilityModel);
    zModelIndex_ = comboZModel_->currentIndex();
    editZ_->setText(QString::fromStdString(FormatFixedDecimals(
        PostDecimals(DecimalsZCompressibilityFactor), c.ZCompressibilityFactor)));
    // Taken before ShowZDisplay, which for the ideal gas model overwrites editZ_ with 1, so
    // shownZText_ holds the calculation's stored factor.
    shownEfficiencyText_ = editEfficiency_->text();
    shownZText_ = editZ_->text();
    ShowEfficiencyRow(methodIndex_);
    ShowZDisplay(zModelIndex_);
    FillAtmosphericPressureEdit();
    SetAtmosphericPressureUnit(c.AtmosphericPressureUnit);
    // Read back after SetAtmosphericPressureUnit, which leaves the index unchanged when the unit
    // is not among AtmosphericUnits.
    atmosphericUnitIndex_ = comboAtmosphereUnit_->currentIndex();
    comboStandardConditions_->setCurrentIndex(c.GasFlowTemperaturePressureModel);
    standardConditionsIndex_ = comboStandardConditions_->currentIndex();
    SetComboBoxChangeEvents(true);
}

void TFormOptions::InitialiseFormForCalculation() {
    const TEnumCalculations kind = workingCalculation_->CalculationName;
    headerText_->setText(Tr("Options"));
    // The window title names the kind of calculation, for instance "Find Flow Options".
    setWindowTitle(QStringLiteral("Quenmark - ") + Tr(CaptionNames[kind]));
    const TCalculationColourScheme& scheme = CalculationColourScheme[kind];
    // The background takes the scheme's background colour for both of its colour arguments.
    background_->SetColours(scheme[ColourEntryBackground], scheme[ColourEntryBackground]);
    header_->SetColours(scheme[ColourEntryHeader]);
    // A scheme entry of 1 shows the 60 image; any other value shows the 30 image.
    const bool sixty = scheme[ColourEntryHeaderImage] == 1;
    headerImage30_->setVisible(!sixty);
    headerImage60_->setVisible(sixty);
}

void TFormOptions::ShowEfficiencyRow(int Method) {
    // Methods outside AGA through IGT have no drag or efficiency, so the row is hidden and its
    // text stays as it was.
    if (Method < AGAIsothermalFlowEquation || Method > IGTIsothermalFlowEquation) {
        layoutEfficiency_->setVisible(false);
        return;
    }
    // AGA asks for a drag factor; the other methods in the range ask for an efficiency, and label
    // and accessible name follow.
    const char* prefix = Method == AGAIsothermalFlowEquation ? "Drag" : "Efficiency";
    labelEfficiency_->setText(Tr(prefix) + QStringLiteral(" = "));
    editEfficiency_->setAccessibleName(Tr(prefix));
    layoutEfficiency_->setVisible(true);
}

void TFormOptions::ShowZDisplay(int Model) {
    // Edit and label are first hidden and disabled, so each model below only turns on what it
    // needs, and an unknown model shows neither.
    editZ_->setEnabled(false);
    editZ_->setVisible(false);
    labelZCalculated_->setVisible(false);
    switch (Model) {
    case IdealGasLawModel:
        // The ideal gas law shows Z as a fixed 1, visible but not editable.
        editZ_->setText(QString::fromStdString(
            FormatFixedDecimals(PostDecimals(DecimalsZCompressibilityFactor), 1.0)));
        editZ_->setVisible(true);
        break;
    case CustomZModel:
        editZ_->setVisible(true);
        editZ_->setEnabled(true);
        break;
    case CNGAModel:
        // CNGA shows no edit, only the word Calculated.
        labelZCalculated_->setText(Tr("Calculated"));
        labelZCalculated_->setVisible(true);
        break;
    default:
        break;
    }
    // The clear button appears only when the settings ask for it and the edit can be typed in,
    // which is the custom model alone.
    ShowClearEditButton(editZ_, Settings->ShowClearEditButtons && editZ_->isEnabled());
}

void TFormOptions::SetAtmosphericPressureUnit(TUnit Unit) {
    // Linear search of the three units; the first match selects its position.
    for (std::size_t i = 0; i < AtmosphericUnits.size(); ++i) {
        if (AtmosphericUnits[i] == Unit) {
            comboAtmosphereUnit_->setCurrentIndex(static_cast<int>(i));
            return;
        }
    }
    // A unit that is not in the list leaves the combo where it was and reports an error.
    MessageDlg(Translate("SetAtmosphericPressureUnit - failed to set atmospheric pressure unit"),
               mtError, {mbOK}, mbOK, IgnoreDialogResult);
}

TUnit TFormOptions::GetComboBoxAtmosphericPressureUnit() const {
    const int index = comboAtmosphereUnit_->currentIndex();
    // An index of -1, as for an empty combo, also lands here: after the error, bar absolute is
    // returned.
    if (index < 0 || index >= static_cast<int>(AtmosphericUnits.size())) {
        MessageDlg(
            Translate(
                "GetComboBoxAtmosphericPressureUnit - failed to get atmospheric pressure unit"),
            mtError, {mbOK}, mbOK, IgnoreDialogResult);
        return unt_Bar_A;
    }
    return AtmosphericUnits[index];
}

double TFormOptions::ConversionAtmosphere_bar_a() const {
    const double atmosphere = workingCalculation_->AtmosphericPressure_bar_a;
    // A stored value that is NaN or infinite falls back to the default, so a conversion still has
    // a usable atmosphere.
    return std::isfinite(atmosphere) ? atmosphere : DefaultAtmosphericPressure_bar_a;
}

void TFormOptions::FillAtmosphericPressureEdit() {
    // One that is no number (from a file) cannot be shown: the edit asks for a value.
    std::string text;
    try {
        // Any exception leaves the edit empty, so it shows the "?" placeholder instead of a value.
        text = workingCalculation_->GetAtmosphericPressureValue(CalculationModeEdit, false);
    } catch (const std::exception&) {
        text.clear();
    }
    editAtmosphere_->setText(QString::fromStdString(text));
    // The text and unit are recorded as shown, with the text taken from the edit itself.
    shownAtmosphereText_ = editAtmosphere_->text();
    shownAtmosphereUnit_ = workingCalculation_->AtmosphericPressureUnit;
}

// ---- Changes of the controls ----

void TFormOptions::ComboBoxDesktopMethodOfCalculationChange() {
    bool undone = false;
    // When the wheel change is undone, the remembered index stays and the efficiency row is left
    // alone.
    UndoComboBoxWheelChange(comboMethod_, methodIndex_, undone);
    const int index = comboMethod_->currentIndex();
    // Indices past IGT, or -1, are not methods, so nothing is remembered or shown for them.
    if (undone || index < 0 || index > IGTIsothermalFlowEquation) {
        return;
    }
    methodIndex_ = index;
    ShowEfficiencyRow(index);
}

void TFormOptions::ComboBoxDesktopMethodOfCalculationZCompressibilityModelChange() {
    bool undone = false;
    UndoComboBoxWheelChange(comboZModel_, zModelIndex_, undone);
    const int index = comboZModel_->currentIndex();
    // Only the three models up to CNGA are accepted.
    if (undone || index < 0 || index > CNGAModel) {
        return;
    }
    zModelIndex_ = index;
    ShowZDisplay(index);
}

void TFormOptions::ComboBoxDesktopGasFlowTemperaturePressureModelChange() {
    bool undone = false;
    UndoComboBoxWheelChange(comboStandardConditions_, standardConditionsIndex_, undone);
    const int index = comboStandardConditions_->currentIndex();
    // The last standard condition ends the accepted range; nothing else follows a valid change
    // here but remembering the index.
    if (undone || index < 0 || index > std_68degF_14pt696Psi) {
        return;
    }
    standardConditionsIndex_ = index;
}

void TFormOptions::ComboBoxDesktopAtmosphericPressureUnitsChange() {
    bool undone = false;
    UndoComboBoxWheelChange(comboAtmosphereUnit_, atmosphericUnitIndex_, undone);
    // A change before any showing has no copy to write to and is ignored.
    if (undone || workingCalculation_ == nullptr) {
        return;
    }
    TCalculation& c = *workingCalculation_;
    const TUnit newUnit = GetComboBoxAtmosphericPressureUnit();
    // An empty edit or a text that does not parse keeps the stored pressure; only the unit
    // changes, below.
    if (!editAtmosphere_->text().trimmed().isEmpty()) {
        bool ok = false;
        const double value = GetEditFloatValue(editAtmosphere_, ok, true, false);
        if (ok) {
            // The pressure stays the same; it is only shown in another unit.
            c.AtmosphericPressure_bar_a = ConvertGaugeAbsolutePressure(
                c.AtmosphericPressureUnit, unt_Bar_A, value, ConversionAtmosphere_bar_a());
            c.AtmosphericPressureUnit = newUnit;
            // Refills the edit in the new unit from the value just stored.
            FillAtmosphericPressureEdit();
        }
    }
    atmosphericUnitIndex_ = comboAtmosphereUnit_->currentIndex();
    // Set again for the case where the edit was empty or did not parse, so the unit follows the
    // combo in every accepted case.
    c.AtmosphericPressureUnit = newUnit;
}

void TFormOptions::ButtonDesktopAtmosphericPressureSetToDefaultClick() {
    // The question names the default in bar absolute, formatted with the atmospheric decimals.
    const std::string text = Translate("Set atmospheric pressure to the default value") + ": " +
                             FormatFixedDecimals(PostDecimals(DecimalsAtmosphericPressure),
                                                 DefaultAtmosphericPressure_bar_a) +
                             " " + GetUnitSymbol(unt_Bar_A) + "?";
    const TModalResult answer = MessageDlg(text, mtConfirmation, mbYesNo, mbNo);
    // Focus moves after the dialog closes, so no edit is left holding it.
    TakeFocus();
    if (answer != mrYes || workingCalculation_ == nullptr) {
        return;
    }
    // Detached so that setting the combo to bar absolute does not run the unit-change handler,
    // which would convert the edit text again.
    SetComboBoxChangeEvents(false);
    workingCalculation_->AtmosphericPressure_bar_a = DefaultAtmosphericPressure_bar_a;
    workingCalculation_->AtmosphericPressureUnit = unt_Bar_A;
    FillAtmosphericPressureEdit();
    SetAtmosphericPressureUnit(unt_Bar_A);
    // Remembered after the programmatic change, so a later wheel undo returns to bar absolute.
    atmosphericUnitIndex_ = comboAtmosphereUnit_->currentIndex();
    SetComboBoxChangeEvents(true);
}

void TFormOptions::ButtonCancelClick() {
    TakeFocus();
    // Focus moves before reject, so any edit loses it first.
    reject();
}

void TFormOptions::keyPressEvent(QKeyEvent* event) {
    // Escape goes through the Cancel path, moving the focus before the window closes, instead of
    // QDialog's own handling.
    if (event->key() == Qt::Key_Escape) {
        ButtonCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormOptions::TakeFocus() {
    // Moving focus to the hidden button makes whichever edit had it lose it.
    buttonToTakeFocus_->setFocus(Qt::OtherFocusReason);
}

// ---- The popup ----

void TFormOptions::ShowPopupMessage(const std::string& Text, bool Show) {
    // Hiding needs no text or colours.
    if (!Show) {
        popup_->hide();
        return;
    }
    // With no copy yet, the Find Pressure scheme is used.
    const TEnumCalculations kind =
        workingCalculation_ ? workingCalculation_->CalculationName : CalculationFindPressure;
    const TCalculationColourScheme& scheme = CalculationColourScheme[kind];
    popupText_->setText(QString::fromStdString(Text));
    popup_->SetColours(scheme[ColourEntryBackground], scheme[ColourEntryBorder]);
    // Unlike the header, only entry 0 shows the 30 image and entry 1 the 60 image, so another
    // value shows neither.
    popupImage30_->setVisible(scheme[ColourEntryHeaderImage] == 0);
    popupImage60_->setVisible(scheme[ColourEntryHeaderImage] == 1);
    popup_->adjustSize();
    // At least 300 pixels wide, then centred on the window and raised above every other child.
    popup_->resize(std::max(popup_->width(), 300), popup_->height());
    popup_->move((width() - popup_->width()) / 2, (height() - popup_->height()) / 2);
    popup_->raise();
    popup_->show();
    // repaint paints at once, so the popup appears even when no event loop runs before the work
    // that follows.
    popup_->repaint();
}

void TFormOptions::ShowVerifyingPopup() {
    ShowPopupMessage(Translate("Verifying calculation options") + "...", true);
}

void TFormOptions::HidePopup() {
    // The text is ignored when hiding.
    ShowPopupMessage("", false);
}
