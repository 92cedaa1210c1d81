#include "ui/windows/qmkFormTesting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkDialogs.h"

TFormTesting* FormTesting = nullptr;

namespace {

constexpr int ProgressMaximum = 100;
constexpr int LogRuleLength = 76;
constexpr int HeaderDateGap = 16;

QString Tr(const char* Text) {
    return QString::fromStdString(Translate(Text));
}

std::string LogRule() {
    return std::string(LogRuleLength, '-');
}

// "12 Dec 2026 14:05": English month names, whatever the locale.
std::string LogDateTime() {
    return QLocale::c()
        .toString(QDateTime::currentDateTime(), QStringLiteral("dd MMM yyyy hh:mm"))
        .toStdString();
}

bool EndsWithIgnoringCase(const std::string& Text, const std::string& End) {
    return Text.size() >= End.size() &&
           std::equal(End.rbegin(), End.rend(), Text.rbegin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Waits with the window painting and user input held back.
void WaitPainting(std::chrono::milliseconds Duration) {
    QEventLoop loop;
    QTimer::singleShot(Duration, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QLabel* NewHeaderLabel(const char* Text, const QString& Name, QWidget* Buddy, QWidget* Parent) {
    auto* label = new QLabel(Tr(Text), Parent);
    label->setObjectName(Name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setBuddy(Buddy);
    return label;
}

QPushButton* NewButton(const char* Text, const QString& Name, QWidget* Parent) {
    auto* button = new QPushButton(Tr(Text), Parent);
    button->setObjectName(Name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

void LoadAndCalculateTestFile(const std::string& /*TheFilename*/,
                              TEnumCalculations& /*TheCalculationName*/, std::string& Result,
                              bool& Success) {
    Result.clear();
    Success = false;
}

TFormTesting::TFormTesting(QWidget* parent) : QDialog(parent), wait_(WaitPainting) {
    setObjectName(QStringLiteral("FormTesting"));
    setWindowTitle(Tr("Quenmark - Testing"));
    resize(980, 640);
    setMinimumSize(760, 480);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 12);
    root->setSpacing(10);

    labelTitle_ = new QLabel(Tr("Generate Test Results"), this);
    labelTitle_->setObjectName(QStringLiteral("LabelTitle"));
    QFont titleFont = labelTitle_->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    labelTitle_->setFont(titleFont);
    root->addWidget(labelTitle_);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    root->addWidget(rule);

    // The folder.
    editTestFolder_ = new QLineEdit(this);
    editTestFolder_->setObjectName(QStringLiteral("EditTestFolder"));
    editTestFolder_->setPlaceholderText(Tr("Select Folder"));
    editTestFolder_->setClearButtonEnabled(true);
    auto* labelFolder =
        NewHeaderLabel("Test Folder", QStringLiteral("LabelTestFolder"), editTestFolder_, this);
    buttonSelectFolder_ = NewButton("Select Folder", QStringLiteral("ButtonSelectFolder"), this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(labelFolder);
    folderRow->addWidget(editTestFolder_, 1);
    folderRow->addWidget(buttonSelectFolder_);
    root->addLayout(folderRow);

    // The files and the log side by side.
    listBoxTestFiles_ = new QListWidget(this);
    listBoxTestFiles_->setObjectName(QStringLiteral("ListBoxTestFiles"));
    listBoxTestFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    labelNoFilesAvailable_ = new QLabel(Tr("No files available"), listBoxTestFiles_->viewport());
    labelNoFilesAvailable_->setObjectName(QStringLiteral("LabelNoFilesAvailable"));
    labelNoFilesAvailable_->setAlignment(Qt::AlignCenter);
    labelNoFilesAvailable_->setEnabled(false); // drawn in the disabled text colour
    auto* overlay = new QVBoxLayout(listBoxTestFiles_->viewport());
    overlay->addWidget(labelNoFilesAvailable_);
    listBoxTestFiles_->setAccessibleName(Tr("Test Files"));
    auto* filesColumn = new QVBoxLayout;
    filesColumn->setSpacing(4);
    filesColumn->addWidget(
        NewHeaderLabel("Test Files", QStringLiteral("LabelTestFiles"), listBoxTestFiles_, this));
    filesColumn->addWidget(listBoxTestFiles_, 1);

    memoTestResultsLog_ = new QPlainTextEdit(this);
    memoTestResultsLog_->setObjectName(QStringLiteral("MemoTestResultsLog"));
    memoTestResultsLog_->setReadOnly(true);
    memoTestResultsLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoTestResultsLog_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoTestResultsLog_->setAccessibleName(Tr("Test Results Log"));
    auto* logColumn = new QVBoxLayout;
    logColumn->setSpacing(4);
    logColumn->addWidget(NewHeaderLabel("Test Results Log", QStringLiteral("LabelTestResultsLog"),
                                        memoTestResultsLog_, this));
    logColumn->addWidget(memoTestResultsLog_, 1);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    columns->addLayout(filesColumn, 2);
    columns->addLayout(logColumn, 5);
    root->addLayout(columns, 1);

    // The commands and the progress of a run.
    buttonRunSelected_ = NewButton("RUN SELECTED FILE(S) - Load, Solve and Save to Excel",
                                   QStringLiteral("ButtonRunSelected"), this);
    buttonRunAll_ = NewButton("RUN ALL FILES - Load, Solve and Save to Excel",
                              QStringLiteral("ButtonRunAll"), this);
    buttonClose_ = NewButton("Close", QStringLiteral("ButtonClose"), this);
    buttonClose_->setMinimumWidth(100);
    // The progress bar takes the room between the run buttons and Close, kept when it hides.
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBarTesting"));
    progressBar_->setRange(0, ProgressMaximum);
    progressBar_->setAccessibleName(Tr("Progress"));
    QSizePolicy keepPlace(QSizePolicy::Expanding, QSizePolicy::Fixed);
    keepPlace.setRetainSizeWhenHidden(true);
    progressBar_->setSizePolicy(keepPlace);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(10);
    buttonRow->addWidget(buttonRunSelected_);
    buttonRow->addWidget(buttonRunAll_);
    buttonRow->addWidget(progressBar_, 1);
    buttonRow->addWidget(buttonClose_);
    root->addLayout(buttonRow);

    connect(editTestFolder_, &QLineEdit::textChanged, this, &TFormTesting::EditTestFolderChange);
    connect(buttonSelectFolder_, &QPushButton::clicked, this,
            &TFormTesting::ButtonSelectFolderClick);
    connect(buttonRunSelected_, &QPushButton::clicked, this, [this] { GenerateTestResults(true); });
    connect(buttonRunAll_, &QPushButton::clicked, this, [this] { GenerateTestResults(false); });
    connect(buttonClose_, &QPushButton::clicked, this, &TFormTesting::reject);

    InitialiseForm();
}

void TFormTesting::InitialiseForm() {
    {
        const QSignalBlocker blocker(editTestFolder_);
        editTestFolder_->setText(QString::fromStdString(GetDataPath()));
    }
    PopulateFilenameList();
    EnableControls(true);
    progressBar_->hide();
}

void TFormTesting::OpenForm() {
    PopulateFilenameList();
    progressBar_->hide();
    exec();
}

void TFormTesting::SetLoadAndCalculateTestFileHook(TLoadAndCalculateTestFileHook Hook) {
    hook_ = std::move(Hook);
}

TFormTesting::TWait TFormTesting::SetWait(TWait Wait) {
    return std::exchange(wait_, std::move(Wait));
}

std::string TFormTesting::GetTestFolder() const {
    std::string folder = editTestFolder_->text().toStdString();
    if (!folder.empty() && folder.back() != PathDelim) {
        folder += PathDelim;
    }
    return folder;
}

// ---- The file list ------------------------------------------------------------------------------

void TFormTesting::EditTestFolderChange() {
    PopulateFilenameList();
}

void TFormTesting::PopulateFilenameList() {
    // Always emptied first: a list of another folder must not stay under an emptied text.
    listBoxTestFiles_->clear();
    if (!editTestFolder_->text().isEmpty()) {
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            AddFilenamesOfKind(static_cast<TEnumCalculations>(kind));
        }
    }
    labelNoFilesAvailable_->setVisible(listBoxTestFiles_->count() == 0);
}

void TFormTesting::AddFilenamesOfKind(TEnumCalculations Kind) {
    const std::string extension = CalculationFileExtensions.at(Kind);
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(GetTestFolder(), error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code typeError;
        const std::string name = entry->path().filename().string();
        if (!entry->is_directory(typeError) && EndsWithIgnoringCase(name, extension)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        listBoxTestFiles_->addItem(QString::fromStdString(name));
    }
}

void TFormTesting::ButtonSelectFolderClick() {
    if (editTestFolder_->text().isEmpty()) {
        editTestFolder_->setText(QString::fromStdString(GetDataPath()));
    }
    QFileDialog dialog(this, Tr("Select Folder"), editTestFolder_->text());
    dialog.setObjectName(QStringLiteral("DialogSelectFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    {
        const QSignalBlocker blocker(editTestFolder_);
        editTestFolder_->setText(dialog.selectedFiles().constFirst());
    }
    PopulateFilenameList();
}

// ---- The run ------------------------------------------------------------------------------------

void TFormTesting::EnableControls(bool Enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{editTestFolder_, buttonSelectFolder_, listBoxTestFiles_,
                                         buttonRunSelected_, buttonRunAll_, buttonClose_}) {
        control->setEnabled(Enabled);
    }
}

void TFormTesting::AddLogLine(const std::string& Line) {
    logLines_.push_back(Line);
    memoTestResultsLog_->appendPlainText(QString::fromStdString(Line));
}

void TFormTesting::AppendToLastLogLine(const std::string& Text) {
    if (logLines_.empty()) {
        AddLogLine(Text);
        return;
    }
    logLines_.back() += Text;
    QTextCursor cursor(memoTestResultsLog_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromStdString(Text));
}

void TFormTesting::AdvanceProgress(double Step, bool Last) {
    progress_ = Last ? ProgressMaximum : std::min<double>(progress_ + Step, ProgressMaximum);
    progressBar_->setValue(static_cast<int>(std::lround(progress_)));
}

void TFormTesting::GenerateTestResults(bool SelectedOnly) {
    if (running_) {
        return;
    }
    progress_ = 0;
    progressBar_->setValue(0);
    const int itemCount = listBoxTestFiles_->count();
    if (itemCount == 0) {
        return;
    }
    const int count =
        SelectedOnly ? static_cast<int>(listBoxTestFiles_->selectedItems().size()) : itemCount;
    if (count == 0) {
        MessageDlg(Translate("Please select one or more test files") + ".", mtInformation, {mbOK},
                   mbOK);
        return;
    }
    const double step = static_cast<double>(ProgressMaximum) / count;
    const std::string folder = GetTestFolder();

    // A run always ends with the controls back, whatever fails inside it.
    struct TRunScope {
        TFormTesting& Form;
        explicit TRunScope(TFormTesting& form) : Form(form) {
            Form.running_ = true;
            Form.EnableControls(false);
            Form.progressBar_->show();
        }
        ~TRunScope() {
            Form.EnableControls(true);
            Form.progressBar_->hide();
            Form.running_ = false;
        }
    } scope(*this);
    logLines_.clear();
    memoTestResultsLog_->clear();
    QApplication::processEvents();

    AddLogLine(LogRule());
    AddLogLine(std::string(ProgramName) + " - " + Translate("Generate Test Results") +
               std::string(HeaderDateGap, ' ') + LogDateTime());
    AddLogLine(LogRule());
    for (int index = 0; index < itemCount; ++index) {
        const QListWidgetItem* item = listBoxTestFiles_->item(index);
        if (SelectedOnly && !item->isSelected()) {
            continue;
        }
        AddLogLine("");
        GenerateTestResultsForFile(folder, item->text().toStdString());
        AdvanceProgress(step, index == itemCount - 1);
        QApplication::processEvents();
    }
    AddLogLine("");
    AddLogLine(LogRule());
    AddLogLine(Translate("FINISHED") + " - " + Translate("Generate Test Results"));
    AddLogLine(LogRule());
    SaveLog(folder);
}

void TFormTesting::GenerateTestResultsForFile(const std::string& TheFolder,
                                              const std::string& TheFilename) {
    AddLogLine(Translate("Solving") + " " + TheFolder + TheFilename + "...");
    QApplication::processEvents();
    if (wait_) {
        wait_(WaitBetweenFiles);
    }
    TEnumCalculations kind = CalculationFindPressure;
    std::string result;
    bool success = false;
    try {
        if (hook_) {
            hook_(TheFolder + TheFilename, kind, result, success);
        }
    } catch (...) {
        success = false; // a file the hook could not handle fails like one it refused
    }
    if (!success || kind >= TEnumCalculationsCount || Calculations[kind] == nullptr) {
        AppendToLastLogLine(Translate("FAILED !"));
        return;
    }
    AppendToLastLogLine(Translate("DONE"));
    GenerateTestResultWorkbooks(kind, TheFolder, TheFilename);
}

void TFormTesting::GenerateTestResultWorkbooks(TEnumCalculations Kind, const std::string& TheFolder,
                                               const std::string& TheFilename) {
    const TCalculation* calculation = Calculations.at(Kind);
    for (int book = 0; book < TTestResultWorkbookCount; ++book) {
        const std::string file =
            TheFolder +
            GetTestResultWorkbookFilename(TheFilename, static_cast<TTestResultWorkbook>(book));
        AddLogLine(Translate("Saving") + " " + file + "...");
        const bool saved =
            calculation != nullptr &&
            SaveTestResultWorkbook(static_cast<TTestResultWorkbook>(book), *calculation, file);
        AppendToLastLogLine(Translate(saved ? "DONE" : "FAILED !"));
    }
}

void TFormTesting::SaveLog(const std::string& TheFolder) {
    const std::string file = TheFolder + ResultsLogFilename;
    try {
        qmk::platform::WriteAnsiTextFile(file, logLines_);
    } catch (const std::exception&) {
        // Shown, not saved: the window is the one place left to tell it.
        AddLogLine(Translate("Saving") + " " + file + "..." + Translate("FAILED !"));
    }
}

// ---- Window events ------------------------------------------------------------------------------

void TFormTesting::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto mainForm = std::find_if(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->objectName() == QLatin1String("FormMain");
    });
    CentreFormOnMainForm(mainForm == windows.end() ? nullptr : *mainForm, this);
}

void TFormTesting::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore(); // a run ends by itself, with its log saved
        return;
    }
    QDialog::closeEvent(event);
}

void TFormTesting::reject() {
    if (!running_) {
        QDialog::reject();
    }
}
