// The options window's checks, OK with its trial solve in results mode, and the help document.
#include "ui/windows/qmkFormOptions.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkDialogs.h"
#include "platform/qmkFloatingPoint.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>

namespace {

// Puts a blank line between a message's first sentence and its request, as in the failure and
// range messages below.
constexpr const char* CRCR = "\r\r";
// Returned by the readers below for "no usable number", so callers need only one std::isnan test.
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
// Indexed by the calculation's CalculationName in the cannot-calculate message, so the names must
// follow that enumeration's order.
constexpr std::array<const char*, TEnumCalculationsCount> KindNames = {"pressure drop", "flow",
                                                                       "diameter", "length"};
// Joined to the documentation folder by HelpDocumentPath.
constexpr const char* HelpDocumentName = "QuenmarkCompressibleEquations.pdf";

// A function-local static built on first use and shared by every TFormOptions; it stays empty
// until SetShellOpenFileHook stores one, and while empty the help button calls ShellOpenFile.
TFormOptions::TShellOpenFileHook& ShellOpenFileHook() {
    static TFormOptions::TShellOpenFileHook hook;
    return hook;
}

// Text of only spaces counts as blank.
bool IsBlank(const QLineEdit* Edit) {
    return Edit->text().trimmed().isEmpty();
}

// A text that holds no number at all ("." alone among them) counts as not entered.
bool IsMissingNumber(const QLineEdit* Edit) {
    const std::string text = Edit->text().trimmed().toStdString();
    // Empty text, a lone decimal separator, or any text IsValidFloatText rejects all count as
    // missing.
    return text.empty() || IsDecimalSeparatorOnly(text) || !IsValidFloatText(text);
}

// The edit's number; NaN when it is no number or negative.
double EditNumber(const QLineEdit* Edit) {
    bool ok = false;
    const double value = GetEditFloatValue(Edit, ok, true, false);
    // A failed read becomes NaN; note that NaN compares false with <=, which the clamps in
    // UpdateCalculationFromForm rely on.
    return ok ? value : NotANumber;
}

void Inform(const std::string& Text) {
    MessageDlg(Text, mtInformation, {mbOK}, mbOK);
}

// A range test, so it holds only while the methods that carry an efficiency or drag factor sit
// consecutively from AGAIsothermalFlowEquation to IGTIsothermalFlowEquation in the enumeration.
bool HasEfficiencyRow(int Method) {
    return Method >= AGAIsothermalFlowEquation && Method <= IGTIsothermalFlowEquation;
}

// A bound of the atmospheric pressure in the absolute unit the window shows, as it is typed.
std::string RangeBoundText(bool High, TUnit Unit) {
    // High picks the top bound, otherwise the bottom; the unit is passed as a one-element list.
    return PhysicalLimitBoundText(LimitAtmosphericPressure_bar_a, High, {Unit});
}

} // namespace

void TFormOptions::SetShellOpenFileHook(TShellOpenFileHook Hook) {
    ShellOpenFileHook() = std::move(Hook);
}

std::string TFormOptions::HelpDocumentPath() {
    // PathDelim separates the documentation folder from the file name.
    return GetDocumentationPath() + PathDelim + HelpDocumentName;
}

double TFormOptions::AtmosphericPressureFromEdit() const {
    // When neither the text nor the unit has been touched since filling, the stored value is
    // returned unrounded: a stored value longer than the shown text comes back whole, not as the
    // rounded digits on screen.
    if (editAtmosphere_->text() == shownAtmosphereText_ &&
        GetComboBoxAtmosphericPressureUnit() == shownAtmosphereUnit_) {
        return workingCalculation_->AtmosphericPressure_bar_a;
    }
    // No number, or a negative one, ends here as NaN.
    const double value = EditNumber(editAtmosphere_);
    if (std::isnan(value)) {
        return NotANumber;
    }
    // Converts from the chosen absolute unit to bar a; a conversion that throws also yields NaN,
    // so callers reject it like bad text.
    try {
        return ConvertGaugeAbsolutePressure(GetComboBoxAtmosphericPressureUnit(), unt_Bar_A, value,
                                            ConversionAtmosphere_bar_a());
    } catch (const std::exception&) {
        return NotANumber;
    }
}

bool TFormOptions::IsOptionsFormValid() {
    TCalculation& c = *workingCalculation_;
    // Writes the unit and, below, the pressure into the working copy before any check, so a failed
    // check still leaves them there.
    c.AtmosphericPressureUnit = GetComboBoxAtmosphericPressureUnit();
    // A blank edit leaves the stored pressure as it is, but the check at 277 still rejects the
    // blank edit.
    if (!IsBlank(editAtmosphere_)) {
        c.AtmosphericPressure_bar_a = AtmosphericPressureFromEdit();
    }
    const int method = comboMethod_->currentIndex();
    const int model = comboZModel_->currentIndex();
    // The efficiency edit is checked only for methods that show its row.
    if (HasEfficiencyRow(method) && IsMissingNumber(editEfficiency_)) {
        Inform(Translate("Please enter a valid pipeline efficiency / drag") + ".");
        return false;
    }
    // The Z edit must hold a number for every model, though only the custom model range-checks it
    // at 303.
    if (IsMissingNumber(editZ_)) {
        Inform(Translate("Please enter a valid Z Compressibility Factor") + ".");
        return false;
    }
    // NaN and negative values fail here; 0 passes this test and is caught by inRange's range
    // check.
    if (IsBlank(editAtmosphere_) || std::isnan(c.AtmosphericPressure_bar_a) ||
        c.AtmosphericPressure_bar_a < 0) {
        Inform(Translate("Please enter a valid atmospheric pressure value") + ".");
        return false;
    }
    // Above the top of its range a value gets the window's own message; at or below 0 (a line
    // that passes nothing, or every gas equation divided by 0) the whole range is named.
    const auto inRange = [](TPhysicalLimit Limit, const char* Invalid, const char* Field,
                            double Value, double Maximum) {
        // Inside the limit the lambda shows nothing and passes.
        if (IsWithinPhysicalLimit(Limit, Value)) {
            return true;
        }
        // A positive or NaN value gets "less than or equal to" the maximum with one decimal; 0 or
        // below gets the limit's full sentence for the named field.
        Inform(Translate(Invalid) + "." + CRCR +
               (Value > 0 || std::isnan(Value)
                    ? Translate("Please enter a value less than or equal to") + " " +
                          FormatFixedDecimals(1, Maximum)
                    : PhysicalLimitSentence(Limit, Translate(Field), Value) + "."));
        return false;
    };
    // The field is named "drag factor" for the AGA equation and "pipeline efficiency" for the
    // others.
    if (HasEfficiencyRow(method) &&
        !inRange(LimitPipelineEfficiency, "Invalid Pipeline Efficiency",
                 method == AGAIsothermalFlowEquation ? "The drag factor"
                                                     : "The pipeline efficiency",
                 EditNumber(editEfficiency_), MaximumPipelineEfficiency)) {
        return false;
    }
    // Only the custom Z model range-checks the typed Z; the other models pass once the edit holds
    // a number.
    return model != CustomZModel ||
           inRange(LimitZCompressibilityFactor, "Invalid Z Compressibility Factor",
                   "The Z compressibility factor", EditNumber(editZ_),
                   MaximumZCompressibilityFactor);
}

void TFormOptions::UpdateCalculationFromForm(TCalculation& Target) const {
    const int method = comboMethod_->currentIndex();
    const int model = comboZModel_->currentIndex();
    const int conditions = comboStandardConditions_->currentIndex();
    // An index outside the enumeration (for example -1, when nothing is selected) falls back to
    // the General equation; the Z model and standard conditions below fall back the same way.
    Target.GasMethodOfCalculation = method >= 0 && method <= IGTIsothermalFlowEquation
                                        ? static_cast<TMethodOfCalculationCompressible>(method)
                                        : GeneralIsothermalFlowEquation;
    Target.AtmosphericPressureUnit = GetComboBoxAtmosphericPressureUnit();
    Target.ZCompressibilityModel = model >= 0 && model <= CNGAModel
                                       ? static_cast<TZCompressibilityModel>(model)
                                       : IdealGasLawModel;
    Target.GasFlowTemperaturePressureModel =
        conditions >= 0 && conditions <= std_68degF_14pt696Psi
            ? static_cast<TGasFlowTemperaturePressureModel>(conditions)
            : std_15degC_101325Pa;
    // An unreadable pressure leaves Target's own value unchanged.
    const double atmosphere = AtmosphericPressureFromEdit();
    if (!std::isnan(atmosphere)) {
        Target.AtmosphericPressure_bar_a = atmosphere;
    }
    // Runs after the model has been set, so the standard temperature and pressure follow the
    // chosen conditions.
    Target.SetStandardAtmosphereTemperaturePressureValues(Target.GasFlowTemperaturePressureModel);
    // Methods without the row, or a blank edit, get an efficiency of 1.0.
    if (!HasEfficiencyRow(Target.GasMethodOfCalculation) || IsBlank(editEfficiency_)) {
        Target.PipelineEfficiency = 1.0;
    } else if (editEfficiency_->text() == shownEfficiencyText_ &&
               workingCalculation_->PipelineEfficiency <= MaximumPipelineEfficiency) {
        Target.PipelineEfficiency = workingCalculation_->PipelineEfficiency;
    } else {
        // A typed value above the maximum is clamped to it; NaN also fails the <= test, so it
        // becomes the maximum too.
        const double efficiency = EditNumber(editEfficiency_);
        Target.PipelineEfficiency =
            efficiency <= MaximumPipelineEfficiency ? efficiency : MaximumPipelineEfficiency;
    }
    // Reads the working copy's Z before SetZCompressibilityFactor runs, so the value is right even
    // when Target is the working copy itself.
    const double z = editZ_->text() == shownZText_ ? workingCalculation_->ZCompressibilityFactor
                                                   : EditNumber(editZ_);
    // Blank, NaN or too-high values all become MaximumZCompressibilityFactor.
    Target.SetZCompressibilityFactor(
        !IsBlank(editZ_) && z <= MaximumZCompressibilityFactor ? z : MaximumZCompressibilityFactor);
}

void TFormOptions::ButtonOkClick() {
    TakeFocus();
    // Without a calculation or a working copy, or with a failed check, the window stays open
    // unchanged.
    if (TheCalculation == nullptr || workingCalculation_ == nullptr || !IsOptionsFormValid()) {
        return;
    }
    TCalculation& c = *workingCalculation_;
    bool success = true;
    // The pressure has already passed IsOptionsFormValid here, so this stores the same reading in
    // the working copy.
    c.AtmosphericPressure_bar_a = AtmosphericPressureFromEdit();
    if (TheCalculation->IsResultsMode) {
        // The trial solve: a second copy with the window's options must still be solvable.
        success = false;
        // Held for the whole trial solve and released when the scope ends.
        const qmk::platform::ScopedFloatingPointFlags flags;
        try {
            // The trial is built with the calculation kind, copies the working copy and then takes
            // the window's options, so neither the working copy nor the caller's calculation is
            // touched by the solve.
            TCalculation trial(c.CalculationName);
            trial.Copy(c);
            UpdateCalculationFromForm(trial);
            std::string message;
            // CalcResults reports through success; the two callbacks show the verifying popup and
            // hide it again around the work.
            trial.CalcResults(
                success, message, PipeDatabase().GetPipeNominalSizeSet(),
                FittingDatabase().gStandardFittingSet,
                [this](TCalculation&) { ShowVerifyingPopup(); },
                [this](TCalculation&) { HidePopup(); });
        } catch (const std::exception&) {
            success = false;
        }
        // Hidden again here as well, so a solve that threw does not leave the popup on screen.
        HidePopup();
    }
    if (!success) {
        Inform(Translate("Cannot calculate the") + " " + Translate(KindNames[c.CalculationName]) +
               " " + Translate("with the chosen options") + "." + CRCR +
               Translate("Please verify the input values") + ".");
        return;
    }
    const double atmosphere = c.AtmosphericPressure_bar_a;
    // The physical range is checked only after the solve, and the message names its bounds in the
    // unit the user chose.
    if (!IsWithinPhysicalLimit(LimitAtmosphericPressure_bar_a, atmosphere)) {
        const std::string outOfRange =
            atmosphere < MinimumAtmosphericPressure_bar_a
                ? Translate("The atmospheric pressure entered is less than the lowest "
                            "atmospheric pressure on earth") +
                      "."
                : Translate("The atmospheric pressure entered is greater than the highest "
                            "atmospheric pressure on earth") +
                      ".";
        MessageDlg(outOfRange + CRCR + Translate("Please enter a value in the range") + " " +
                       RangeBoundText(false, c.AtmosphericPressureUnit) + " " + Translate("to") +
                       " " + RangeBoundText(true, c.AtmosphericPressureUnit) + ".",
                   mtConfirmation, {mbOK}, mbOK);
        return;
    }
    AcceptOptions();
}

void TFormOptions::AcceptOptions() {
    TCalculation& c = *workingCalculation_;
    TCalculation& target = *TheCalculation;
    gSaved = true;
    // The working copy takes the final options before it is compared with the caller's
    // calculation.
    UpdateCalculationFromForm(c);
    const bool wasCnga = target.ZCompressibilityModel == CNGAModel;
    const bool isCnga = c.ZCompressibilityModel == CNGAModel;
    // Switching into or out of the CNGA model counts as a Z change even when the factor's value is
    // the same.
    gZCompressibilityFactorChanged =
        c.ZCompressibilityFactor != target.ZCompressibilityFactor || wasCnga != isCnga;
    // Written as a negated ==, so a NaN on either side counts as changed.
    gAtmosphericPressureChanged =
        !(c.AtmosphericPressure_bar_a == target.AtmosphericPressure_bar_a);
    gMethodOfCalculationChanged = c.GasMethodOfCalculation != target.GasMethodOfCalculation;
    // The target is cleared and then overwritten with the whole working copy; the caller then
    // reads gSaved and the flags.
    target.Clear(true);
    target.Copy(c);
    TakeFocus();
    // Closes the modal dialog with the Accepted result.
    accept();
}

void TFormOptions::SpeedButtonDesktopMethodOfCalculationClick() {
    std::string path;
    try {
        path = HelpDocumentPath();
        // The desktop would accept a missing file and fail later, out of sight.
        const TShellOpenFileHook& hook = ShellOpenFileHook();
        // A set hook replaces ShellOpenFile; a missing file, or an open call that returns false,
        // falls through to the error dialog.
        if (std::filesystem::is_regular_file(path) && (hook ? hook(path) : ShellOpenFile(path))) {
            return;
        }
    } catch (...) {
        // The error dialog below.
    }
    // If HelpDocumentPath itself threw, path is still empty in this message.
    MessageDlg(Translate("Failed to open document") + ":" + "\r" + path, mtError, {mbOK}, mbOK);
}
