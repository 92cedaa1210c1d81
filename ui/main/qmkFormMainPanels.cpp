// The calculation panels: for now the skeleton of each panel that the main window's frame
// arranges, colours and selects, with the kind's title in its header.
#include "ui/main/qmkFormMain.h"

#include "foundation/qmkTranslate.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QFrame* NewRectangle(QWidget* parent, const QString& name) {
    auto* rectangle = new QFrame(parent);
    rectangle->setObjectName(name);
    rectangle->setFrameShape(QFrame::Box);
    rectangle->setFrameShadow(QFrame::Plain);
    return rectangle;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const std::string& text, int pixelSize) {
    auto* label = new QLabel(QString::fromStdString(Translate(text)), parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

QWidget* TFormMain::CreateCalculationPanel(TEnumCalculations Kind) {
    static constexpr const char* kindWords[] = {"Pressure", "Flow", "Diameter", "Length"};
    const auto name = [Kind](const char* pattern) { return PanelControlName(Kind, pattern); };

    auto* panel = new QWidget;
    panel->setObjectName(name("Layout%1Calculation"));
    auto* panelLayout = new QGridLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(NewRectangle(panel, name("Rectangle%1Background")), 0, 0);

    auto* collapsed = new QWidget(panel);
    collapsed->setObjectName(name("Layout%1CalculationCollapsed"));
    auto* collapsedLayout = new QHBoxLayout(collapsed);
    auto* centred = new QWidget(collapsed);
    centred->setObjectName(name("Layout%1CalculationCollapsedCentered"));
    auto* centredLayout = new QVBoxLayout(centred);
    centredLayout->addWidget(
        NewLabel(centred, name("Label%1CalculationCollapsedTitle"), kindWords[Kind], 14), 0,
        Qt::AlignHCenter | Qt::AlignTop);
    collapsedLayout->addWidget(centred, 0, Qt::AlignHCenter);
    collapsed->hide();
    panelLayout->addWidget(collapsed, 0, 0);

    auto* expanded = new QWidget(panel);
    expanded->setObjectName(name("Layout%1CalculationExpanded"));
    auto* expandedLayout = new QVBoxLayout(expanded);
    expandedLayout->setContentsMargins(0, 0, 0, 0);
    expandedLayout->setSpacing(0);

    auto* header = new QWidget(expanded);
    header->setObjectName(name("Layout%1Header"));
    header->setFixedHeight(50);
    auto* headerLayout = new QGridLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(NewRectangle(header, name("Rectangle%1Header")), 0, 0);
    auto* headerCentred = new QWidget(header);
    headerCentred->setObjectName(name("Layout%1HeaderCentered"));
    auto* titleLayout = new QHBoxLayout(headerCentred);
    titleLayout->addWidget(NewLabel(headerCentred, name("Label%1HeaderTitleFind"), "Find", 22));
    titleLayout->addWidget(
        NewLabel(headerCentred, name("Label%1HeaderTitle%2"), kindWords[Kind], 22));
    headerLayout->addWidget(headerCentred, 0, 0, Qt::AlignCenter);
    expandedLayout->addWidget(header);
    auto* line = new QFrame(expanded);
    line->setObjectName(name("Line%1Header"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    expandedLayout->addWidget(line);

    auto* inputs = new QScrollArea(expanded);
    inputs->setObjectName(name("VertScrollBox%1Calculation"));
    inputs->setFrameShape(QFrame::NoFrame);
    inputs->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* contentLayout = new QGridLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(NewRectangle(content, name("Rectangle%1InactiveOverlay")), 0, 0);
    inputs->setWidget(content);
    content->setAutoFillBackground(false);
    inputs->viewport()->setAutoFillBackground(false);
    expandedLayout->addWidget(inputs, 1);

    auto* results = new QWidget(expanded);
    results->setObjectName(name("Layout%1Results"));
    auto* resultsLayout = new QGridLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->addWidget(NewRectangle(results, name("Rectangle%1ResultsInactiveOverlay")), 0,
                             0);
    results->hide();
    panelLayout->addWidget(expanded, 0, 0);
    return panel;
}
