// An inactive panel's look: its controls dimmed by the veil in front of them and its pictures
// drawn grey in place look as a graphics effect drawing them at that opacity, grey, did; and
// drawing them leaves the hidden parts of the window alone (an effect has every pending resize of
// the whole window sent first, the hidden results panels' included).
#include "qmkPanelsTestFixture.h"

#include "resources/qmkImageList.h"
#include "ui/main/qmkInactiveVeil.h"
#include "ui/main/qmkTintedImage.h"

#include <QComboBox>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace qmk::test {
namespace {

// What an inactive panel's controls were drawn through: the control at an opacity, grey when
// asked.
class TReferenceLookEffect : public QGraphicsEffect {
public:
    TReferenceLookEffect(QObject* Parent, qreal Opacity, bool Grey)
        : QGraphicsEffect(Parent), opacity_(Opacity), grey_(Grey) {}

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        if (grey_) {
            QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const int grey = qGray(line[x]);
                    line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
                }
            }
            pixmap = QPixmap::fromImage(image);
        }
        painter->save();
        painter->setOpacity(painter->opacity() * opacity_);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal opacity_;
    bool grey_;
};

// The largest difference of one colour channel between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// A window in a panel's colour, one half drawn through the reference effect, the other as the
// program draws it now.
class Halves {
public:
    explicit Halves(QColor Background) {
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Background);
        window.setPalette(palette);
        window.resize(420, 60);
        for (int i = 0; i < 2; ++i) {
            halves[i] = new QWidget(&window);
            halves[i]->setGeometry(i * 210, 0, 210, 60);
        }
    }
    QImage Half(int i) { return window.grab().toImage().copy(halves[i]->geometry()); }

    QWidget window;
    QWidget* halves[2];
};

// With the overlay or without, and a highlight frame in front of the edit, coloured or not.
TEST(InactiveLook, TheVeilDimsControlsAsDrawingThemAtTheOpacityDid) {
    const QColor background = QColor::fromRgb(0xF9E1C7);
    for (const qreal overlay : {0.0, 0.2}) {
        for (const QColor highlight : {QColor(Qt::transparent), QColor(0xFF1E90FF)}) {
            Halves w(background);
            std::vector<QWidget*> controls[2];
            QFrame* frames[2];
            for (int i = 0; i < 2; ++i) {
                auto* edit = new QLineEdit(QStringLiteral("120.00"), w.halves[i]);
                edit->setGeometry(10, 8, 90, 24);
                auto* box = new QComboBox(w.halves[i]);
                box->addItems({QStringLiteral("m"), QStringLiteral("ft")});
                box->setGeometry(110, 8, 80, 24);
                controls[i] = {edit, box};
                frames[i] = new QFrame(w.halves[i]);
                frames[i]->setFrameShape(QFrame::Box);
                frames[i]->setLineWidth(2);
                frames[i]->setGeometry(edit->geometry());
                QPalette palette = frames[i]->palette();
                palette.setColor(QPalette::WindowText, highlight);
                frames[i]->setPalette(palette);
            }
            for (QWidget* control : controls[0]) {
                control->setGraphicsEffect(new TReferenceLookEffect(control, 0.7, false));
            }
            // The reference's overlay: the background colour over the whole half at its
            // opacity.
            auto* overlayReference = new QFrame(w.halves[0]);
            overlayReference->setGeometry(w.halves[0]->rect());
            overlayReference->setAutoFillBackground(true);
            overlayReference->setPalette(w.window.palette());
            overlayReference->setGraphicsEffect(
                new TReferenceLookEffect(overlayReference, overlay, false));
            overlayReference->setVisible(overlay > 0);

            auto* veil = new TInactiveVeil(w.halves[1]);
            veil->setGeometry(w.halves[1]->rect());
            veil->SetColour(background);
            EXPECT_TRUE(veil->SetLook(overlay, 0.7, controls[1], &w.window, {frames[1]}).empty());
            veil->show();
            EXPECT_TRUE(veil->Dims(controls[1][0]));

            w.window.show();
            EXPECT_LE(LargestDifference(w.Half(0), w.Half(1)), 2)
                << "overlay " << overlay << ", highlight " << highlight.alpha();
            // Dimmed: not as the controls are drawn at full opacity.
            veil->hide();
            EXPECT_GT(LargestDifference(w.Half(0), w.Half(1)), 20);
        }
    }
}

TEST(InactiveLook, AControlOutsideTheVeilsAreaIsLeftToTheCaller) {
    QWidget window;
    auto* area = new QWidget(&window);
    auto* inside = new QLineEdit(area);
    auto* outside = new QLineEdit(&window);
    TInactiveVeil veil(area);
    EXPECT_EQ(veil.SetLook(0.2, 0.7, {inside, outside, nullptr}, nullptr),
              std::vector<QWidget*>{outside});
    EXPECT_TRUE(veil.Dims(inside));
    EXPECT_FALSE(veil.Dims(outside));
}

TEST(InactiveLook, AControlIsDimmedOnlyWhereItShows) {
    QWidget window;
    window.resize(300, 200);
    auto* area = new QWidget(&window);
    area->setGeometry(0, 0, 300, 200);
    auto* clip = new QWidget(area); // a scrolled view's window onto its content
    clip->setGeometry(20, 20, 100, 50);
    auto* edit = new QLineEdit(clip);
    edit->setGeometry(60, 30, 90, 24); // half of it below and right of the clip
    auto* veil = new TInactiveVeil(area);
    veil->setGeometry(10, 10, 280, 180);
    veil->SetLook(0.2, 0.7, {edit}, nullptr);
    window.show();
    EXPECT_EQ(veil->ShownPart(edit), QRect(QPoint(70, 40), QPoint(109, 59)));
    edit->hide();
    EXPECT_TRUE(veil->ShownPart(edit).isNull());
}

TEST(InactiveLook, APictureInTheLookIsDrawnAsTheGreyEffectDrewIt) {
    struct Case {
        qreal Opacity;
        bool Grey;
    };
    for (const Case c : {Case{1.0, true}, Case{0.8, true}, Case{0.8, false}}) {
        Halves w(Qt::white);
        QLabel* labels[2];
        for (int i = 0; i < 2; ++i) {
            labels[i] = new QLabel(w.halves[i]);
            labels[i]->setGeometry(10, 10, 32, 32);
            labels[i]->setScaledContents(true);
            labels[i]->setPixmap(
                qmk::resources::ImageListPixmap(qmk::resources::ImageQmkIcon, {32, 32}, 1.0));
        }
        labels[0]->setGraphicsEffect(new TReferenceLookEffect(labels[0], c.Opacity, c.Grey));
        qmk::ui::SetImageLook(labels[1], c.Opacity, c.Grey);
        EXPECT_EQ(qmk::ui::ImageLookOpacity(labels[1]), c.Opacity);
        EXPECT_EQ(qmk::ui::IsImageLookGrey(labels[1]), c.Grey);
        w.window.show();
        EXPECT_LE(LargestDifference(w.Half(0), w.Half(1)), 1) << c.Opacity << c.Grey;
        // Back to the picture as it is.
        labels[0]->setGraphicsEffect(nullptr);
        qmk::ui::SetImageLook(labels[1], 1.0, false);
        EXPECT_EQ(LargestDifference(w.Half(0), w.Half(1)), 0);
    }
}

class InactivePanels : public PanelsFixture {};

// The window widened so that an inactive panel shows whole: drawing it sends nothing to the
// hidden results panels, whose rows are measured when they are first shown.
TEST_F(InactivePanels, DrawingThemLeavesTheHiddenResultsPanelsAlone) {
    QLabel* hidden = form->CalculationPanel(CalculationFindFlow).Lines.front().Value;
    ASSERT_NE(hidden, nullptr);
    ASSERT_FALSE(hidden->isVisible());
    ASSERT_TRUE(hidden->testAttribute(Qt::WA_PendingResizeEvent));
    form->resize(1700, 780);
    form->GoToCalculation(CalculationFindPressure, true);
    QApplication::processEvents();
    ASSERT_TRUE(form->IsCalculationPanelVisible(CalculationFindFlow));
    ASSERT_FALSE(Control(CalculationFindFlow, "Rectangle%1InactiveOverlay")->isHidden());
    form->repaint();
    EXPECT_TRUE(hidden->testAttribute(Qt::WA_PendingResizeEvent));
    // Every edit and unit box of the inputs is dimmed by the veil; none is drawn through an
    // effect.
    const auto* veil = Control<TInactiveVeil>(CalculationFindFlow, "Rectangle%1InactiveOverlay");
    ASSERT_NE(veil, nullptr);
    QWidget* inputs = Control(CalculationFindFlow, "VertScrollBox%1Calculation");
    for (QLineEdit* edit : inputs->findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(edit->parentWidget()) == nullptr) {
            EXPECT_TRUE(veil->Dims(edit)) << edit->objectName().toStdString();
        }
    }
    for (QComboBox* box : inputs->findChildren<QComboBox*>()) {
        EXPECT_TRUE(veil->Dims(box)) << box->objectName().toStdString();
    }
    for (QWidget* control :
         Control(CalculationFindFlow, "Layout%1Calculation")->findChildren<QWidget*>()) {
        EXPECT_EQ(control->graphicsEffect(), nullptr) << control->objectName().toStdString();
    }
}

} // namespace
} // namespace qmk::test
