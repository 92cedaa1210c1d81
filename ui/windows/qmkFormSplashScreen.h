// The splash window: the product picture with the version. It closes by itself after the time
// it was opened for, or at a click or a key, and always fades out over half a second first.
#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class TQmkTimer;

class TFormSplashScreen : public QWidget {
    Q_OBJECT

public:
    explicit TFormSplashScreen(QWidget* parent = nullptr);

    // Opens the window for DisplayDuration milliseconds: without blocking when it is above 0;
    // otherwise modally, until the user clicks it or presses a key.
    void OpenForm(int DisplayDuration);
    // Closes the window when a timed opening has not yet closed it; otherwise does nothing.
    void CloseIfOpenOnTimer();

    // The close timer: its interval is the time left to show (0: none). Giving it another
    // interval closes the window that long from now.
    TQmkTimer& TimerCloseForm() const { return *timerCloseForm_; }
    QPropertyAnimation& FloatAnimationFadeOut() const { return *floatAnimationFadeOut_; }
    // The opacity of the window's contents (1 when shown, 0 at the end of the fade).
    qreal LayoutOpacity() const;

signals:
    // The window has really closed (after its fade).
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitialiseForm();
    void TimerCloseFormTimer();
    void FloatAnimationFadeOutFinish();

    QWidget* layout_ = nullptr;
    QGraphicsOpacityEffect* layoutOpacity_ = nullptr;
    QLabel* labelVersion_ = nullptr;
    QLabel* labelYear_ = nullptr;
    TQmkTimer* timerCloseForm_ = nullptr;
    QPropertyAnimation* floatAnimationFadeOut_ = nullptr;
    bool fadeDone_ = false;
};

// The program's splash window, opened by Help > About; centred on the main window when shown.
// Another splash window (the one of start-up) keeps the place its creator gives it.
extern TFormSplashScreen* FormSplashScreen;
