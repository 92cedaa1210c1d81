#include "ui/windows/qmkFormGasDataCalculator.h"

#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "foundation/widgets/qmkAccessibility.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "foundation/widgets/qmkTimer.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "model/qmkCalculations.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkDialogs.h"
#include "ui/windows/qmkButtonToTakeFocus.h"
#include "ui/windows/qmkWindowLook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <exception>

TFormGasDataCalculator* FormGasDataCalculator = nullptr;

namespace {

QString Tr(const char* Text) {
    return QString::fromStdString(Translate(Text));
}

constexpr double Atmosphere_bar_a = 1.01325;

// The window reads its unit boxes by index, in the order of the unit lists.
constexpr std::array<TUnit, 3> TemperatureUnits = {unt_degrees_C, unt_degrees_F, unt_degrees_K};
constexpr std::array<TUnit, 6> PressureUnits = {unt_Bar_G, unt_Psi_G, unt_kPa_G,
                                                unt_Bar_A, unt_Psi_A, unt_kPa_A};
constexpr std::array<TUnit, 2> DensityUnits = {unt_kg_m3, unt_lb_ft3};

template <std::size_t N>
TUnit UnitAt(const std::array<TUnit, N>& Units, int Index, TUnit Otherwise) {
    return Index >= 0 && Index < static_cast<int>(N) ? Units[static_cast<std::size_t>(Index)]
                                                     : Otherwise;
}

const char* const ResultTitles[] = {"Density", "Compressibility Factor", "Real Density",
                                    "Viscosity", "Specific Heat Ratio"};
const char* const ResultNames[] = {
    "LabelDesktopGasDataCalcDensityValue", "LabelDesktopGasDataCalcZValue",
    "LabelDesktopGasDataCalcRealDensityValue", "LabelDesktopGasDataCalcViscosityValue",
    "LabelDesktopGasDataCalcSpecificHeatRatioValue"};

std::string RangeMessage() {
    return Translate("Cannot calculate gas data for the given temperature and pressure condition") +
           "." + "\r\r" +
           Translate("The values specified may be outside of the range of conditions for which the "
                     "software can calculate the gas properties") +
           " " + "(" +
           Translate("this includes conditions at which the gas approaches a change of state or "
                     "conditions where the gas has already changed state") +
           ")" + "." + "\r\r" +
           Translate("Please check appropriate values have been entered in the correct units and "
                     "try again") +
           ".";
}

void Inform(const std::string& Text) {
    MessageDlg(Text, mtInformation, {mbOK}, mbOK);
}

} // namespace

TFormGasDataCalculator::TFormGasDataCalculator(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormGasDataCalculator"));
    setModal(true);
    setWindowTitle(Tr("Gas Data Calculator"));
    BuildForm();
    LoadGasDataFileList(GasDataFileExtension);
    ConnectHandlers();
    editTemperature_->clear();
    editPressure_->clear();
}

TFormGasDataCalculator::~TFormGasDataCalculator() {
    if (FormGasDataCalculator == this) {
        FormGasDataCalculator = nullptr;
    }
}

void TFormGasDataCalculator::BuildForm() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    background_ = new TRectangle(this);
    background_->setObjectName(QStringLiteral("RectangleDesktopGasDataCalcBackground"));
    outer->addWidget(background_);
    auto* grid = new QGridLayout(background_);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    int row = 0;
    const auto caption = [&](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, background_);
        windowlook::SetBold(label);
        if (buddy != nullptr) {
            label->setBuddy(buddy);
        }
        grid->addWidget(label, row++, 0, 1, 2);
        return label;
    };
    buttonToTakeFocus_ = CreateButtonToTakeFocus(this);

    comboGasName_ = new QComboBox(background_);
    comboGasName_->setObjectName(QStringLiteral("ComboBoxDesktopGasDataCalcGasName"));
    comboGasName_->setAccessibleName(Tr("Gas"));
    InstallComboBoxWheelGuard(comboGasName_);
    caption(Tr("Gas"), comboGasName_);
    grid->addWidget(comboGasName_, row++, 0, 1, 2);

    const auto inputRow = [&](const char* title, const char* editName, const char* unitName,
                              TEnumTypeOfUnit kind, QLineEdit*& edit, QComboBox*& units) {
        edit = new QLineEdit(background_);
        edit->setObjectName(QLatin1String(editName));
        edit->setPlaceholderText(Tr("?"));
        SetEditContentLeftMargin(edit, 5);
        units = new QComboBox(background_);
        units->setObjectName(QLatin1String(unitName));
        PopulateUnitComboBox(units, kind, false, TPositionX{0}, TPositionY{0}, 12, false);
        units->setAccessibleName(Tr(title) + QLatin1Char(' ') + Tr("unit"));
        caption(Tr(title), edit);
        grid->addWidget(edit, row, 0);
        grid->addWidget(units, row++, 1);
    };
    inputRow("Temperature", "EditDesktopGasDataCalcTemperatureValue",
             "ComboBoxDesktopGasDataCalcTemperatureUnits", UnitOfTemperature, editTemperature_,
             comboTemperatureUnits_);
    inputRow("Pressure", "EditDesktopGasDataCalcPressureValue",
             "ComboBoxDesktopGasDataCalcPressureUnits", UnitOfPressure, editPressure_,
             comboPressureUnits_);
    labelGaugeNote_ = new QLabel(background_);
    labelGaugeNote_->setObjectName(QStringLiteral("LabelDesktopGasDataCalcGaugePressureNote"));
    labelGaugeNote_->setWordWrap(true);
    SetFontPixelSize(labelGaugeNote_, 11);
    grid->addWidget(labelGaugeNote_, row++, 0, 1, 2);

    buttonCalculate_ = new QPushButton(Tr("Calculate Gas Data"), background_);
    buttonCalculate_->setObjectName(QStringLiteral("ButtonDesktopGasDataCalcCalculate"));
    buttonCalculate_->setAutoDefault(false);
    grid->addWidget(buttonCalculate_, row++, 0, 1, 2);

    for (int b = 0; b < ResultBoxCount; ++b) {
        auto* box = new TBoxLabel(background_);
        box->setObjectName(QLatin1String(ResultNames[b]));
        box->setAccessibleName(Tr(ResultTitles[b]));
        box->setMinimumHeight(26);
        box->setIndent(6);
        boxes_[static_cast<std::size_t>(b)] = box;
        auto* title = new QLabel(Tr(ResultTitles[b]), background_);
        titles_[static_cast<std::size_t>(b)] = title;
        grid->addWidget(title, row++, 0, 1, 2);
        if (b == BoxZ) {
            auto* zRow = new QHBoxLayout;
            labelZ_ = new QLabel(QStringLiteral("Z="), background_);
            zRow->addWidget(labelZ_);
            zRow->addWidget(box, 1);
            grid->addLayout(zRow, row++, 0);
        } else {
            grid->addWidget(box, row, 0);
        }
        if (b == BoxDensity) {
            comboDensityUnits_ = new QComboBox(background_);
            comboDensityUnits_->setObjectName(
                QStringLiteral("ComboBoxDesktopGasDataCalcDensityUnits"));
            PopulateUnitComboBox(comboDensityUnits_, UnitOfDensity, false, TPositionX{0},
                                 TPositionY{0}, 12, false);
            comboDensityUnits_->setAccessibleName(Tr("Density") + QLatin1Char(' ') + Tr("unit"));
            grid->addWidget(comboDensityUnits_, row++, 1);
        } else if (b == BoxRealDensity) {
            labelRealDensityUnit_ = new QLabel(background_);
            labelRealDensityUnit_->setObjectName(
                QStringLiteral("LabelDesktopGasDataCalcRealDensityUnit"));
            grid->addWidget(labelRealDensityUnit_, row++, 1);
            auto* tick = new QHBoxLayout;
            checkUseRealDensity_ = new QCheckBox(Tr("Use Real Density"), background_);
            checkUseRealDensity_->setObjectName(
                QStringLiteral("CheckBoxDesktopGasDataCalcUseRealDensity"));
            buttonHelp_ = new QPushButton(Tr("Help"), background_);
            buttonHelp_->setObjectName(
                QStringLiteral("ButtonDesktopGasDataCalcUseRealDensityHelp"));
            buttonHelp_->setAutoDefault(false);
            tick->addWidget(checkUseRealDensity_, 1);
            tick->addWidget(buttonHelp_);
            grid->addLayout(tick, row++, 0, 1, 2);
        } else if (b == BoxViscosity) {
            comboViscosityUnits_ = new QComboBox(background_);
            comboViscosityUnits_->setObjectName(
                QStringLiteral("ComboBoxDesktopGasDataCalcViscosityUnits"));
            PopulateUnitComboBox(comboViscosityUnits_, UnitOfViscosity, false, TPositionX{0},
                                 TPositionY{0}, 12, false);
            comboViscosityUnits_->setAccessibleName(Tr("Viscosity") + QLatin1Char(' ') +
                                                    Tr("unit"));
            grid->addWidget(comboViscosityUnits_, row++, 1);
        } else if (b != BoxZ) {
            ++row;
        }
        // The result reads under its title with the unit beside it: "Density, 1.2041 kg/m³".
        QWidget* unit = b == BoxDensity       ? static_cast<QWidget*>(comboDensityUnits_)
                        : b == BoxRealDensity ? static_cast<QWidget*>(labelRealDensityUnit_)
                        : b == BoxViscosity   ? comboViscosityUnits_
                                              : nullptr;
        qmk::ui::SetAccessibleValue(box, title, unit, Tr(ResultTitles[b]));
        if (auto* units = qobject_cast<QComboBox*>(unit)) {
            qmk::ui::SetAccessibleUnitBox(units, title, Tr("unit"), Tr(ResultTitles[b]));
        }
    }
    grid->setRowStretch(row++, 1);
    const auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(Tr(text), background_);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        grid->addWidget(b, row++, 0, 1, 2);
        return b;
    };
    buttonSaveAsCurrentFluid_ =
        button("ButtonDesktopGasDataCalcSaveAsCurrentFluid", "Save As Current Fluid");
    buttonSaveToFluidDatabase_ =
        button("ButtonDesktopGasDataCalcSaveToFluidDatabase", "Save To Fluid Database");
    buttonCancel_ = button("ButtonDesktopGasDataCalcCancel", "Cancel");
    timerResultsFlash_ = new TQmkTimer(this);
    resize(280, 650);
}

void TFormGasDataCalculator::ConnectHandlers() {
    connect(buttonCalculate_, &QPushButton::clicked, this, [this] {
        if (buttonToTakeFocus_->isEnabled()) {
            buttonToTakeFocus_->setFocus();
        }
        gFlashTarget = FlashAllResults;
        ProcessCalculateGasData();
    });
    connect(buttonCancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(buttonSaveAsCurrentFluid_, &QPushButton::clicked, this, [this] {
        gSaveToCurrentFluid = true;
        accept();
    });
    connect(buttonSaveToFluidDatabase_, &QPushButton::clicked, this, [this] {
        gSaveToFluidDatabase = true;
        accept();
    });
    connect(buttonHelp_, &QPushButton::clicked, this, [] {
        const auto s = [](const char* sentence) { return Translate(sentence); };
        Inform(s("When defining gas data for use within Quenmark with the Compressible Calculation "
                 "Engine the following applies") +
               ":" + " " + "\r\r" +
               s("Calculation of density at pressures other than the defined pressure condition "
                 "will") +
               ":" + "\r\r" + "  " + s("a) Calculate a new density using the ideal gas law") + "." +
               "\r" + "  " +
               s("b) Calculate and adjust this density using any specified Z compressibility "
                 "factor") +
               "." + "\r\r" + "\r" +
               s("Therefore define the gas density based on the ideal gas law and specify any "
                 "required Z compressibility factor separately on the Options Screen") +
               "." + "\r\r" +
               s("Gas properties (density, viscosity, specific heat ratio) should be defined at "
                 "the required temperature conditions since the software assumes isothermal flow "
                 "with a consistent temperature") +
               "." + "\r\r" +
               s("It is common to specify gas properties at 0 bar g pressure conditions "
                 "(atmospheric pressure conditions) since changes in density with changes in "
                 "pressure will automatically be calculated and accounted for") +
               "." + "\r\r" +
               s("Viscosity varies mainly with changes in temperature and varies much less with "
                 "changes in pressure (often no significant change unless under high pressures "
                 "above 35 bar g)") +
               "." + "\r" +
               s("For high pressure systems the gas properties can be defined at a pressurised "
                 "condition") +
               "." + "\r\r");
    });
    connect(comboGasName_, &QComboBox::currentIndexChanged, this, [this] {
        bool undone = false;
        UndoComboBoxWheelChange(comboGasName_, gGasNameIndex, undone);
        if (!undone) {
            gGasNameIndex = comboGasName_->currentIndex();
            ClearResults(false);
        }
    });
    connect(comboTemperatureUnits_, &QComboBox::currentIndexChanged, this,
            [this] { UnitBoxChange(comboTemperatureUnits_, gTemperatureUnitIndex); });
    connect(comboPressureUnits_, &QComboBox::currentIndexChanged, this, [this] {
        UnitBoxChange(comboPressureUnits_, gPressureUnitIndex);
        ShowGaugePressureNote();
    });
    connect(comboDensityUnits_, &QComboBox::currentIndexChanged, this, [this] {
        bool undone = false;
        UndoComboBoxWheelChange(comboDensityUnits_, gDensityUnitIndex, undone);
        if (undone) {
            return;
        }
        if (BothEditsHoldNumbers()) {
            gFlashTarget = FlashDensities;
            ProcessCalculateGasData();
        }
        gDensityUnitIndex = comboDensityUnits_->currentIndex();
    });
    connect(comboViscosityUnits_, &QComboBox::currentIndexChanged, this, [this] {
        bool undone = false;
        UndoComboBoxWheelChange(comboViscosityUnits_, gViscosityUnitIndex, undone);
        if (undone) {
            return;
        }
        const TFluid& f = gGasDataCalcFluid;
        const double value =
            GetViscosityUnit() == unt_CENTISTOKES
                ? Centipoise_To_Centistokes(f.centipoise, TDensity_kgs_m3{f.density_kgs_m3})
                : Centistokes_To_Centipoise(f.centistokes, TDensity_kgs_m3{f.density_kgs_m3});
        SetResultText(BoxViscosity,
                      QString::fromStdString(FormatFixedDecimals(
                          Settings->Decimals[DecimalsViscosity].PostDecimals, value)));
        gFlashTarget = FlashViscosity;
        Flash();
        gViscosityUnitIndex = comboViscosityUnits_->currentIndex();
    });
    connect(checkUseRealDensity_, &QCheckBox::toggled, this, [this] {
        if (BothEditsHoldNumbers()) {
            gFlashTarget = FlashDensity;
            ProcessCalculateGasData();
        }
    });
    for (QLineEdit* edit : {editTemperature_, editPressure_}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { ClearResults(false); });
    }
    connect(timerResultsFlash_, &TQmkTimer::Timer, this, [this] { TimerResultsFlashTimer(); });
}

void TFormGasDataCalculator::UnitBoxChange(QComboBox* Box, int& RememberedIndex) {
    bool undone = false;
    UndoComboBoxWheelChange(Box, RememberedIndex, undone);
    if (!undone) {
        RememberedIndex = Box->currentIndex();
        ClearResults(false);
    }
}

void TFormGasDataCalculator::LoadGasDataFileList(const std::string& Extension) {
    const QSignalBlocker blocker(comboGasName_);
    comboGasName_->clear();
    formulas_.clear();
    fileNames_.clear();
    const std::string folder = GetFluidTablesPath();
    std::vector<std::string> names;
    std::string nameless; // files whose header names no gas (an empty file among them)
    try {
        GetFileNameListSortAlphabeticallyAsc(folder, "*" + Extension, soTopDirectoryOnly, names);
        for (const std::string& name : names) {
            const qmk::platform::AnsiTextReader reader = OpenGasDataFile(folder + "/" + name);
            const TGasDataFileHeader header = ReadGasDataFileHeader(
                reader.Lines().empty() ? std::string() : reader.Lines().front());
            if (header.GasName.find_first_not_of(" \t") == std::string::npos) {
                nameless += "\r" + folder + "/" + name;
                continue;
            }
            comboGasName_->addItem(QString::fromStdString(header.GasName));
            formulas_.push_back(header.GasFormula);
            fileNames_.push_back(name);
        }
    } catch (const std::exception&) {
        AddAfterLaunchMessage(Translate("Cannot find/read gas data files with extension") + ": " +
                                  Extension,
                              mtError, {mbOK}, mbOK, false);
    }
    if (!nameless.empty()) {
        AddAfterLaunchMessage(Translate("Gas data files that name no gas are left out of the gas "
                                        "list") +
                                  ":" + nameless,
                              mtWarning, {mbOK}, mbOK, false);
    }
    comboGasName_->setCurrentIndex(std::min(gGasNameIndex, comboGasName_->count() - 1));
}

// ---------------------------------------------------------------------------------------------

void TFormGasDataCalculator::OpenForm(bool& SaveToCurrentFluid, bool& SaveToFluidDatabase,
                                      TAlphaColor BackgroundColor, TUnitsSystem TheUnitsSystem) {
    gUnitsSystem = TheUnitsSystem;
    gSaveToCurrentFluid = false;
    gSaveToFluidDatabase = false;
    const bool imperial = TheUnitsSystem == UnitsSystemImperial;
    SetComboBoxUnitValue(comboTemperatureUnits_, UnitOfTemperature,
                         imperial ? unt_degrees_F : unt_degrees_C, true);
    SetComboBoxUnitValue(comboPressureUnits_, UnitOfPressure, imperial ? unt_Psi_G : unt_Bar_G,
                         true);
    SetComboBoxUnitValue(comboDensityUnits_, UnitOfDensity, imperial ? unt_lb_ft3 : unt_kg_m3,
                         true);
    gBackgroundColor = BackgroundColor;
    exec();
    SaveToCurrentFluid = gSaveToCurrentFluid;
    SaveToFluidDatabase = gSaveToFluidDatabase;
}

void TFormGasDataCalculator::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    background_->SetColours(gBackgroundColor);
    SetComboBoxItemIndexSilently(comboGasName_, gGasNameIndex);
    const int fallback = gUnitsSystem == UnitsSystemImperial ? 1 : 0;
    for (auto [box, remembered] : {std::pair{comboTemperatureUnits_, &gTemperatureUnitIndex},
                                   std::pair{comboPressureUnits_, &gPressureUnitIndex},
                                   std::pair{comboDensityUnits_, &gDensityUnitIndex}}) {
        SetComboBoxItemIndexSilently(box, *remembered >= 0 ? *remembered : fallback);
        *remembered = box->currentIndex();
    }
    // The digit limits of the settings as they are now.
    InstallEditKeyPressFloat(editTemperature_, true,
                             Settings->Decimals[DecimalsTemperature].PreDecimals,
                             Settings->Decimals[DecimalsTemperature].PostDecimals);
    InstallEditKeyPressFloat(editPressure_, false, Settings->Decimals[DecimalsPressure].PreDecimals,
                             Settings->Decimals[DecimalsPressure].PostDecimals);
    ShowClearEditButton(editTemperature_, Settings->ShowClearEditButtons);
    ShowClearEditButton(editPressure_, Settings->ShowClearEditButtons);
    gFlashTarget = FlashAllResults;
    ClearResults(true);
    ShowGaugePressureNote();
    CentreFormOnMainForm(parentWidget(), this);
}

TUnit TFormGasDataCalculator::GetTemperatureUnit() const {
    return UnitAt(TemperatureUnits, comboTemperatureUnits_->currentIndex(), unt_degrees_F);
}
TUnit TFormGasDataCalculator::GetPressureUnit() const {
    return UnitAt(PressureUnits, comboPressureUnits_->currentIndex(), unt_Bar_G);
}
TUnit TFormGasDataCalculator::GetDensityUnit() const {
    return UnitAt(DensityUnits, comboDensityUnits_->currentIndex(), unt_kg_m3);
}
TUnitViscosity TFormGasDataCalculator::GetViscosityUnit() const {
    return comboViscosityUnits_->currentIndex() == 1 ? unt_CENTISTOKES : unt_CENTIPOISE;
}

bool TFormGasDataCalculator::BothEditsHoldNumbers() const {
    const std::string t = editTemperature_->text().toStdString();
    const std::string p = editPressure_->text().toStdString();
    return !t.empty() && !p.empty() && IsValidFloatText(t) && IsValidFloatText(p);
}

void TFormGasDataCalculator::ShowGaugePressureNote() {
    TUnit absolute = unt_Bar_A;
    try {
        absolute = associatedAbsolutePressureUnit(GetPressureUnit());
    } catch (const std::exception&) {
    }
    labelGaugeNote_->setText(
        Tr("Gauge pressure is referenced against standard atmosphere @") + QLatin1Char(' ') +
        QString::fromStdString(
            FormatFixedDecimals(
                6, ConvertPressure(unt_Bar_A, absolute, Atmosphere_bar_a, Atmosphere_bar_a, 1)) +
            " " + GetUnitSymbol(absolute)));
}

// ---------------------------------------------------------------------------------------------
// Results

void TFormGasDataCalculator::SetResultText(TResultBox Box, const QString& Text) {
    TBoxLabel* box = boxes_[Box];
    const bool empty = Text.isEmpty();
    box->setText(empty ? Tr("To be calculated") : Text);
    box->setProperty("qmkHasValue", !empty);
    const bool flashing = box->property("qmkFlashing").toBool();
    box->SetLook(windowlook::White, empty ? windowlook::LightGrey : windowlook::DimGrey,
                 flashing ? windowlook::DodgerBlue : windowlook::LightGrey, flashing ? 2 : 1);
    if (Box == BoxZ) {
        labelZ_->setVisible(!empty);
    }
}

void TFormGasDataCalculator::ClearResults(bool UntickRealDensity) {
    SetComboBoxItemIndexSilently(comboViscosityUnits_, gViscosityUnitIndex);
    if (UntickRealDensity) {
        const QSignalBlocker blocker(checkUseRealDensity_);
        checkUseRealDensity_->setChecked(false);
    }
    SetResultsEnabled(false);
}

void TFormGasDataCalculator::SetResultsEnabled(bool Enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(comboDensityUnits_), static_cast<QWidget*>(comboViscosityUnits_),
          static_cast<QWidget*>(checkUseRealDensity_),
          static_cast<QWidget*>(buttonSaveAsCurrentFluid_),
          static_cast<QWidget*>(buttonSaveToFluidDatabase_)}) {
        control->setEnabled(Enabled);
    }
    for (QLabel* title : titles_) {
        windowlook::SetFontColour(title, Enabled ? windowlook::Black : windowlook::Grey);
        windowlook::SetBold(title);
    }
    if (Enabled) {
        Flash();
    } else {
        for (int b = 0; b < ResultBoxCount; ++b) {
            SetResultText(static_cast<TResultBox>(b), QString());
        }
        labelRealDensityUnit_->clear();
    }
}

void TFormGasDataCalculator::Flash() {
    std::vector<TResultBox> targets;
    switch (gFlashTarget) {
    case FlashDensity:
        targets = {BoxDensity};
        break;
    case FlashDensities:
        targets = {BoxDensity, BoxRealDensity};
        break;
    case FlashViscosity:
        targets = {BoxViscosity};
        break;
    default:
        targets = {BoxDensity, BoxZ, BoxRealDensity, BoxViscosity, BoxSpecificHeatRatio};
        break;
    }
    for (const TResultBox box : targets) {
        boxes_[box]->setProperty("qmkFlashing", true);
        SetResultText(box, boxes_[box]->property("qmkHasValue").toBool() ? boxes_[box]->text()
                                                                         : QString());
    }
    timerResultsFlash_->SetInterval(0);
    timerResultsFlash_->SetInterval(1000);
}

void TFormGasDataCalculator::TimerResultsFlashTimer() {
    timerResultsFlash_->SetInterval(0);
    gFlashTarget = FlashAllResults;
    for (int b = 0; b < ResultBoxCount; ++b) {
        QLabel* box = boxes_[static_cast<std::size_t>(b)];
        box->setProperty("qmkFlashing", false);
        SetResultText(static_cast<TResultBox>(b),
                      box->property("qmkHasValue").toBool() ? box->text() : QString());
    }
}

// ---------------------------------------------------------------------------------------------
// The calculation

void TFormGasDataCalculator::ProcessCalculateGasData() {
    const std::string cannot =
        Translate("Cannot calculate gas data for the given temperature and pressure condition") +
        ".";
    bool ok = false;
    const double temperature =
        GetTextFloatValue(editTemperature_->text().toStdString(), ok, true, true);
    bool pressureOk = false;
    const double pressure =
        GetTextFloatValue(editPressure_->text().toStdString(), pressureOk, true, true);
    if (!ok || !pressureOk) {
        Inform(cannot); // empty, or not a number
        return;
    }
    // No gas exists at or below absolute zero; the results on screen stay as they were.
    const TUnit unit = GetTemperatureUnit();
    if (const double kelvin = ConvertValue(unit, unt_degrees_K, temperature);
        !IsWithinPhysicalLimit(LimitTemperature_K, kelvin)) {
        Inform(cannot + "\r\r" +
               PhysicalLimitSentence(LimitTemperature_K, Translate("The temperature"), kelvin,
                                     {unit}) +
               ".");
        return;
    }
    // Nor above the highest pressure any line holds; a pressure below the standard atmosphere
    // has its own message.
    const TUnit pressureUnit = GetPressureUnit();
    double absolute = 0.0; // a pressure that does not convert is told by the calculation below
    try {
        absolute = ConvertPressure(pressureUnit, unt_Bar_A, pressure, Atmosphere_bar_a, 0);
    } catch (const std::exception&) {
    }
    if (absolute > PhysicalLimitRange(LimitAbsolutePressure_bar_a).High) {
        Inform(cannot + "\r\r" +
               PhysicalLimitSentence(LimitAbsolutePressure_bar_a, Translate("The pressure"),
                                     absolute, {pressureUnit, Atmosphere_bar_a}) +
               ".");
        return;
    }
    const int index = comboGasName_->currentIndex();
    if (index < 0 || index >= static_cast<int>(fileNames_.size())) {
        Inform(Translate("No gas data available") + ".");
        return;
    }
    try {
        LoadFromText_GasDataArray(
            GetFluidTablesPath() + "/" + fileNames_[static_cast<std::size_t>(index)], table_);
        CalculateGasDataAndPopulateFields();
    } catch (const std::exception&) {
        Inform(Translate("No gas data available") + ".");
    }
}

void TFormGasDataCalculator::ShowPressureMessage(double P) {
    const TUnit unit = GetPressureUnit();
    const std::string symbol = GetUnitSymbol(unit);
    const std::string pText = RemoveTrailingZeros(FormatFixedDecimals(6, P)) + " " + symbol;
    const std::string aText =
        RemoveTrailingZeros(FormatFixedDecimals(
            6, ConvertPressure(unt_Bar_A, unit, Atmosphere_bar_a, Atmosphere_bar_a, 0))) +
        " " + symbol;
    Inform(Translate("The specified pressure of") + " " + pText + " " +
           Translate("is less than the standard atmospheric pressure of") + " " + aText + "." +
           "\r\r" +
           Translate("Gas properties cannot currently be calculated for pressures below standard "
                     "atmopsheric conditions") +
           ".");
}

void TFormGasDataCalculator::CalculateGasDataAndPopulateFields() {
    const std::string exceptionMessage =
        Translate("Exception occured. Cannot calculate gas data") + "." + "\r\r" +
        Translate("Please check appropriate values have been entered in the correct units and try "
                  "again") +
        ".";
    try {
        bool ok = false;
        const double T = GetTextFloatValue(editTemperature_->text().toStdString(), ok, true, true);
        const double Tq = ConvertValue(GetTemperatureUnit(), unt_degrees_C, T);
        const double TqK = ConvertValue(unt_degrees_C, unt_degrees_K, Tq);
        const double P = GetTextFloatValue(editPressure_->text().toStdString(), ok, true, true);
        const double Pq = ConvertPressure(GetPressureUnit(), unt_Bar_G, P, Atmosphere_bar_a, 0);

        const TGasDataResult result = CalculateGasData(table_, Tq, Pq);
        switch (result.Verdict) {
        case GasDataBelowAtmosphere:
            ShowPressureMessage(P);
            return;
        case GasDataOutsideTable:
            Inform(RangeMessage());
            return;
        case GasDataNoTransportData:
            ClearResults(false);
            Inform(Translate("Cannot calculate gas data for the given temperature and pressure "
                             "condition") +
                   ".");
            return;
        case GasDataInvalidDensity:
            ClearResults(false);
            Inform(exceptionMessage);
            return;
        case GasDataCalculated:
            break;
        }
        const double rho = result.Density_kgs_m3;
        const double Z = result.Z;
        const double mu = result.Viscosity_cP;
        const TUnit densityUnit = GetDensityUnit();
        const int densityDecimals = Settings->Decimals[DecimalsDensity].PostDecimals;
        const auto densityText = [&](double value) {
            return QString::fromStdString(
                FormatFixedDecimals(densityDecimals, ConvertValue(unt_kg_m3, densityUnit, value)));
        };
        SetResultText(BoxDensity, densityText(rho));
        titles_[BoxDensity]->setText(Tr("Density ") + QStringLiteral("(") +
                                     Tr("from Ideal Gas Law") + QStringLiteral(")"));
        SetResultText(BoxZ,
                      QString::fromStdString(FormatFixedDecimals(
                          Settings->Decimals[DecimalsZCompressibilityFactor].PostDecimals, Z)));
        const double rhoR = Z != 0 ? rho / Z : 0.0;
        if (Z != 0) {
            SetResultText(BoxRealDensity, densityText(rhoR));
            labelRealDensityUnit_->setText(QString::fromStdString(GetUnitSymbol(densityUnit)));
            if (checkUseRealDensity_->isChecked()) {
                SetResultText(BoxDensity, densityText(rhoR));
                titles_[BoxDensity]->setText(Tr("Density ") + QStringLiteral("(") +
                                             Tr("from Real Gas Law") + QStringLiteral(")"));
            }
        }
        const double nu = mu / rho * 1000;
        SetResultText(BoxViscosity, QString::fromStdString(FormatFixedDecimals(
                                        Settings->Decimals[DecimalsViscosity].PostDecimals,
                                        GetViscosityUnit() == unt_CENTISTOKES ? nu : mu)));
        SetResultText(BoxSpecificHeatRatio,
                      QString::fromStdString(FormatFixedDecimals(
                          Settings->Decimals[DecimalsSpecificHeatRatio].PostDecimals,
                          result.SpecificHeatRatio)));

        TFluid& f = gGasDataCalcFluid;
        const auto gas = static_cast<std::size_t>(comboGasName_->currentIndex());
        f.name = comboGasName_->currentText().toStdString();
        f.chemicalFormula = gas < formulas_.size() ? formulas_[gas] : std::string();
        f.degrees_K = TqK;
        f.pressure_bar_g = Pq;
        f.centipoise = mu;
        f.centistokes = nu;
        f.density_kgs_m3 = checkUseRealDensity_->isChecked() && rhoR > 0 ? rhoR : rho;
        f.vapourPressure_bar_a = 0;
        f.specificHeatRatio = result.SpecificHeatRatio;
        f.FluidIsGas = true;
        f.compressedFlowFactor = 1.0;
        SetResultsEnabled(true);
    } catch (const std::exception&) {
        ClearResults(false);
        Inform(exceptionMessage);
    }
}
