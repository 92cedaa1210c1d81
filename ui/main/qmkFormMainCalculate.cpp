// The calculate command: from a panel's calculate button through the input gate, the pipe's
// nominal size and the fittings' sizes, the solve of the kind, the sonic limit and the result
// validation to the results panel. The maximum-flow search below the sonic limit is in
// qmkFormMainCalculateSonic.cpp.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "calculation/qmkInputFields.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "model/qmkCalculations.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkFloatingPoint.h"

#include <QLineEdit>

#include <memory>

namespace {

// Dialog text breaks lines with carriage returns: CR ends a line, and CRCR leaves a blank line
// between paragraphs.
constexpr const char* CR = "\r";
constexpr const char* CRCR = "\r\r";
// The speed of sound in water at 20 degC: the limit for every liquid.
constexpr double LiquidVelocityLimit_ms = 1482.0;

// Shown when a solve throws: "No result found." and a hint, separated by a blank line.
std::string NoResultMessage() {
    return Translate("No result found") + "." + CRCR +
           Translate("Input values may define a scenario that is not possible") + ".";
}

// Text with characters up to and including the space removed at both ends.
bool HasText(const QLineEdit* Edit) {
    // A missing edit counts as empty.
    if (Edit == nullptr) {
        return false;
    }
    const QString text = Edit->text();
    for (const QChar ch : text) {
        // Any code unit above the space (0x20) counts as text, so tabs, newlines and other control
        // characters are treated like blanks: "  \t" is empty and " 5 " is not.
        if (ch.unicode() > u' ') {
            return true;
        }
    }
    return false;
}

// The lines of a log, each followed by one carriage return.
std::string LogLines(const TCalculationLog& Log) {
    // An empty log gives an empty string; the callers check for this and show a generic line
    // instead.
    std::string lines;
    for (const std::string& line : Log) {
        lines += line + CR;
    }
    return lines;
}

std::string FittingUpdateQuestion() {
    std::string text =
        Translate("The nominal size of some fittings does not match the nominal size of the "
                  "pipe\u2019s diameter") +
        "." + CRCR +
        Translate("Automatically update standard fittings to the correct nominal size and "
                  "associated k factor") +
        "?" + CRCR + Translate("NOTE: User defined fittings cannot be updated automatically") +
        "." + CR;
    // The details part follows the question: one line for pipes, then each sentence below as its
    // own paragraph.
    std::string details = Translate("Each pipe has an associated nominal size") + "." + CR;
    for (const char* sentence :
         {"Each fitting has an associated nominal size",
          "The k factor for the same type of fitting (such as a standard bend) varies with the "
          "size of the fitting",
          "Quenmark tries to ensure that the selected fittings are the correct size to match "
          "the pipe\u2019s nominal diameter size",
          "For standard fittings, Quenmark can automatically update and select the correct size "
          "to match the nominal size of the pipe",
          "This allows the appropriate fitting k factor to be used when calculating pressure "
          "loss through the fitting",
          "You can choose whether to apply this automatic update of fitting sizes",
          "Automatic update of fitting sizes is generally appropriate if for example you have "
          "added 2\u201d fittings but then changed the pipe to a nominal 4\u201d diameter",
          "Note: User defined fittings cannot be updated automatically because these are "
          "usually defined for one bespoke size and the data for the same type of fitting in "
          "other sizes has normally not been defined"}) {
        // The punctuation is added outside Translate, so each lookup gets the bare sentence.
        details += Translate(sentence) + "." + CRCR;
    }
    details += Translate("For user defined fittings it is up to the user to ensure that they "
                         "define and use appropriate data in relation to the size of pipe") +
               ".";
    // The layout is the question, a "More Details:" heading, the details, and then the question
    // once more at the end.
    return text + CRCR + Translate("More Details") + ":" + CRCR + details + CRCR +
           Translate("Automatically update fittings") + "?";
}

// A nominal size as the question shows it: metric text, or the imperial one with its first
// double quote spelled " inch".
std::string NominalSizeText(bool Metric, const std::string& MetricText,
                            const std::string& ImperialText) {
    if (Metric) {
        return MetricText;
    }
    std::string text = ImperialText;
    // Only the first ASCII double quote is replaced, so 2" becomes "2 inch". A typographic quote
    // or a text with no quote is left unchanged.
    if (const auto quote = text.find('"'); quote != std::string::npos) {
        text.replace(quote, 1, " inch");
    }
    return text;
}

} // namespace

// Compared with the sonic limit in the results step; at or above the limit, the maximum-flow
// search runs.
double ExitVelocityForSonicCheck(const TCalculation& Calculation) {
    // The engine keeps a gas's exit velocity apart; a liquid leaves the pipe at its velocity.
    return Calculation.Fluid.FluidIsGas ? Calculation.ExitVelocity_ms
                                        : Calculation.Pipe.Velocity_ms;
}

// ---- Input gate ----

void TFormMain::CommitCalculationInputs(TEnumCalculations Kind) {
    // An out-of-range kind commits nothing.
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    // Only what the user changed: an edit shows its value rounded to its decimals, and reading
    // that back would replace the stored value (a file's 0.5097227804144 kg/s by 0.509723).
    for (const TInputField& field : InputFields()) {
        // Fields read as a velocity and fields that are not on the panel of Kind are skipped.
        if (field.Reading != ReadVelocity && FieldOnPanel(field, Kind)) {
            CommitModifiedInput(Kind, field.Attribute);
        }
    }
}

// Returns true only after the inputs are committed, the physical limits pass and every required
// edit shown for Kind has text. The commit comes first so the checks see the user's latest edits.
bool TFormMain::ValidateCalculationParameters(TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount || Calculations[Kind] == nullptr) {
        return false;
    }
    CommitCalculationInputs(Kind);
    // A value no line can have (from a file) is named with its limit before anything else: an
    // edit that could not show what such a value gives (a standard flow at 0 K) is empty.
    bool physical = true;
    std::string message;
    // CheckPhysicalLimits clears physical and fills message when a value is out of range.
    Calculations[Kind]->CheckPhysicalLimits(physical, message);
    if (!physical) {
        MessageDlg(message, mtConfirmation, {mbOK}, mbOK);
        return false;
    }
    const bool gas = Calculations[Kind]->Fluid.FluidIsGas;
    for (const TInputField& field : InputFields()) {
        const QLineEdit* edit = InputEdit(Kind, field.Attribute);
        // A field is required only if it has a Required text and an edit on this panel. For a
        // liquid, fields marked RequiredForGasOnly are skipped. The first empty one stops
        // validation, and its Required text is the message.
        if (field.Required != nullptr && edit != nullptr && (gas || !field.RequiredForGasOnly) &&
            !HasText(edit)) {
            MessageDlg(Translate(field.Required) + ".", mtInformation, {mbOK}, mbOK);
            return false;
        }
    }
    return true;
}

// ---- Solve runs ----

void TFormMain::ProcessCalculationRun(TEnumCalculations Kind, bool& Success) {
    // Cleared first, so every early return reports failure.
    Success = false;
    TCalculation* c = Kind < TEnumCalculationsCount ? Calculations[Kind] : nullptr;
    if (c == nullptr) {
        return;
    }
    // A solve that fails changes no input: the bisection leaves trial diameters, lengths,
    // flows, nominal sizes and resized fittings behind, so the calculation is put back.
    TCalculation before(Kind);
    bool restore = false;
    try {
        // The driving input is committed before the snapshot: the pressure loss for FindFlow, and
        // the flow for the other kinds. A later restore therefore keeps the user's value.
        CommitModifiedInput(Kind,
                            Kind == CalculationFindFlow ? AttributePressureLoss : AttributeFlow);
        before.Copy(*c);
        // Set only after the snapshot exists, so an exception during the commit never copies an
        // unfilled snapshot over the calculation.
        restore = true;
        std::string message;
        bool run = true;
        // FindPressure skips the elevation check. For the other kinds, the check can clear run and
        // give a message; Success then stays false, and the inputs are restored and the message is
        // shown.
        if (Kind != CalculationFindPressure) {
            c->CheckPressureLossIsSufficientForElevationRise(run, message);
        }
        if (run) {
            // The solve gets the nominal size set and the standard fittings. The two callbacks
            // show and hide the "Calculating..." message around the work.
            c->CalcResults(
                Success, message, PipeDatabase().GetPipeNominalSizeSet(),
                FittingDatabase().gStandardFittingSet,
                [this](TCalculation&) { ShowCalculatingMsg(); },
                [this](TCalculation&) { HideCalculatingMsg(); });
        }
        if (!Success) {
            c->Copy(before);
            // Cleared after the restore, so an exception from the dialog does not restore a second
            // time.
            restore = false;
            MessageDlg(message, mtConfirmation, {mbOK}, mbOK);
            return;
        }
        // A diameter solve can change the nominal size. The fittings are therefore checked against
        // the set held before the solve, with their updates logged for the report.
        if (Kind == CalculationFindDiameter && c->Pipe.FittingSet.FittingCount() > 0) {
            TCalculationLog failures;
            TCalculationLog successes;
            bool consistent = true;
            int successCount = 0;
            int failureCount = 0;
            c->CheckFittingSizesConsistentAndUpdates(consistent, "", &failures, &successes, true,
                                                     before.Pipe.FittingSet, successCount,
                                                     failureCount);
            std::string report;
            if (!successes.empty()) {
                report = Translate("Sizes updated for the following fittings") + ":" + CRCR +
                         LogLines(successes);
            }
            // Failures get their own section. When the failure log is empty, one generic sentence
            // stands in for the list.
            if (!consistent) {
                const std::string failed =
                    failures.empty()
                        ? Translate("Failed to update sizes for one or more fittings") + "."
                        : LogLines(failures);
                // A line break separates the failure section from the success section when both
                // are present.
                if (!report.empty()) {
                    report += CR;
                }
                report += Translate("Failed to update sizes for the following fittings") + ":" +
                          CRCR + failed;
            }
            if (!report.empty()) {
                MessageDlg(report, mtInformation, {mbOK}, mbOK);
            }
        }
    } catch (const std::exception&) {
        // Any std::exception ends with the inputs put back, if they were copied, and the "No
        // result found" message.
        if (restore) {
            c->Copy(before);
        }
        Success = false;
        MessageDlg(NoResultMessage(), mtInformation, {mbOK}, mbOK);
    }
}

void TFormMain::ProcessFindPressureCalculation(bool& Success) {
    // Each of the four wrappers runs the shared solve for one kind and is called from
    // RunCalculation's switch.
    ProcessCalculationRun(CalculationFindPressure, Success);
}

void TFormMain::ProcessFindFlowCalculation(bool& Success) {
    ProcessCalculationRun(CalculationFindFlow, Success);
}

void TFormMain::ProcessFindDiameterCalculation(bool& Success) {
    ProcessCalculationRun(CalculationFindDiameter, Success);
}

void TFormMain::ProcessFindLengthCalculation(bool& Success) {
    ProcessCalculationRun(CalculationFindLength, Success);
}

// ---- The command ----

void TFormMain::ProcessCalculateCommand(TEnumCalculations Kind) {
    // A command and a click or tap follow the same path.
    ProcessCalculationClickOrTap(Kind);
}

// The chain runs in this order: select the kind, validate, check the nominal size and fittings,
// ask about updates if needed, solve, and show the results. Each step returns early when it fails.
void TFormMain::ProcessCalculationClickOrTap(TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount || Calculations[Kind] == nullptr) {
        return;
    }
    // The later steps take the kind from GetActiveCalculation rather than from Kind.
    SelectCalculation(Kind, true, true);
    if (!ValidateCalculationParameters(Kind)) {
        return;
    }
    ProcessCalculationClickOrTap__UpdateFittingsAsNeededAndProcessCalculationProc();
}

void TFormMain::ProcessCalculationClickOrTap__UpdateFittingsAsNeededAndProcessCalculationProc() {
    const TEnumCalculations kind = GetActiveCalculation();
    TCalculation* c = Calculations[kind];
    if (c == nullptr) {
        return;
    }
    bool consistent = true;
    // A diameter solve is skipped here, because the solve itself sets the nominal size and resizes
    // the fittings.
    if (kind != CalculationFindDiameter) {
        double wallThickness = 0;
        double outerDiameter = 0;
        double weightPerMetre = 0;
        bool found = false;
        // The lookup matches on material, schedule class and inner diameter. It writes the nominal
        // size into the gNominal globals, which the Yes answer below reads.
        PipeDatabase().GetPipeNominalSizeSet().GetMatchingDiameterData(
            c->Pipe.Material, c->Pipe.ScheduleClass, c->Pipe.InnerDiameter_m, wallThickness,
            outerDiameter, weightPerMetre, gNominalMetricSize, gNominalMetricString,
            gNominalImperialString, found);
        // When no nominal size is found, consistent stays true, so the calculation still goes
        // ahead after the message.
        if (!found) {
            MessageDlg(Translate("Failed to find nominal size for the defined pipe") + ".",
                       mtInformation, {mbOK}, mbOK);
        } else {
            if (c->Pipe.NominalDiameterMetric != gNominalMetricSize) {
                const bool metric = IsMetricUnit(c->InternalDiameterUnit);
                const std::string text =
                    Translate("The internal diameter or nominal pipe size has been changed") + "." +
                    CRCR +
                    Translate("The nominal size of a pipe is used to match against and update "
                              "the k factor for any fittings that are included on the pipe") +
                    "." + CRCR + Translate("The pipe's internal diameter is set to") + " " +
                    c->GetInternalDiameterValue(CalculationModeEdit, false, false) + " " +
                    GetUnitSymbol(c->InternalDiameterUnit) + "." + CRCR +
                    Translate("The pipe's nominal size is set to") + " " +
                    NominalSizeText(metric, c->Pipe.NominalDiameterMetricString,
                                    c->Pipe.NominalDiameterImperialString) +
                    "." + CRCR + Translate("Update the pipe's nominal size to be") + " " +
                    NominalSizeText(metric, gNominalMetricString, gNominalImperialString) + "?";
                // On Yes, the pipe takes the looked-up nominal size and its texts, and the change
                // is recorded with MarkChanged. On No, the pipe keeps its current nominal size.
                MessageDlg(text, mtConfirmation, mbYesNo, mbNo, [this, c](TModalResult answer) {
                    if (answer == mrYes) {
                        c->Pipe.NominalDiameterMetric = gNominalMetricSize;
                        c->Pipe.NominalDiameterMetricString = gNominalMetricString;
                        c->Pipe.NominalDiameterImperialString = gNominalImperialString;
                        c->MarkChanged();
                    }
                });
            }
            int count = 0;
            // Checked without a log; only the consistent flag is used.
            c->CheckFittingSizesConsistent(consistent, "", nullptr, false, count);
        }
    }
    if (consistent) {
        ProcessCalculationClickOrTap__CalculateValidateAndDisplayResultsAsNeededProc();
        return;
    }
    // When the sizes do not match, the answer is passed to UpdateFittingsProc, which calculates
    // whichever answer is given.
    MessageDlg(FittingUpdateQuestion(), mtConfirmation, mbYesNo, mbNo, [this](TModalResult answer) {
        ProcessCalculationClickOrTap__UpdateFittingsProc(answer);
    });
}

void TFormMain::ProcessCalculationClickOrTap__UpdateFittingsProc(TModalResult Answer) {
    TCalculation* c = Calculations[GetActiveCalculation()];
    if (c == nullptr) {
        return;
    }
    // Any answer other than Yes leaves the fittings as they are and goes straight to the
    // calculation.
    if (Answer == mrYes) {
        // A copy with the same capacity is kept to detect which fittings the update changed.
        TFittingSet previous(c->Pipe.FittingSet.MaxFittingCount());
        previous.CopyFittingSet(c->Pipe.FittingSet);
        c->UpdateFittingsToMatchPipeSizes(PipeDatabase().GetPipeNominalSizeSet(),
                                          FittingDatabase().gStandardFittingSet, "");
        TCalculationLog failures;
        bool consistent = true;
        int count = 0;
        c->CheckFittingSizesConsistent(consistent, "", &failures, true, count);
        // Fitting ids run from 1 to the previous count. Any difference in size, k value or
        // description marks the calculation changed.
        for (int id = 1; id <= previous.FittingCount(); ++id) {
            const TFitting& was = previous.GetFitting(id);
            const TFitting& now = c->Pipe.FittingSet.GetFitting(id);
            if (was.MetricSize != now.MetricSize || was.KValue != now.KValue ||
                was.Description != now.Description) {
                c->MarkChanged();
            }
        }
        // Fittings that could not be updated are listed, but the calculation still proceeds.
        if (!consistent) {
            const std::string list =
                failures.empty()
                    ? Translate("Failed to update sizes for one or more fittings") + "."
                    : LogLines(failures);
            MessageDlg(Translate("Failed to update sizes for the following fittings") + ":" + CRCR +
                           list,
                       mtInformation, {mbOK}, mbOK);
        }
    }
    ProcessCalculationClickOrTap__CalculateValidateAndDisplayResultsAsNeededProc();
}

// Returns true only when the results are populated and shown.
bool TFormMain::ProcessCalculationClickOrTap__CalculateValidateAndDisplayResultsAsNeededProc() {
    const TEnumCalculations kind = GetActiveCalculation();
    TCalculation* c = Calculations[kind];
    if (c == nullptr) {
        return false;
    }
    bool success = false;
    RunCalculation(kind, success);
    if (!success) {
        return false;
    }
    // For a gas, the speed of sound is taken at the exit: inlet gauge pressure minus the total
    // loss including elevation, with the exit density and atmospheric pressure. Every liquid uses
    // the fixed limit.
    const double sonic =
        c->Fluid.FluidIsGas
            ? CalcSpeedOfSound(c->Fluid.specificHeatRatio,
                               c->Pressure_bar_g - c->Pipe.TotalPressureLossWithElevationChange_Bar,
                               c->ExitDensity_kgs_m3, c->AtmosphericPressure_bar_a)
            : LiquidVelocityLimit_ms;
    // -1 marks the sonic values as not found. They and the step count are reset on each run, so an
    // earlier search does not leak into this validation.
    c->MassFlowAtSonicCondition_kg_sec = -1.0;
    c->PressureLossAtSonicCondition_bar_a = -1.0;
    lastMaximumFlowSearchSteps_ = 0;
    // Written as a negation, so a NaN on either side also runs the search. With sonic 340 m/s and
    // an exit velocity of 350 m/s, the comparison is false and the search runs.
    if (!(sonic > ExitVelocityForSonicCheck(*c))) {
        CalculateMaximumFlowBelowSonicVelocity(sonic);
    }
    std::string message;
    std::string moreDetails;
    std::string moreDetailsTitle;
    TMsgDlgType type = mtInformation;
    // ValidateResults may fill message and raise type, using sonic as the limit.
    c->ValidateResults(message, moreDetails, moreDetailsTitle, type, sonic);
    if (!message.empty()) {
        MessageDlg(message, type, {mbOK}, mbOK);
    }
    // Error and confirmation types stop before the results panel changes; information and warning
    // types continue.
    if (type == mtError || type == mtConfirmation) {
        return false;
    }
    // The results units are taken from the input units before the values are written and the panel
    // is shown.
    UpdateResultsUnitsFromInputUnits(kind);
    PopulateFormCalculationResults(kind);
    ShowHideResults(kind, true, true);
    return true;
}

void TFormMain::RunCalculation(TEnumCalculations Kind, bool& Success) {
    Success = false;
    // Division by zero, overflow and underflow are detected by the engine's checked
    // evaluations; the caller's status flags are the same afterwards.
    const qmk::platform::ScopedFloatingPointFlags flags;
    switch (Kind) {
    case CalculationFindPressure:
        ProcessFindPressureCalculation(Success);
        break;
    case CalculationFindFlow:
        ProcessFindFlowCalculation(Success);
        break;
    case CalculationFindDiameter:
        ProcessFindDiameterCalculation(Success);
        break;
    case CalculationFindLength:
        ProcessFindLengthCalculation(Success);
        break;
    // An unknown kind returns without showing the gas warning, and Success stays false.
    default:
        return;
    }
    // Runs after every solve, whether it succeeded or failed.
    ShowGasCalcOptionsWarningAsNeeded(Kind);
}

void TFormMain::ShowGasCalcOptionsWarningAsNeeded(TEnumCalculations Kind) {
    TCalculation* c = Kind < TEnumCalculationsCount ? Calculations[Kind] : nullptr;
    if (c == nullptr || !c->Fluid.FluidIsGas) {
        return;
    }
    // The warning shows only for non-default gas options. The flag is cleared either way, so it is
    // considered once until something sets it again.
    if (c->DisplayGasOptionsWarning && !c->IsDefaultGasOptions()) {
        MessageDlg(c->GetGasOptionsString(), mtWarning, {mbOK}, mbOK);
    }
    c->DisplayGasOptionsWarning = false;
}

void TFormMain::ShowCalculatingMsg() {
    // Indexed by the active kind, so the names must follow the enum's order: pressure, flow,
    // diameter, length.
    static constexpr std::array<const char*, TEnumCalculationsCount> ShortNames = {
        "Pressure Drop", "Flow", "Diameter", "Length"};
    const TEnumCalculations kind = GetActiveCalculation();
    ShowProcessingMsg(Translate("Calculating") + " " + Translate(ShortNames[kind]) + "...", true,
                      kind);
}

void TFormMain::HideCalculatingMsg() {
    // Empty text with false hides the processing message shown by ShowCalculatingMsg.
    ShowProcessingMsg("", false, GetActiveCalculation());
}
