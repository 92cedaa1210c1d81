// The numeric input fields of the four panels, each through its own edit and unit box: what is
// typed is stored in the unit it was typed in, a unit change shows the same stored value in
// the new unit, a pasted negative is refused where the field must be positive, and each clear
// button empties its own field only.
#include "qmkCalculateTestFixture.h"

#include "calculation/qmkInputFields.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkUnitLists.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "ui/main/qmkPanelBuilder.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QToolTip>

#include <cmath>
#include <functional>
#include <map>

namespace qmk::test {
namespace {

using namespace qmk::ui::panels;

// One input field: the panels that have it, its unit box, the unit of a box item and the
// stored value read back in a unit.
struct TFieldCase {
    // Label for the case in every SCOPED_TRACE, so a failure names the field before the panel and
    // the unit.
    const char* Name;
    // Selects the edit that Type and Edit act on; the three flow cases share AttributeFlow and
    // differ only in FlowType.
    TEnumAttributes Attribute;
    // Bit mask of panels, tested against KindBit(kind); a panel whose bit is clear is skipped for
    // this field.
    unsigned Kinds;
    // Prepare uses this only when Attribute is AttributeFlow, setting the panel's flow-rate type
    // box to the index static_cast<int>(FlowType).
    TFlowType FlowType; // the flow-rate type a flow is typed as
    // When set, Prepare calls MakeGas on the panel before anything else.
    bool Gas;
    // Pointer to member naming which unit box of a TCalculationPanel belongs to this field; it is
    // applied to the panel of each kind in turn.
    QComboBox* TCalculationPanel::*Box;
    // Gives the unit the box's current item stands for; the tests call it after each
    // setCurrentIndex, so it must read the box and not a cached value.
    std::function<TUnit(const TFormMain&, QComboBox*)> ItemUnit;
    // Reads the calculation's stored value converted into the given unit, so a value typed in that
    // unit should come back unchanged.
    std::function<double(const TCalculation&, TUnit)> StoredIn;
};

// The unit of the box's current item, looked up in the given unit list.
TUnit ListUnit(TEnumTypeOfUnit List, QComboBox* Box) {
    return GetComboBoxUnitValue(Box, List);
}

// Wraps ListUnit for fields whose box items follow one unit list; the form argument is ignored.
std::function<TUnit(const TFormMain&, QComboBox*)> Listed(TEnumTypeOfUnit List) {
    return [List](const TFormMain&, QComboBox* Box) { return ListUnit(List, Box); };
}

// For pipe members held in metres: converts the member from unt_m into the asked unit.
std::function<double(const TCalculation&, TUnit)> Metres(double TPipe::*Member) {
    return [Member](const TCalculation& c, TUnit Unit) {
        return ConvertValue(unt_m, Unit, c.Pipe.*Member);
    };
}

// Built once on first call and shared by every test. Flow appears three times, once per flow-rate
// type, all on FlowUnits, because the same box lists different units per type.
const std::vector<TFieldCase>& FieldCases() {
    static const std::vector<TFieldCase> cases = {
        {"roughness", AttributeInternalRoughness, PFDL, VolumeFlow, false,
         &TCalculationPanel::InternalRoughnessUnits, Listed(UnitOfRoughness),
         Metres(&TPipe::InnerRoughness_m)},
        {"diameter", AttributeInternalDiameter, P | F | L, VolumeFlow, false,
         &TCalculationPanel::InternalDiameterUnits, Listed(UnitOfDiameter),
         Metres(&TPipe::InnerDiameter_m)},
        {"length", AttributeLength, P | F | D, VolumeFlow, false, &TCalculationPanel::LengthUnits,
         Listed(UnitOfLength), Metres(&TPipe::Length_m)},
        {"elevation", AttributeElevationChange, PFDL, VolumeFlow, false,
         &TCalculationPanel::ElevationChangeUnits, Listed(UnitOfElevation),
         [](const TCalculation& c, TUnit Unit) {
             // Elevation change lives on the calculation, not the pipe, so Metres cannot be used.
             return ConvertValue(unt_m, Unit, c.ElevationChange_m);
         }},
        {"pressure loss", AttributePressureLoss, F | D | L, VolumeFlow, false,
         &TCalculationPanel::PressureLossUnits,
         [](const TFormMain& Form, QComboBox* Box) {
             // The pressure-loss box's items are mapped through the form rather than a fixed unit
             // list.
             return Form.GetComboBoxPressureLossUnit(Box->currentIndex(), false);
         },
         [](const TCalculation& c, TUnit Unit) {
             // Stored in bar a; converted with an atmospheric pressure of 0 and the fluid's
             // density.
             return ConvertPressure(unt_Bar_A, Unit, c.PressureLoss_bar_a, 0,
                                    c.Fluid.density_kgs_m3);
         }},
        {"volume flow", AttributeFlow, P | D | L, VolumeFlow, false, &TCalculationPanel::FlowUnits,
         [](const TFormMain& Form, QComboBox* Box) {
             return Form.GetComboBoxFlowUnit(Box->currentIndex(), VolumeFlow);
         },
         [](const TCalculation& c, TUnit Unit) {
             // Volume flow is read from the flow at the start of the node, in m³/s.
             return ConvertValue(unt_m3_sec, Unit, c.FlowAtStartOfNode_m3_sec);
         }},
        {"mass flow", AttributeFlow, P | D | L, MassFlow, false, &TCalculationPanel::FlowUnits,
         [](const TFormMain& Form, QComboBox* Box) {
             return Form.GetComboBoxFlowUnit(Box->currentIndex(), MassFlow);
         },
         [](const TCalculation& c, TUnit Unit) {
             // Mass flow is read from Flow_kg_sec.
             return ConvertValue(unt_kg_sec, Unit, c.Flow_kg_sec);
         }},
        {"standard flow", AttributeFlow, P | D | L, GasFlow, true, &TCalculationPanel::FlowUnits,
         [](const TFormMain& Form, QComboBox* Box) {
             return Form.GetComboBoxFlowUnit(Box->currentIndex(), GasFlow);
         },
         [](const TCalculation& c, TUnit Unit) {
             // Standard flow needs the gas state (model, entry density, pressure, temperature,
             // atmospheric pressure) to be converted into other units.
             return ConvertFlow(unt_SCMH, Unit, c.GasFlowTemperaturePressureModel, c.Flow_SCMH,
                                c.EntryDensity_kgs_m3, c.Pressure_bar_g, c.Temperature_k,
                                c.AtmosphericPressure_bar_a);
         }},
    };
    // A reference to the static list; no copy is made per test.
    return cases;
}

// Fixture for the field tests; each test starts with the inputs of every panel populated.
class FieldEntry : public CalculateFixture {
protected:
    void SetUp() override {
        CalculateFixture::SetUp();
        for (const TEnumCalculations kind : AllKinds) {
            // Populated for all kinds, not only the active one, since the loops below visit every
            // panel that has a field.
            form->PopulateFormCalculationInputs(kind, true);
        }
    }

    // The panel's field made ready for the case: the fluid and the flow-rate type.
    void Prepare(TEnumCalculations kind, const TFieldCase& field) {
        // Gas is made first, so that a flow-rate type chosen afterwards applies to the gas fluid.
        if (field.Gas) {
            MakeGas(kind);
        }
        // Only the flow field depends on the flow-rate type; other fields need no further setup.
        if (field.Attribute == AttributeFlow) {
            QComboBox* type = form->CalculationPanel(kind).FlowRateType;
            ASSERT_NE(type, nullptr);
            // The flow-rate type box's index equals the TFlowType value.
            type->setCurrentIndex(static_cast<int>(field.FlowType));
            // Confirms the box change reached the calculation before any value is typed.
            ASSERT_EQ(Calc(kind).FlowRateType, field.FlowType);
        }
    }

    // The body for each field on each panel that has it, the panel made ready, with the field's
    // unit box.
    template <class TBody> void ForEachFieldOnItsPanels(TBody&& body) {
        // Fields form the outer loop, panels the inner, so one field is checked across all its
        // panels before the next field.
        for (const TFieldCase& field : FieldCases()) {
            for (const TEnumCalculations kind : AllKinds) {
                // Panels that lack this field are skipped.
                if ((field.Kinds & KindBit(kind)) == 0) {
                    continue;
                }
                // Prepare runs anew for each panel, because MakeGas and the flow-rate type are per
                // panel.
                Prepare(kind, field);
                QComboBox* box = form->CalculationPanel(kind).*field.Box;
                ASSERT_NE(box, nullptr);
                // At least two items are required: the unit-change test starts from item 1 and
                // switches back to item 0.
                ASSERT_GT(box->count(), 1);
                body(field, kind, box);
            }
        }
    }

    // The edit's text as a number; unparsable text gives NaN, which makes any EXPECT_NEAR fail
    // rather than quietly comparing 0.
    static double Number(const QLineEdit* edit) {
        bool ok = false;
        const double value = edit->text().toDouble(&ok);
        return ok ? value : std::nan("");
    }
    // Half a step of the last decimal the edit shows.
    static double ShownTolerance(const QLineEdit* edit) {
        // Counts the digits after the first '.'; with no point, decimals is 0 and the tolerance is
        // about 0.5.
        const QString text = edit->text();
        const auto point = text.indexOf(QLatin1Char('.'));
        const auto decimals = point < 0 ? 0 : text.size() - point - 1;
        // Example: "3.281" has the point at 1 and size 5, giving 3 decimals and 0.5000001e-3; the
        // factor is just over one half so a value exactly on the rounding edge still passes.
        return 0.5000001 * std::pow(10.0, -static_cast<double>(decimals));
    }
};

// For each unit item: type 12.5 in that unit, read the store back in the same unit, and check the
// edit still shows what was typed.
TEST_F(FieldEntry, ATypedValueIsStoredInEachUnitOfItsField) {
    ForEachFieldOnItsPanels([this](const TFieldCase& field, TEnumCalculations kind,
                                   QComboBox* box) {
        for (int item = 0; item < box->count(); ++item) {
            // The unit is picked before typing, so the value is read in the chosen unit.
            box->setCurrentIndex(item);
            const TUnit unit = field.ItemUnit(*form, box);
            SCOPED_TRACE(testing::Message() << field.Name << " on kind " << static_cast<int>(kind)
                                            << " in " << GetUnitSymbol(unit));
            // Typing again for each item replaces the previous value, so each pass stands alone.
            Type(kind, field.Attribute, QStringLiteral("12.5"));
            // 1e-9 absorbs the round trip through the stored unit and back.
            EXPECT_NEAR(field.StoredIn(Calc(kind), unit), 12.5, 1e-9);
            EXPECT_EQ(Edit(kind, field.Attribute)->text(), QStringLiteral("12.5"));
        }
    });
}

// For each item after the first: type 7.25 in item 0's unit, switch to the item, and compare what
// the edit shows with the store read in the new unit.
TEST_F(FieldEntry, AUnitChangeShowsTheStoredValueInTheNewUnit) {
    ForEachFieldOnItsPanels([this](const TFieldCase& field, TEnumCalculations kind,
                                   QComboBox* box) {
        QLineEdit* edit = Edit(kind, field.Attribute);
        // Starts at 1 because item 0 is the unit the value is typed in.
        for (int item = 1; item < box->count(); ++item) {
            // Back to item 0 before each typing, so every pass types in the same unit.
            box->setCurrentIndex(0);
            Type(kind, field.Attribute, QStringLiteral("7.25"));
            // The store read in item 0's unit, kept to check that switching units leaves it
            // unchanged.
            const double stored = field.StoredIn(Calc(kind), field.ItemUnit(*form, box));
            box->setCurrentIndex(item);
            const TUnit unit = field.ItemUnit(*form, box);
            SCOPED_TRACE(testing::Message() << field.Name << " on kind " << static_cast<int>(kind)
                                            << " in " << GetUnitSymbol(unit));
            // What the edit should show: the same stored value read in the new unit.
            const double expected = field.StoredIn(Calc(kind), unit);
            if (std::fabs(expected) >= 0.01) { // smaller ones round away in the decimals
                // Tolerance is whichever is larger: half the last shown decimal, or 1e-9 relative
                // to the value.
                EXPECT_NEAR(Number(edit), expected,
                            std::max(ShownTolerance(edit), 1e-9 * std::fabs(expected)))
                    << edit->text().toStdString();
            }
            // The change of unit left the stored value where it was.
            box->setCurrentIndex(0);
            // Read again in item 0's unit after switching back; a conversion that rewrote the
            // store would show here.
            EXPECT_NEAR(field.StoredIn(Calc(kind), field.ItemUnit(*form, box)), stored, 1e-9);
        }
    });
}

// Negatives are refused by roughness, diameter, elevation change and flow; pressure loss takes
// them.
TEST_F(FieldEntry, APastedNegativeIsRefusedWhereTheFieldMustBePositive) {
    struct Case {
        TEnumAttributes Attribute;
        bool Refused;
    };
    const Case cases[] = {{AttributeInternalRoughness, true},
                          {AttributeInternalDiameter, true},
                          {AttributeElevationChange, true},
                          {AttributeFlow, true},
                          {AttributePressureLoss, false}};
    // The Find Length panel, which carries all five fields listed.
    const TEnumCalculations kind = CalculationFindLength;
    TCalculation& c = Calc(kind);
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "attribute " << static_cast<int>(test.Attribute));
        // A positive value first, so that a refused paste has something to leave in place.
        Type(kind, test.Attribute, QStringLiteral("3"));
        // All five stored values are captured, so a refusal is checked to touch none of them, not
        // only the targeted field.
        const std::vector<double> before = {c.Pipe.InnerRoughness_m, c.Pipe.InnerDiameter_m,
                                            c.ElevationChange_m, c.FlowAtStartOfNode_m3_sec,
                                            c.PressureLoss_bar_a};
        // Cleared here so the checks below show whether this paste alone marked the calculation
        // changed.
        c.UpdatedSinceLoad = false;
        QLineEdit* edit = Edit(kind, test.Attribute);
        // A paste puts the text in at once, past the key filter.
        Focus(edit, QEvent::FocusIn);
        // Select all so the insert replaces the 3 rather than appending to it.
        edit->selectAll();
        edit->insert(QStringLiteral("-3"));
        Focus(edit, QEvent::FocusOut);
        const std::vector<double> after = {c.Pipe.InnerRoughness_m, c.Pipe.InnerDiameter_m,
                                           c.ElevationChange_m, c.FlowAtStartOfNode_m3_sec,
                                           c.PressureLoss_bar_a};
        if (test.Refused) {
            EXPECT_EQ(after, before);
            EXPECT_FALSE(c.UpdatedSinceLoad);
            // The refused text does not stay in the edit.
            EXPECT_NE(edit->text(), QStringLiteral("-3"));
        } else {
            // Pressure loss stores the negative as given and marks the calculation changed.
            EXPECT_LT(c.PressureLoss_bar_a, 0);
            EXPECT_TRUE(c.UpdatedSinceLoad);
        }
    }
}

// On each panel, every field in turn is cleared; only that field's store becomes 0 and only its
// edit becomes empty.
TEST_F(FieldEntry, EachClearButtonEmptiesItsOwnFieldOnly) {
    const TEnumAttributes attributes[] = {
        AttributeInternalRoughness, AttributeInternalDiameter, AttributeLength,
        AttributeElevationChange,   AttributePressure,         AttributeFlow,
        AttributePressureLoss};
    // Flow is checked through Flow_kg_sec alone, whatever flow-rate type the panel shows.
    const auto stored = [](const TCalculation& c) {
        return std::map<TEnumAttributes, double>{
            {AttributeInternalRoughness, c.Pipe.InnerRoughness_m},
            {AttributeInternalDiameter, c.Pipe.InnerDiameter_m},
            {AttributeLength, c.Pipe.Length_m},
            {AttributeElevationChange, c.ElevationChange_m},
            {AttributePressure, c.Pressure_bar_g},
            {AttributeFlow, c.Flow_kg_sec},
            {AttributePressureLoss, c.PressureLoss_bar_a}};
    };
    for (const TEnumCalculations kind : AllKinds) {
        form->GoToCalculation(kind, true); // a clear button is pressed on a panel in view
        MakeGas(kind);                     // the pressure row is shown for a gas
        // Attributes with no edit on this panel (a null Edit) are skipped both as the cleared
        // field and as neighbours.
        for (const TEnumAttributes cleared : attributes) {
            QLineEdit* clearedEdit = Edit(kind, cleared);
            if (clearedEdit == nullptr) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " attribute "
                                            << static_cast<int>(cleared));
            // Every present field is refilled before each clear, because the previous pass left
            // its own field empty.
            for (const TEnumAttributes attribute : attributes) {
                if (Edit(kind, attribute) != nullptr) {
                    // Pressure gets 5 and the rest 2.
                    Type(kind, attribute,
                         QString::fromLatin1(attribute == AttributePressure ? "5" : "2"));
                }
            }
            const auto before = stored(Calc(kind));
            // Reset after typing, so the final check shows that the clear itself marked the
            // change.
            Calc(kind).UpdatedSinceLoad = false;
            // The clear button is an action attached to the edit, triggered directly rather than
            // clicked.
            QAction* clear = GetEditClearButton(clearedEdit);
            ASSERT_NE(clear, nullptr);
            clear->trigger();
            const auto after = stored(Calc(kind));
            for (const TEnumAttributes attribute : attributes) {
                QLineEdit* edit = Edit(kind, attribute);
                if (edit == nullptr) {
                    continue;
                }
                if (attribute == cleared) {
                    // A cleared field stores exactly 0, not the previous value.
                    EXPECT_EQ(after.at(attribute), 0.0);
                    EXPECT_TRUE(edit->text().isEmpty());
                } else {
                    EXPECT_EQ(after.at(attribute), before.at(attribute))
                        << static_cast<int>(attribute);
                    EXPECT_FALSE(edit->text().isEmpty()) << static_cast<int>(attribute);
                }
            }
            // Clearing counts as an edit of the calculation.
            EXPECT_TRUE(Calc(kind).UpdatedSinceLoad);
        }
    }
}

// A paste the key filter would not have let through is refused as a bad typed entry is: the
// edit is emptied with "?", a hint beside it says why, and leaving it keeps the stored value. A
// paste that typing could have entered is taken as typed.
TEST_F(FieldEntry, APasteIsHeldToWhatTypingCouldEnter) {
    // One paste: into which field of which panel, the text, and whether it is refused.
    struct Case {
        TEnumCalculations Kind;
        TEnumAttributes Attribute;
        const char* Pasted;
        bool Refused;
        double Number; // when taken, the number read in the field's unit
    };
    // Refused: commas, more than ten whole digits, a second point, a leading space, exponent form,
    // too many decimals, and a negative where the field must be positive.
    const Case cases[] = {
        {CalculationFindFlow, AttributeLength, "1,500", true, 0},
        {CalculationFindFlow, AttributeLength, "12345678901", true, 0},
        {CalculationFindFlow, AttributeLength, "1500", false, 1500},
        {CalculationFindPressure, AttributeInternalRoughness, "0,05", true, 0},
        {CalculationFindPressure, AttributeInternalRoughness, "0.05", false, 0.05},
        {CalculationFindPressure, AttributePressure, "1,5", true, 0},
        {CalculationFindPressure, AttributePressure, "-0.5", false, -0.5},
        {CalculationFindDiameter, AttributeFlow, "1.2.3", true, 0},
        {CalculationFindDiameter, AttributeFlow, " 0.02", true, 0},
        {CalculationFindDiameter, AttributeFlow, "2e-2", true, 0},
        {CalculationFindDiameter, AttributeFlow, "0.1234567", true, 0}, // past 6 decimals
        {CalculationFindLength, AttributeElevationChange, "-3", true, 0},
        {CalculationFindLength, AttributePressureLoss, "-0.25", false, -0.25},
    };
    // Reads the stored value through the field's Value accessor; a field without one is read from
    // UncompressedFlow_m3s.
    const auto stored = [](TCalculation& c, TEnumAttributes attribute) {
        const TInputField* field = InputField(attribute);
        return field->Value != nullptr ? *field->Value(c) : c.UncompressedFlow_m3s;
    };
    // The number in the field's unit as the calculation stores it.
    const auto inStoredUnit = [](TCalculation& c, TEnumAttributes attribute, double number) {
        const TInputField* field = InputField(attribute);
        const TUnit unit = InputUnit(*field, c);
        switch (field->Reading) {
        case ReadPressure:
            return ConvertPressure(unit, unt_Bar_G, number, c.AtmosphericPressure_bar_a,
                                   c.Fluid.density_kgs_m3);
        case ReadPressureLoss:
            return ConvertPressure(unit, unt_Bar_A, number, 0, c.Fluid.density_kgs_m3);
        default:
            return ConvertValue(unit, field->StoredUnit, number);
        }
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << test.Pasted << " into attribute " << static_cast<int>(test.Attribute)
                     << " of kind " << static_cast<int>(test.Kind));
        form->GoToCalculation(test.Kind, true);
        TCalculation& c = Calc(test.Kind);
        // Typing 3 gives a known stored value for "before".
        Type(test.Kind, test.Attribute, QStringLiteral("3"));
        const double before = stored(c, test.Attribute);
        c.UpdatedSinceLoad = false;
        // Hidden first, so the tooltip checks below reflect this paste only.
        QToolTip::hideText();

        QLineEdit* edit = Edit(test.Kind, test.Attribute);
        // Both the focus event and real focus are set, because Ctrl+V is sent as a key press and
        // needs a focused edit.
        Focus(edit, QEvent::FocusIn);
        edit->setFocus();
        edit->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(test.Pasted));
        // The paste goes through the edit's own key handling, as a user's Ctrl+V does.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        if (test.Refused) {
            // A refused paste empties the edit instead of keeping the 3.
            EXPECT_TRUE(edit->text().isEmpty()) << edit->text().toStdString();
            EXPECT_EQ(edit->placeholderText(), QStringLiteral("?"));
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(),
                      QStringLiteral("The pasted text is not a number this value can take."));
            // Not even typing's running store of the pressure took it.
            EXPECT_EQ(stored(c, test.Attribute), before);
        } else {
            EXPECT_EQ(edit->text(), QString::fromLatin1(test.Pasted));
            // An accepted paste shows no hint.
            EXPECT_FALSE(QToolTip::isVisible());
        }
        if (test.Refused) {
            // Undo cannot bring the refused text back either.
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_NE(edit->text(), QString::fromLatin1(test.Pasted));
        }
        // Leaving the field is when the value is committed to the calculation.
        Focus(edit, QEvent::FocusOut);
        if (test.Refused) {
            EXPECT_EQ(stored(c, test.Attribute), before);
            EXPECT_FALSE(c.UpdatedSinceLoad);
            EXPECT_TRUE(edit->text().isEmpty());
            EXPECT_EQ(edit->placeholderText(), QStringLiteral("?"));
        } else {
            // The expected value is the case's number converted the same way the calculation
            // stores it, so exact double equality is used.
            EXPECT_DOUBLE_EQ(stored(c, test.Attribute),
                             inStoredUnit(c, test.Attribute, test.Number));
            EXPECT_TRUE(c.UpdatedSinceLoad);
        }
    }
    // Refusals are shown only as tooltips; no case may raise a dialog.
    EXPECT_TRUE(Dialogs().Texts().empty());
}

// A key the filter drops says why beside the edit; the text stays as it was.
TEST_F(FieldEntry, ADroppedKeyShowsAHintInPlace) {
    // Starting text, the keys typed, and the hint the dropped key must show.
    struct Case {
        TEnumAttributes Attribute;
        const char* Before;
        const char* Keys;
        const char* Hint;
    };
    const Case cases[] = {
        {AttributeInternalDiameter, "12", "a",
         "Only digits and the decimal separator can be typed here."},
        {AttributeInternalDiameter, "1500", ",", "The decimal separator is \".\"."},
        {AttributeInternalDiameter, "1.5", ".", "The value already has a decimal separator."},
        {AttributeElevationChange, "12", "-", "This value cannot be negative."},
        {AttributePressure, "-2", "-", "The value already has a minus sign."},
        {AttributePressure, "2", "x",
         "Only digits, the decimal separator and a minus sign can be typed here."},
    };
    // Find Pressure shows diameter, elevation change and pressure, so one panel covers every case.
    const TEnumCalculations kind = CalculationFindPressure;
    form->GoToCalculation(kind, true);
    MakeGas(kind); // the pressure row is shown for a gas
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Keys);
        QLineEdit* edit = Edit(kind, test.Attribute);
        edit->setFocus();
        // setText puts the starting text in directly, bypassing the key filter.
        edit->setText(QString::fromLatin1(test.Before));
        QToolTip::hideText();
        // Only the keys go through the filter.
        QTest::keyClicks(edit, QString::fromLatin1(test.Keys));
        // The dropped key leaves the text exactly as it was.
        EXPECT_EQ(edit->text(), QString::fromLatin1(test.Before));
        EXPECT_TRUE(QToolTip::isVisible());
        // fromUtf8 matches the hint text exactly as written in the case.
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(test.Hint));
    }
    EXPECT_TRUE(Dialogs().Texts().empty());
}

// A pressure above the highest any line holds is refused with the pressure typed and the bounds
// in the unit of the field; the highest bound typed exactly as the message writes it is taken.
// (999999 kPa a stays below it, and the bound itself has seven digits: no message there.)
TEST_F(FieldEntry, APressureBeyondItsLimitIsNamedAndItsBoundAsWrittenIsTaken) {
    // Find Pressure as a gas, so the pressure row and its unit box are present.
    const TEnumCalculations kind = CalculationFindPressure;
    MakeGas(kind);
    QComboBox* box = form->CalculationPanel(kind).PressureUnits;
    ASSERT_NE(box, nullptr);
    // The text that precedes the upper bound in the message.
    const std::string highest = " and less than or equal to ";
    int named = 0;
    for (int item = 0; item < box->count(); ++item) {
        box->setCurrentIndex(item);
        const std::string symbol = GetUnitSymbol(ListUnit(UnitOfPressure, box));
        SCOPED_TRACE(symbol);
        Dialogs().Clear();
        // One OK is queued; if it is still pending after typing, no message was shown for this
        // unit.
        Dialogs().Answer(mrOk);
        Type(kind, AttributePressure, QStringLiteral("999999"));
        // Units in which 999999 is within range are skipped and not counted.
        if (Dialogs().PendingAnswers() != 0u) {
            continue;
        }
        ++named;
        // The first message shown is the one for this unit.
        const std::string message = Dialogs().Texts().front();
        EXPECT_TRUE(message.starts_with("The pressure at the start of the pipe, 999999 " + symbol +
                                        ", must be above absolute zero ("))
            << message;
        // The bound as written: its number, then the unit of the field.
        const auto at = message.find(highest);
        ASSERT_NE(at, std::string::npos) << message;
        const std::string written =
            message.substr(at + highest.size(), message.find(".\r\r", at) - at - highest.size());
        EXPECT_TRUE(written.ends_with(" " + symbol)) << written;
        // The bound is the text before the first space, so a unit symbol that contains spaces
        // stays out.
        const std::string bound = written.substr(0, written.find(' '));

        Dialogs().Clear();
        // The bound is typed back exactly as the message wrote it, with no rewriting of its
        // digits.
        Type(kind, AttributePressure, QString::fromStdString(bound));
        EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
        EXPECT_EQ(Edit(kind, AttributePressure)->text().toStdString(), bound);
        // The stored gauge pressure plus the atmospheric pressure must lie within the
        // absolute-pressure limit.
        EXPECT_TRUE(IsWithinPhysicalLimit(LimitAbsolutePressure_bar_a,
                                          Calc(kind).Pressure_bar_g +
                                              Calc(kind).AtmosphericPressure_bar_a));
    }
    EXPECT_EQ(named, 5); // every unit but kPa a
    // The dialog record is left empty after the last unit.
    Dialogs().Clear();
}

} // namespace
} // namespace qmk::test
