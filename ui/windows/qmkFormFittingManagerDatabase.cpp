// The fitting manager's lower half: the size lists, the fitting database grid filtered to one
// size, the create strip, and the creation and deletion of user fittings.
#include "ui/windows/qmkFormFittingManager.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkStoredText.h"
#include "foundation/qmkUnitLists.h"
#include "foundation/qmkUnits.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "model/qmkFittingDatabase.h"
#include "platform/qmkDialogs.h"
#include "ui/windows/qmkFormFittingManagerGrids.h"
#include "ui/windows/qmkFormFittingManagerShared.h"
#include "ui/windows/qmkFormFittingSymbolSelector.h"
#include "ui/windows/qmkStoredTextEntry.h"

using namespace qmk::fittingmanager;

namespace {

// Shows Text in an information box that has only an OK button. The answer is ignored, so callers
// carry on as soon as the box returns.
void Inform(const std::string& Text) {
    MessageDlg(Text, mtInformation, {mbOK}, mbOK, IgnoreDialogResult);
}

// The create strip's columns: the database grid's visible ones, from the symbol on.
int StripColumnLeft(int Column) {
    // Finds the left edge of Column inside the strip: the grid frame plus the width of each column
    // from the symbol column up to Column, not including it. For example, the column after the
    // symbol column gets GridFrame plus the symbol column's width. Passing the column count gives
    // the right edge of the last column.
    int left = GridFrame;
    for (int c = FittingGridColumnSymbol; c < Column; ++c) {
        left += FittingDatabaseColumns[c].Width;
    }
    return left;
}

} // namespace

// ---- The create strip's widgets ----

void TFormFittingManager::BuildCreateNewFittingPanel(QWidget* Strip) {
    // The strip starts collapsed at zero height. ShowCreateNewFittingPanel gives it
    // CreateStripHeight when it opens.
    Strip->setFixedHeight(0);
    Strip->setAutoFillBackground(true);
    constexpr int headerTop = CreateStripMargin;
    // The edit row sits one grid row below the header row, and the buttons sit 8 pixels below the
    // edit row. So buttonTop is CreateStripMargin + FittingGridRowHeight + 34.
    constexpr int rowTop = headerTop + FittingGridRowHeight;
    constexpr int rowHeight = 26;
    constexpr int buttonTop = rowTop + rowHeight + 8;
    // Gives a control the exact left edge and width of the database grid's column, so each field
    // lines up under the grid column it fills.
    const auto place = [&](QWidget* Control, int Column, int Top, int Height) {
        const int left = StripColumnLeft(Column);
        Control->setGeometry(left, Top, FittingDatabaseColumns[Column].Width, Height);
    };
    // The header row names the fields; the labels are the fields' captions.
    QLabel* captions[std::size(FittingDatabaseColumns)] = {};
    // Makes one caption for each column from the symbol column on. The array is indexed by column
    // number, so entries before the symbol column stay null. The buddy calls below use entries 2
    // to 5, so those columns must lie at or past the symbol column.
    for (int column = FittingGridColumnSymbol;
         column < static_cast<int>(std::size(FittingDatabaseColumns)); ++column) {
        QLabel* label = NewLabel(Strip, "", true);
        label->setObjectName(QStringLiteral("LabelNewFittingHeader%1").arg(column));
        label->setText(Tr(FittingDatabaseColumns[column].Header));
        label->setIndent(5);
        SetBackgroundColour(label, GridColumnHeaderColour);
        place(label, column, headerTop, FittingGridRowHeight);
        captions[column] = label;
    }
    newSymbol_ = new TFittingSymbolButton(Strip);
    newSymbol_->setObjectName(QStringLiteral("ImageNewFittingSymbol"));
    newSymbol_->setAccessibleName(Tr("New Fitting Symbol"));
    place(newSymbol_, FittingGridColumnSymbol, rowTop, rowHeight);
    comboBoxNewMetric_ = new QComboBox(Strip);
    comboBoxNewMetric_->setObjectName(QStringLiteral("ComboBoxNewFittingMetricSize"));
    comboBoxNewMetric_->setAccessibleName(Tr("New Fitting Metric"));
    // Columns 2 to 5 take the metric size, the imperial size, the description and the K value.
    // These must follow the order of FittingDatabaseColumns, because the headers come from that
    // table.
    place(comboBoxNewMetric_, 2, rowTop, rowHeight);
    comboBoxNewImperial_ = new QComboBox(Strip);
    comboBoxNewImperial_->setObjectName(QStringLiteral("ComboBoxNewFittingImperialSize"));
    comboBoxNewImperial_->setAccessibleName(Tr("New Fitting Imperial"));
    place(comboBoxNewImperial_, 3, rowTop, rowHeight);
    // Outlines go around the two size boxes. NewFittingSizeComboBoxChange sets the colour of the
    // changed box's outline.
    newMetricOutline_ = new TComboBoxOutline(comboBoxNewMetric_);
    newImperialOutline_ = new TComboBoxOutline(comboBoxNewImperial_);
    editNewDescription_ = new QLineEdit(Strip);
    editNewDescription_->setObjectName(QStringLiteral("EditNewFittingDescription"));
    editNewDescription_->setAccessibleName(Tr("New Fitting Description"));
    place(editNewDescription_, 4, rowTop, rowHeight);
    editNewKValue_ = new QLineEdit(Strip);
    editNewKValue_->setObjectName(QStringLiteral("EditNewFittingKValue"));
    editNewKValue_->setAccessibleName(Tr("New Fitting K Value"));
    place(editNewKValue_, 5, rowTop, rowHeight);
    for (QLineEdit* edit : {editNewDescription_, editNewKValue_}) {
        edit->setPlaceholderText(QStringLiteral("?"));
    }
    // A buddy lets a caption's shortcut move focus to its field.
    captions[2]->setBuddy(comboBoxNewMetric_);
    captions[3]->setBuddy(comboBoxNewImperial_);
    captions[4]->setBuddy(editNewDescription_);
    captions[5]->setBuddy(editNewKValue_);
    InstallEditKeyPressFloat(editNewKValue_, false, 3, 4);

    buttonChangeSymbol_ = NewButton(Strip, "ButtonChangeSymbol", "Change");
    // Over the symbol column and 2 pixels either side, inside the strip.
    buttonChangeSymbol_->setGeometry(
        std::max(0, StripColumnLeft(FittingGridColumnSymbol) - 2), buttonTop,
        FittingDatabaseColumns[FittingGridColumnSymbol].Width + 4, rowHeight);
    // The buttons' text is set again in InitialiseCreateNewFittingPanel.
    buttonCancelFitting_ = NewButton(Strip, "ButtonCancelFitting", "Cancel");
    buttonSaveFitting_ = NewButton(Strip, "ButtonSaveFitting", "Save Fitting");
    buttonCancelFitting_->setAccessibleName(Tr("Cancel New Fitting"));
    // Save is 110 pixels wide and flush with the strip's right edge, and Cancel is 90 pixels wide,
    // 8 pixels to its left. For example, with right = 600, Save spans 490 to 600 and Cancel spans
    // 392 to 482.
    const int right = StripColumnLeft(static_cast<int>(std::size(FittingDatabaseColumns)));
    buttonSaveFitting_->setGeometry(right - 110, buttonTop, 110, rowHeight);
    buttonCancelFitting_->setGeometry(right - 110 - 8 - 90, buttonTop, 90, rowHeight);

    // Clicking the symbol image and clicking Change both open the symbol selector.
    connect(newSymbol_, &QAbstractButton::clicked, this, [this] { ChangeSymbolClick(); });
    connect(buttonChangeSymbol_, &QPushButton::clicked, this, [this] { ChangeSymbolClick(); });
    // Each size box passes itself, its partner and its own remembered index, so the wheel guard
    // can put that box back.
    connect(comboBoxNewMetric_, &QComboBox::currentIndexChanged, this, [this] {
        NewFittingSizeComboBoxChange(comboBoxNewMetric_, comboBoxNewImperial_, newMetricIndex_);
    });
    connect(comboBoxNewImperial_, &QComboBox::currentIndexChanged, this, [this] {
        NewFittingSizeComboBoxChange(comboBoxNewImperial_, comboBoxNewMetric_, newImperialIndex_);
    });
    connect(buttonSaveFitting_, &QPushButton::clicked, this, [this] { ButtonSaveFittingClick(); });
    // Cancel is enabled only while the strip is open, so the toggle closes the strip.
    connect(buttonCancelFitting_, &QPushButton::clicked, this, [this] {
        MoveFocusOffEdits();
        ToggleCreateNewFittingPanel();
    });
}

// ---- Size lists ----

void TFormFittingManager::PopulatePipeSizeComboBoxes() {
    const std::initializer_list<QComboBox*> boxes = {comboBoxMetric_, comboBoxImperial_,
                                                     comboBoxNewMetric_, comboBoxNewImperial_};
    // The blockers stop currentIndexChanged from reaching FilterComboBoxChange and
    // NewFittingSizeComboBoxChange while the boxes are cleared, filled and set. They are released
    // when the function returns.
    QSignalBlocker blockers[] = {QSignalBlocker(comboBoxMetric_), QSignalBlocker(comboBoxImperial_),
                                 QSignalBlocker(comboBoxNewMetric_),
                                 QSignalBlocker(comboBoxNewImperial_)};
    for (QComboBox* box : boxes) {
        box->clear();
        InstallComboBoxWheelGuard(box);
    }
    sizeList_.clear();
    QStringList metric;
    QStringList imperial;
    const TFittingSet& databaseSet = database_.GetFittingDatabaseSet();
    // Ids run from 1 to FittingCount. Only fittings with this file type and ImageIndex 0 add a
    // size, and each adds one item to all four boxes and one entry to sizeList_. So item i of
    // every box and sizeList_[i] name the same size.
    for (int id = 1; id <= databaseSet.FittingCount(); ++id) {
        const TFitting& fitting = databaseSet.GetFitting(id);
        if (databaseSet.GetFittingFileType(id) == FittingFileOrvenda && fitting.ImageIndex == 0) {
            metric << QString::fromStdString(fitting.MetricDiameter);
            imperial << QString::fromStdString(fitting.ImperialDiameter);
            sizeList_.push_back(fitting.MetricSize);
        }
    }
    comboBoxMetric_->addItems(metric);
    comboBoxNewMetric_->addItems(metric);
    comboBoxImperial_->addItems(imperial);
    comboBoxNewImperial_->addItems(imperial);
    for (QComboBox* box : boxes) {
        box->setMaxVisibleItems(20);
    }
    // With a calculation, all four boxes start at the pipe's nominal metric size. A size missing
    // from the list falls back to item 0, and an empty list leaves every box with no item.
    const int index =
        calculation_ != nullptr ? FindPipeSizeIndex(calculation_->Pipe.NominalDiameterMetric) : 0;
    for (QComboBox* box : boxes) {
        box->setCurrentIndex(sizeList_.empty() ? -1 : index);
    }
    // The remembered indexes match the new selection, so the wheel guard's first undo returns to
    // this size.
    metricFilterIndex_ = imperialFilterIndex_ = newMetricIndex_ = newImperialIndex_ = index;
}

// Linear search for the first item with this metric size. It returns 0 when there is none, so an
// unknown size shows as the first item rather than as no selection.
int TFormFittingManager::FindPipeSizeIndex(int MetricSize) const {
    for (std::size_t i = 0; i < sizeList_.size(); ++i) {
        if (sizeList_[i] == MetricSize) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Maps a box index back to a metric size. An index of -1 (no item) or one past the list gives 0.
int TFormFittingManager::GetPipeSizeMetricSize(int Index) const {
    return Index >= 0 && Index < static_cast<int>(sizeList_.size())
               ? sizeList_[static_cast<std::size_t>(Index)]
               : 0;
}

// ---- The database grid ----

void TFormFittingManager::InitialiseFittingDatabaseGrid() {
    SetUpFittingGrid(gridDatabase_, FittingDatabaseColumns, true);
    // With the scroll bar always shown, the viewport's width does not change as the filtered list
    // grows or shrinks.
    gridDatabase_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TFormFittingManager::InitialiseCreateNewFittingPanel() {
    buttonCreateFitting_->setText(Tr("Create Fitting"));
    buttonDeleteFitting_->setText(Tr("Delete Fitting"));
    buttonAddSelected_->setText(Tr("Add Selected Fitting To Pipe"));
    buttonSaveFitting_->setText(Tr("Save Fitting"));
    buttonCancelFitting_->setText(Tr("Cancel"));
    buttonChangeSymbol_->setText(Tr("Change"));
}

void TFormFittingManager::PopulateFittingDatabaseGrid() {
    // Only the metric box drives the filter; FilterComboBoxChange keeps the imperial box in step.
    // Both indexes are stored as the wheel guard's fallback. This also runs each time the strip
    // opens or closes, so that drops the database selection too.
    metricFilterIndex_ = comboBoxMetric_->currentIndex();
    imperialFilterIndex_ = comboBoxImperial_->currentIndex();
    databaseModel_->Filter(GetPipeSizeMetricSize(metricFilterIndex_));
    // A refilled list has no selected row.
    selectedDatabaseRow_ = -1;
    gridDatabase_->clearSelection();
}

void TFormFittingManager::SelectDatabaseRow(int Row) {
    // A row outside the filtered list is ignored and the old selection stays. Otherwise the row is
    // recorded, selected and scrolled into view.
    if (Row < 0 || Row >= databaseModel_->rowCount()) {
        return;
    }
    selectedDatabaseRow_ = Row;
    gridDatabase_->selectRow(Row);
    gridDatabase_->scrollTo(databaseModel_->index(Row, FittingGridColumnSymbol));
}

// Reads the hidden id column as text, then converts it. A cell holding "12" gives 12, while "" or
// "abc" gives 0 and the message. A cell that reads 0 also gives 0 but without a message, which is
// why callers test for id > 0.
int TFormFittingManager::GetStringGridFittingID(const QTableView* Grid, int Row) {
    bool ok = false;
    int id = 0;
    if (Grid != nullptr && Grid->model() != nullptr && Row >= 0 &&
        Row < Grid->model()->rowCount()) {
        id = Grid->model()->index(Row, FittingGridColumnId).data().toString().toInt(&ok);
    }
    if (!ok) {
        Inform(Translate("Failed to determine fitting ID."));
        return 0;
    }
    return id;
}

void TFormFittingManager::FilterComboBoxChange(QComboBox* Box, QComboBox* Partner) {
    // If the guard has undone a wheel change, nothing else happens. Otherwise the partner box is
    // moved silently, so its own change handler does not run, and then the grid is refilled.
    bool undone = false;
    UndoComboBoxWheelChange(Box, Box == comboBoxMetric_ ? metricFilterIndex_ : imperialFilterIndex_,
                            undone);
    if (undone) {
        return;
    }
    SetComboBoxItemIndexSilently(Partner, Box->currentIndex());
    PopulateFittingDatabaseGrid();
}

// A single click records the row and loads that fitting into the strip's fields as a template,
// whether or not the strip is open.
void TFormFittingManager::StringGridFittingDatabaseCellClick(int Row) {
    if (Row < 0 || Row >= databaseModel_->rowCount()) {
        return;
    }
    selectedDatabaseRow_ = Row;
    PopulateCreateNewFittingPanel();
}

void TFormFittingManager::StringGridFittingDatabaseDblClick(int Row) {
    // A double-click adds the fitting to the pipe with FromDoubleClick true. An id of 0, already
    // reported, adds nothing.
    const int id = GetStringGridFittingID(gridDatabase_, Row);
    if (id > 0) {
        AddFittingToPipe(id, true);
    }
}

void TFormFittingManager::ButtonAddSelectedFittingClick() {
    MoveFocusOffEdits();
    // Uses the view's first selected row, not selectedDatabaseRow_. If nothing is selected, the
    // row is -1 and the user is asked to select a fitting.
    const QModelIndexList selected = gridDatabase_->selectionModel()->selectedRows();
    const int row = selected.isEmpty() ? -1 : selected.front().row();
    if (row < 0 || row >= databaseModel_->rowCount()) {
        Inform(Translate("Please select a fitting") + ".");
        return;
    }
    const int id = GetStringGridFittingID(gridDatabase_, row);
    if (id > 0) {
        AddFittingToPipe(id, false);
    }
}

// ---- The create strip ----

bool TFormFittingManager::IsCreateNewFittingPanelOpen() const {
    return stripOpen_;
}

void TFormFittingManager::ButtonCreateFittingClick() {
    // The strip's size boxes copy the filter boxes silently, and the remembered indexes follow, so
    // a new fitting defaults to the size shown. The Create button is hidden while the strip is
    // open, so a click on it always opens the strip.
    MoveFocusOffEdits();
    SetComboBoxItemIndexSilently(comboBoxNewMetric_, comboBoxMetric_->currentIndex());
    SetComboBoxItemIndexSilently(comboBoxNewImperial_, comboBoxImperial_->currentIndex());
    newMetricIndex_ = comboBoxNewMetric_->currentIndex();
    newImperialIndex_ = comboBoxNewImperial_->currentIndex();
    ToggleCreateNewFittingPanel();
}

void TFormFittingManager::ToggleCreateNewFittingPanel() {
    ShowCreateNewFittingPanel(!stripOpen_);
    // The tab order is rebuilt because opening or closing the strip changes which controls can
    // take focus.
    SetTabOrder();
}

void TFormFittingManager::ShowCreateNewFittingPanel(bool Open) {
    // While the strip is open, Delete and Create are hidden and Save and Cancel are enabled; when
    // it closes, the reverse applies. The grid is then refilled, which clears the database
    // selection.
    stripOpen_ = Open;
    // The grid gives the strip its room.
    createStrip_->setFixedHeight(Open ? CreateStripHeight : 0);
    buttonDeleteFitting_->setVisible(!Open);
    buttonCreateFitting_->setVisible(!Open);
    buttonSaveFitting_->setEnabled(Open);
    buttonCancelFitting_->setEnabled(Open);
    PopulateFittingDatabaseGrid();
}

void TFormFittingManager::PopulateCreateNewFittingPanel() {
    // The blockers stop setCurrentIndex from reaching NewFittingSizeComboBoxChange. With no valid
    // row, the template is cleared and given the last symbol index. Otherwise it becomes a copy of
    // the selected database fitting. A template size that is not in the list shows as item 0.
    const QSignalBlocker metric(comboBoxNewMetric_);
    const QSignalBlocker imperial(comboBoxNewImperial_);
    const int id = databaseModel_->Id(selectedDatabaseRow_);
    if (selectedDatabaseRow_ < 0 || id < 1) {
        newFitting_.Clear();
        newFitting_.ImageIndex = TImageListFittingSymbols::Count - 1;
    } else {
        newFitting_.CopyFitting(database_.GetFittingDatabaseSet().GetFitting(id));
    }
    const int index = sizeList_.empty() ? -1 : FindPipeSizeIndex(newFitting_.MetricSize);
    comboBoxNewMetric_->setCurrentIndex(index);
    comboBoxNewImperial_->setCurrentIndex(index);
    newMetricIndex_ = newImperialIndex_ = index;
    editNewDescription_->setText(QString::fromStdString(newFitting_.Description));
    editNewKValue_->setText(FittingKValueText(newFitting_.KValue));
    newSymbol_->SetSymbol(newFitting_.ImageIndex);
}

void TFormFittingManager::NewFittingSizeComboBoxChange(QComboBox* Box, QComboBox* Partner,
                                                       int& Remembered) {
    // After the undo check, the partner box follows silently. Both remembered indexes take the new
    // index, so a later wheel undo on either box returns to it.
    bool undone = false;
    UndoComboBoxWheelChange(Box, Remembered, undone);
    if (undone) {
        return;
    }
    SetComboBoxItemIndexSilently(Partner, Box->currentIndex());
    newMetricIndex_ = newImperialIndex_ = Box->currentIndex();
    (Box == comboBoxNewMetric_ ? newMetricOutline_ : newImperialOutline_)->SetColour(0xFF000000);
}

void TFormFittingManager::ChangeSymbolClick() {
    // Without a selector, nothing happens. Without a calculation, the selector is opened for
    // CalculationFindPressure. The chosen id is read after OpenForm returns and goes into both the
    // template and the symbol button.
    if (FormFittingSymbolSelector == nullptr) {
        return;
    }
    const TEnumCalculations kind =
        calculation_ != nullptr ? calculation_->CalculationName : CalculationFindPressure;
    FormFittingSymbolSelector->OpenForm(kind, newFitting_.ImageIndex);
    newFitting_.ImageIndex = FormFittingSymbolSelector->gChosenSymbolID;
    newSymbol_->SetSymbol(newFitting_.ImageIndex);
}

// ---- User fittings ----

void TFormFittingManager::ButtonSaveFittingClick() {
    // The checks run in order: a non-empty trimmed description, RefuseEnteredDatabaseText, a
    // non-empty K, a K that parses, and no matching description at the chosen size. The first
    // check that fails shows its message and returns with the strip open and nothing stored.
    MoveFocusOffEdits();
    const std::string description = editNewDescription_->text().trimmed().toStdString();
    if (description.empty()) {
        Inform(Translate("Please enter a valid description") + ".");
        return;
    }
    // A description its file could not give back is refused with what it holds.
    if (qmk::ui::RefuseEnteredDatabaseText(editNewDescription_->text().trimmed(),
                                           Translate("The description"))) {
        return;
    }
    const std::string kText = editNewKValue_->text().trimmed().toStdString();
    if (kText.empty()) {
        Inform(Translate("Please enter a valid 'K' value") + ".");
        return;
    }
    bool ok = false;
    const double k = GetTextFloatValue(kText, ok, true, false);
    if (!ok) {
        Inform(Translate("Pease enter a valid 'K' value") + ".");
        return;
    }
    const int sizeIndex = comboBoxNewMetric_->currentIndex();
    // The grid could not tell two fittings of one description at one size apart.
    TFittingSet& databaseSet = database_.GetFittingDatabaseSet();
    // The size comes from the metric box's index. Any id above 0 means the description already
    // exists at that size.
    if (databaseSet.FindSameDescription(GetPipeSizeMetricSize(sizeIndex), description) > 0) {
        Inform("\"" + ShownText(description) + "\" (" +
               comboBoxNewMetric_->currentText().toStdString() + " / " +
               comboBoxNewImperial_->currentText().toStdString() + ") " +
               Translate("is already defined in the fitting database") + "." + "\r\r" +
               Translate("Please use an alternative description") + ".");
        return;
    }
    // Fills the template at the chosen size and keeps the chosen symbol. It is then added with
    // quantity 1 as an entry fitting and marked as a user fitting, and all user fittings are
    // written out.
    newFitting_.SetFittingData(GetPipeSizeMetricSize(sizeIndex), newFitting_.ImageIndex, "",
                               comboBoxNewMetric_->currentText().toStdString(),
                               comboBoxNewImperial_->currentText().toStdString(), description, k);
    const int id = databaseSet.AddFitting(newFitting_, 1, EntryFitting);
    databaseSet.SetFittingFileType(id, FittingFileUser);
    SaveUserFittings_ToText();

    // The strip's and the filter's imperial boxes are compared; each is kept in step with its
    // metric box. If they differ, both filter boxes move silently to the new fitting's size and
    // the user is told, so the refilled grid shows that size.
    if (comboBoxNewImperial_->currentIndex() != comboBoxImperial_->currentIndex()) {
        SetComboBoxItemIndexSilently(comboBoxMetric_, comboBoxNewMetric_->currentIndex());
        SetComboBoxItemIndexSilently(comboBoxImperial_, comboBoxNewImperial_->currentIndex());
        Inform(Translate("Fitting database pipe size set to") + ":" + "\r\r" +
               comboBoxMetric_->currentText().toStdString() + " / " +
               comboBoxImperial_->currentText().toStdString());
    }
    // Closing the strip refills the grid. It is refilled again after the filter boxes may have
    // changed, and then the last row of the filtered list is selected.
    ShowCreateNewFittingPanel(false);
    SetTabOrder();
    PopulateFittingDatabaseGrid();
    SelectDatabaseRow(databaseModel_->rowCount() - 1);
}

void TFormFittingManager::ButtonDeleteFittingClick() {
    // The row comes from selectedDatabaseRow_, which is set by a click or by SelectDatabaseRow and
    // goes back to -1 on every refill. Only user fittings can be deleted, and the confirmation
    // defaults to No.
    MoveFocusOffEdits();
    const std::string selectUser = Translate("Please select a user fitting to delete") + ".";
    if (selectedDatabaseRow_ < 0) {
        Inform(selectUser);
        return;
    }
    const int row = selectedDatabaseRow_;
    const int id = GetStringGridFittingID(gridDatabase_, row);
    if (id <= 0) {
        return;
    }
    TFittingSet& databaseSet = database_.GetFittingDatabaseSet();
    if (databaseSet.GetFittingFileType(id) != FittingFileUser) {
        Inform(Translate("Standard fittings cannot be deleted") + "." + "\r" + selectUser);
        return;
    }
    MessageDlg(Translate("The selected fitting will be permanently deleted") + "." + "\r" +
                   Translate("This action cannot be undone") + "." + "\r" +
                   Translate("Continue with deletion") + "?",
               mtConfirmation, {mbYes, mbNo}, mbNo, [&](TModalResult Answer) {
                   if (Answer != mrYes) {
                       return;
                   }
                   // After the removal, the user fittings are rewritten and the grid is refilled,
                   // which clears the selection. If the old row is now past the end, the last row
                   // is selected. For example, deleting row 2 of 3 selects row 1, while deleting
                   // row 0 of 3 leaves no row selected.
                   databaseSet.RemoveFitting(id);
                   SaveUserFittings_ToText();
                   PopulateFittingDatabaseGrid();
                   if (row > databaseModel_->rowCount() - 1) {
                       SelectDatabaseRow(databaseModel_->rowCount() - 1);
                   }
               });
}

void TFormFittingManager::SaveUserFittings_ToText() {
    // Passes the write to the database store, which writes out the user fittings.
    database_.SaveUserFittings_ToText();
}
