// A combo box whose size hint is that of a few characters and an icon (Qt's
// AdjustToMinimumContentsLengthWithIcon policy), without what setting that policy costs: Qt builds
// the box's whole drop-down list (a popup frame, a list view and its scroll bars) the moment the
// policy is set, a third of the cost of a window's input panel, and again when its font is set.
// Here the list is built when the box first needs it (opened, or its view asked for), and takes
// the box's font and palette then.
#pragma once

#include <QComboBox>

class TNarrowComboBox : public QComboBox {
    Q_OBJECT

public:
    // MinimumContentsLength characters of the font's "X" wide, plus the icon's width.
    explicit TNarrowComboBox(QWidget* Parent = nullptr, int MinimumContentsLength = 4);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* Event) override;

private:
    QSize NarrowSizeHint() const;
    bool HasDropDownList() const;
};
