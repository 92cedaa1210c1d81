// The set-up of the menu and report tests: the main window shown with its four calculations,
// the system's temporary folder moved into a private folder, and the desktop's handler replaced
// by a recorder.
#pragma once

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "support/qmkTestSupport.h"
#include "support/qmkUiTestFixture.h"
#include "ui/main/qmkFormMain.h"

#include <QAction>
#include <QByteArray>
#include <QTest>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qmk::test {

// The system's temporary folder moved into a private folder for as long as this lives.
class PrivateTemporaryFolder {
public:
    PrivateTemporaryFolder()
        : hadTemporaryFolder_(qEnvironmentVariableIsSet("TMPDIR")),
          previousTemporaryFolder_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QByteArray::fromStdString(temporary_.path().string()));
    }
    ~PrivateTemporaryFolder() {
        if (hadTemporaryFolder_) {
            qputenv("TMPDIR", previousTemporaryFolder_);
        } else {
            qunsetenv("TMPDIR");
        }
    }
    PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return temporary_.path(); }

private:
    TempDir temporary_;
    bool hadTemporaryFolder_;
    QByteArray previousTemporaryFolder_;
};

class MainMenuFixture : public UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        temporary_.emplace();
        form = std::make_unique<TFormMain>(); // with its four calculations
        form->SetShellOpenFileHook([this](const std::string& file) {
            opened.push_back(file);
            return shellAnswer;
        });
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form.reset();
        temporary_.reset();
        UiTestFixture::TearDown();
    }

    QAction* Item(const QString& name) const { return form->findChild<QAction*>(name); }
    TCalculation& Calculation(TEnumCalculations kind) { return *Calculations[kind]; }
    const std::filesystem::path& TemporaryFolder() const { return temporary_->Path(); }
    // The names of the files in the temporary folder, sorted.
    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(TemporaryFolder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<TFormMain> form;
    // What was handed to the desktop, and its answer.
    std::vector<std::string> opened;
    bool shellAnswer = true;

private:
    std::optional<PrivateTemporaryFolder> temporary_;
};

} // namespace qmk::test
