// The program as a user meets it: its windows created as the program's start creates them, on the
// test's data folder, the main window shown; the user's moves on the panels and in the managers
// and the options window; the reports written into a private temporary folder and read back.
#pragma once

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkImageProvider.h"
#include "platform/workbook/qmkPdfExport.h"
#include "platform/workbook/qt/qmkPdfWriter.h"
#include "resources/qmkQtImageProvider.h"
#include "support/qmkTestSupport.h"
#include "support/qmkUiTestFixture.h"
#include "ui/main/qmkCalculationPanel.h"
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkProgramWindows.h"
#include "ui/windows/qmkFormFittingManager.h"
#include "ui/windows/qmkFormFluidManager.h"
#include "ui/windows/qmkFormOptions.h"
#include "ui/windows/qmkFormPipeManager.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qmk::test {

inline constexpr std::array<TEnumCalculations, TEnumCalculationsCount> EveryKind = {
    CalculationFindPressure, CalculationFindFlow, CalculationFindDiameter, CalculationFindLength};

// The value row of each kind's answer.
inline constexpr std::array<const char*, TEnumCalculationsCount> AnswerRow = {
    "Label%1ResultsTotalPressureDropValue", "Label%1ResultsMassFlowValue",
    "Label%1ResultsDiameterValue", "Label%1ResultsLengthValue"};

class EndToEndFixture : public UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        hadTemporaryFolder_ = qEnvironmentVariableIsSet("TMPDIR");
        previousTemporaryFolder_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(reports_.path().string()));
        platform::InstallPdfExporter(&platform::ExportSheetAsPdf);
        Start();
    }
    void TearDown() override {
        windows_.reset();
        platform::InstallPdfExporter(nullptr);
        if (hadTemporaryFolder_) {
            qputenv("TMPDIR", previousTemporaryFolder_);
        } else {
            qunsetenv("TMPDIR");
        }
        UiTestFixture::TearDown();
    }

    // The program's start: every window created in its order (the stores loaded from the data
    // folder), the main window shown.
    TFormMain& Start() {
        windows_.reset();
        AfterLaunchMessages.clear();
        windows_ = std::make_unique<TProgramWindows>();
        TFormMain& form = windows_->FormMain();
        form.SetShellOpenFileHook([this](const std::string& file) {
            opened.push_back(file);
            return true;
        });
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        return form;
    }
    // The close box, answering the quit question with Yes: the four calculations are saved
    // automatically.
    void Close() {
        Dialogs().Answer(mrYes, "Quit Quenmark?");
        EXPECT_TRUE(Form().close());
    }

    TFormMain& Form() const { return windows_->FormMain(); }
    TCalculation& Calc(TEnumCalculations kind) const { return *Calculations[kind]; }
    template <class T = QWidget> T* Panel(TEnumCalculations kind, const char* pattern) const {
        T* control = Form().PanelControl<T>(kind, QString::fromLatin1(pattern));
        EXPECT_NE(control, nullptr) << pattern;
        return control;
    }
    QString Row(TEnumCalculations kind, const char* pattern) const {
        const QLabel* label = Panel<QLabel>(kind, pattern);
        return label != nullptr ? label->text() : QString();
    }

    // Enters the edit, types the text as the user would and leaves it.
    void Type(TEnumCalculations kind, TEnumAttributes attribute, const QString& text) const {
        TypeIntoEdit(Form().InputEdit(kind, attribute), text);
    }
    // A line's inputs in the panel's units; the kind's unknown, and a field given no text (the
    // pressure of a liquid), are left alone.
    struct TLine {
        QString Length, Elevation, Pressure, Flow, Loss;
    };
    void TypeLine(TEnumCalculations kind, const TLine& line) const {
        const struct {
            TEnumAttributes Attribute;
            const QString& Text;
            int UnknownOf; // the kind whose unknown it is; -1 none
        } fields[] = {{AttributeLength, line.Length, CalculationFindLength},
                      {AttributeElevationChange, line.Elevation, -1},
                      {AttributePressure, line.Pressure, -1},
                      {AttributeFlow, line.Flow, CalculationFindFlow},
                      {AttributePressureLoss, line.Loss, CalculationFindPressure}};
        for (const auto& field : fields) {
            if (kind != field.UnknownOf && !field.Text.isEmpty()) {
                Type(kind, field.Attribute, field.Text);
            }
        }
    }
    void Click(QAbstractButton* button) const {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Calculate(TEnumCalculations kind) const {
        Click(Form().CalculationPanel(kind).CalculateButton);
    }

    // A panel button that opens a window modally (its title holds `title`); Act works in it.
    void OpenFrom(QAbstractButton* button, const char* title, const std::function<void()>& act) {
        bool acted = false;
        ExpectModalWindow(QString::fromLatin1(title), [&](QWidget*) {
            acted = true;
            act();
        });
        Click(button);
        EXPECT_TRUE(acted) << title;
    }

    // ---- The pipe manager ----
    template <class T = QWidget> static T* In(QWidget* window, const char* name) {
        T* control = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void Choose(QComboBox* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static int FindRow(QTableView* grid, int column, const QString& text) {
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, column).data().toString().startsWith(text)) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << text.toStdString();
        return -1;
    }
    static void ClickRow(QTableView* grid, int row, int column, bool twice) {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        const QPoint centre = grid->visualRect(index).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        if (twice) {
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
        }
    }
    // The panel's Pipe button: the material chosen in the list and saved.
    void ChooseMaterial(TEnumCalculations kind, const QString& material) {
        OpenFrom(Panel<QPushButton>(kind, "Button%1Material"), "Quenmark - Pipe", [&] {
            Choose(In<QComboBox>(FormPipeManager, "ComboBoxMaterialDatabase"), material);
            QTest::mouseClick(In<QPushButton>(FormPipeManager, "ButtonMaterialDatabaseSave"),
                              Qt::LeftButton);
        });
    }
    // The panel's Diam. button: the size's row double-clicked and saved.
    void ChooseSize(TEnumCalculations kind, const QString& size) {
        OpenFrom(Panel<QPushButton>(kind, "Button%1InternalDiameter"), "Quenmark - Pipe", [&] {
            auto* grid = In<QTableView>(FormPipeManager, "StringGridPipeDiameterData");
            ClickRow(grid, FindRow(grid, 3, size), 1, true);
            QTest::mouseClick(In<QPushButton>(FormPipeManager, "ButtonPropertiesSave"),
                              Qt::LeftButton);
        });
    }
    // The panel's Fittings button: each fitting's database row double-clicked (one on the
    // pipe each), saved.
    void ChooseFittings(TEnumCalculations kind, const std::vector<QString>& fittings) {
        OpenFrom(Form().CalculationPanel(kind).PipeFittingsButton, "Quenmark - Fittings", [&] {
            auto* grid = In<QTableView>(FormFittingManager, "StringGridFittingDatabase");
            for (const QString& fitting : fittings) {
                ClickRow(grid, FindRow(grid, 4, fitting), 4, true);
            }
            QTest::mouseClick(In<QPushButton>(FormFittingManager, "ButtonSave"), Qt::LeftButton);
        });
    }
    // The panel's Options button; Act changes the options window's controls before OK.
    void ChooseOptions(TEnumCalculations kind, const std::function<void(QWidget*)>& act) {
        OpenFrom(Form().CalculationPanel(kind).OptionsButton, "Options", [&] {
            act(FormOptions);
            QTest::mouseClick(In<QPushButton>(FormOptions, "ButtonOk"), Qt::LeftButton);
        });
    }

    // The panel's liquid or gas database button: the fluid's row (of this temperature, in the
    // grid's degC text) selected, Use Fluid, then Use Fluid on the properties. The questions
    // about the units that change with the fluid are answered by their default buttons.
    void ChooseFluid(TEnumCalculations kind, bool gas, const QString& name,
                     const QString& temperature) {
        const TCalculationPanel& panel = Form().CalculationPanel(kind);
        Dialogs().AnswerUnscriptedWithDefaultButton(true);
        OpenFrom(gas ? panel.GasDatabaseButton : panel.LiquidDatabaseButton, "Fluids", [&] {
            auto* grid = In<QTableView>(FormFluidManager, "StringGridFluidDatabase");
            int row = -1;
            for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r) {
                if (grid->model()->index(r, 0).data().toString() == name &&
                    grid->model()->index(r, 2).data().toString() == temperature) {
                    row = r;
                }
            }
            ASSERT_GE(row, 0) << name.toStdString() << " at " << temperature.toStdString();
            ClickRow(grid, row, 0, false);
            QTest::mouseClick(
                In<QPushButton>(FormFluidManager, "ButtonFluidDatabaseTransferSelectedFluid"),
                Qt::LeftButton);
            QTest::mouseClick(In<QPushButton>(FormFluidManager, "ButtonFluidPropertiesUseFluid"),
                              Qt::LeftButton);
        });
        Dialogs().AnswerUnscriptedWithDefaultButton(false);
        EXPECT_EQ(Calc(kind).Fluid.name, name.toStdString());
        EXPECT_EQ(Calc(kind).Fluid.FluidIsGas, gas);
    }
    // The liquid and the gas the roads use: water and air at 20 degC.
    void ChooseFluid(TEnumCalculations kind, bool gas) {
        ChooseFluid(kind, gas, gas ? QStringLiteral("Air") : QStringLiteral("Water"),
                    QStringLiteral("20.000000"));
    }

    // ---- Files ----
    // The next file dialog with this title gets `path` typed in and OK.
    void AnswerFileDialog(const char* title, const std::filesystem::path& path) {
        ExpectModalWindow(QString::fromLatin1(title), [path](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // Saving over a file: the user's Yes to the dialog's own overwrite question.
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            dialog->selectFile(QString::fromStdString(path.string()));
            name->setText(QString::fromStdString(path.string()));
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    // Every stored field of a calculation, as its file holds it.
    std::vector<unsigned char> Contents(const TCalculation& calculation) const {
        const std::filesystem::path file = scratch.path() / "contents.bin";
        calculation.SaveToFile(file.string());
        return ReadFileBytes(file);
    }

    const std::filesystem::path& ReportFolder() const { return reports_.path(); }

    TempDir scratch;
    std::vector<std::string> opened; // what was handed to the desktop

private:
    resources::QtImageProvider pictures_;
    platform::ScopedImageProvider provider_{pictures_};
    TempDir reports_;
    bool hadTemporaryFolder_ = false;
    QByteArray previousTemporaryFolder_;
    std::unique_ptr<TProgramWindows> windows_;
};

// A number as a result row shows it, and half a unit of its last digit: the tolerance of a
// value compared with it.
struct TShownNumber {
    double Value = std::nan("");
    double HalfStep = 0;
};
inline TShownNumber Shown(const QString& text) {
    TShownNumber shown;
    bool ok = false;
    shown.Value = text.toDouble(&ok);
    if (!ok) {
        shown.Value = std::nan("");
        return shown;
    }
    const int point = text.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(text.size()) - point - 1;
    shown.HalfStep = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
    return shown;
}

} // namespace qmk::test
