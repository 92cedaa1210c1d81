#include "foundation/widgets/qmkNarrowComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The narrow box is sized as Qt sizes a box with the minimum-contents-length-with-icon policy,
// whatever its items, font, icon size and placeholder; and filled, it has not built its drop-down
// list.
TEST(NarrowComboBox, IsSizedAsQtsMinimumContentsLengthWithIconPolicy) {
    struct Case {
        const char* what;
        QStringList items;
        int pixelSize;
        QSize iconSize;
        int minimumContentsLength;
        QString placeholder;
    };
    const Case cases[] = {
        {"empty", {}, 0, QSize(), 4, {}},
        {"unit names wider than four characters",
         {"m", "mm", "in", "ft3/min", "kg/sec"},
         0,
         QSize(),
         4,
         {}},
        {"a large font", {"bar g", "psi g"}, 22, QSize(), 4, {}},
        {"a large icon", {"kPa"}, 0, QSize(32, 32), 4, {}},
        {"ten characters", {"x"}, 0, QSize(), 10, {}},
        {"a placeholder", {}, 0, QSize(), 2, "a long placeholder text"},
    };
    for (const Case& c : cases) {
        QWidget window;
        QComboBox reference(&window);
        reference.setMinimumContentsLength(c.minimumContentsLength);
        reference.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        TNarrowComboBox narrow(&window, c.minimumContentsLength);
        for (QComboBox* box : {&reference, static_cast<QComboBox*>(&narrow)}) {
            box->addItems(c.items);
            if (box == &narrow) {
                EXPECT_EQ(narrow.findChild<QWidget*>(), nullptr)
                    << c.what << ": the list was built";
            }
            if (c.pixelSize > 0) {
                QFont font = box->font();
                font.setPixelSize(c.pixelSize);
                box->setFont(font);
            }
            if (c.iconSize.isValid()) {
                box->setIconSize(c.iconSize);
            }
            box->setPlaceholderText(c.placeholder);
        }
        EXPECT_EQ(narrow.sizeHint(), reference.sizeHint()) << c.what;
        EXPECT_EQ(narrow.minimumSizeHint(), reference.minimumSizeHint()) << c.what;
    }
}

// A font and palette set before the list exists reach the list when it is built (when the box is
// opened), and a font set after reaches the built list too.
TEST(NarrowComboBox, ItsListIsBuiltWhenNeededWithTheBoxsFontAndPalette) {
    QWidget window;
    TNarrowComboBox box(&window);
    box.addItems({"kPa", "bar g"});
    QFont font = box.font();
    font.setBold(true);
    font.setPixelSize(19);
    box.setFont(font);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Text, Qt::darkRed);
    box.setPalette(palette);
    EXPECT_EQ(box.findChild<QWidget*>(), nullptr) << "the list was built by the font change";
    window.show();
    box.showPopup();
    EXPECT_TRUE(box.view()->isVisible());
    EXPECT_EQ(box.view()->font().pixelSize(), 19);
    EXPECT_TRUE(box.view()->font().bold());
    EXPECT_EQ(box.view()->palette().color(QPalette::Text), QColor(Qt::darkRed));
    box.hidePopup();
    font.setPixelSize(23);
    box.setFont(font);
    EXPECT_EQ(box.view()->font().pixelSize(), 23);
}

} // namespace
