#include "ui/windows/qmkFormSplashScreen.h"

#include "foundation/qmkConstants.h"
#include "foundation/qmkTranslate.h"
#include "foundation/widgets/qmkAnimation.h"
#include "foundation/widgets/qmkTimer.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "resources/qmkImageList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVBoxLayout>

TFormSplashScreen* FormSplashScreen = nullptr;

namespace {

constexpr int SplashWidth = 500;
constexpr int SplashHeight = 477;
constexpr int FadeOutMilliseconds = 500;

QWidget* MainForm() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("FormMain")) {
            return window;
        }
    }
    return nullptr;
}

QLabel* NewFooterLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

} // namespace

TFormSplashScreen::TFormSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormSplashScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(SplashWidth, SplashHeight);

    layout_ = new QWidget(this);
    layout_->setObjectName(QStringLiteral("LayoutSplashScreen"));
    layout_->setGeometry(0, 0, SplashWidth, SplashHeight);
    layoutOpacity_ = new QGraphicsOpacityEffect(layout_);
    layoutOpacity_->setOpacity(1.0);
    layout_->setGraphicsEffect(layoutOpacity_);

    auto* picture = new QLabel(layout_);
    picture->setObjectName(QStringLiteral("ImageSplashScreen"));
    picture->setGeometry(0, 0, SplashWidth, SplashHeight);
    picture->setPixmap(qmk::resources::SplashPicture(devicePixelRatioF()));
    auto* pictureLayout = new QVBoxLayout(picture);
    pictureLayout->setContentsMargins(16, 0, 16, 10);
    pictureLayout->addStretch(1);
    auto* footer = new QHBoxLayout;
    labelVersion_ = NewFooterLabel(picture, QStringLiteral("LabelVersion"), {});
    labelYear_ = NewFooterLabel(picture, QStringLiteral("LabelYear"), {});
    footer->addWidget(labelVersion_, 0, Qt::AlignLeft);
    footer->addStretch(1);
    footer->addWidget(labelYear_, 0, Qt::AlignRight);
    pictureLayout->addLayout(footer);

    timerCloseForm_ = new TQmkTimer(this);
    timerCloseForm_->setObjectName(QStringLiteral("TimerCloseForm"));
    connect(timerCloseForm_, &TQmkTimer::Timer, this, &TFormSplashScreen::TimerCloseFormTimer);

    floatAnimationFadeOut_ = new QPropertyAnimation(layoutOpacity_, "opacity", this);
    floatAnimationFadeOut_->setObjectName(QStringLiteral("FloatAnimationFadeOut"));
    // Queued: the fade may end inside the close request that started it.
    connect(floatAnimationFadeOut_, &QPropertyAnimation::finished, this,
            &TFormSplashScreen::FloatAnimationFadeOutFinish, Qt::QueuedConnection);

    InitialiseForm();
}

void TFormSplashScreen::InitialiseForm() {
    labelVersion_->setText(QString::fromStdString(Translate("Version") + " " + ProgramVersion));
    labelYear_->setText(QStringLiteral("\u00A9 2026"));
    layout_->setVisible(true);
}

qreal TFormSplashScreen::LayoutOpacity() const {
    return layoutOpacity_->opacity();
}

void TFormSplashScreen::OpenForm(int DisplayDuration) {
    timerCloseForm_->SetInterval(0);
    timerCloseForm_->SetInterval(DisplayDuration);
    if (DisplayDuration > 0) {
        setWindowModality(Qt::NonModal);
        show();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    const QPointer<TFormSplashScreen> self(this);
    connect(this, &TFormSplashScreen::Closed, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    if (self && isVisible()) {
        loop.exec();
    }
}

void TFormSplashScreen::CloseIfOpenOnTimer() {
    if (timerCloseForm_->Interval() != 0) {
        close();
    }
}

void TFormSplashScreen::TimerCloseFormTimer() {
    timerCloseForm_->SetInterval(0);
    close();
}

void TFormSplashScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    floatAnimationFadeOut_->stop();
    layoutOpacity_->setOpacity(1.0);
    fadeDone_ = false;
    if (this == FormSplashScreen) {
        CentreFormOnMainForm(MainForm(), this);
    }
}

void TFormSplashScreen::closeEvent(QCloseEvent* event) {
    if (!fadeDone_) {
        event->ignore();
        floatAnimationFadeOut_->stop();
        floatAnimationFadeOut_->setDuration(qmk::ui::AnimationDuration(FadeOutMilliseconds));
        floatAnimationFadeOut_->setStartValue(layoutOpacity_->opacity());
        floatAnimationFadeOut_->setEndValue(0.0);
        floatAnimationFadeOut_->start();
        return;
    }
    event->accept();
    if (QWidget* main = MainForm()) {
        main->raise();
        main->activateWindow();
    }
    emit Closed();
}

void TFormSplashScreen::FloatAnimationFadeOutFinish() {
    if (floatAnimationFadeOut_->endValue().toDouble() == 0.0) {
        fadeDone_ = true;
        close();
    }
}

void TFormSplashScreen::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    close();
}

void TFormSplashScreen::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
    close();
}
