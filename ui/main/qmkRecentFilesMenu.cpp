#include "ui/main/qmkRecentFilesMenu.h"

#include "foundation/qmkClassRecentFileStrings.h"

#include <QAction>
#include <QMenu>

void ShowRecentFileStringsOnMenu(const TRecentFileStrings& List, QMenu* Menu, int AtPosition) {
    if (Menu == nullptr) {
        return;
    }
    const QList<QAction*> actions = Menu->actions();
    std::vector<TRecentFileMenuItem> items;
    items.reserve(static_cast<std::size_t>(actions.size()));
    for (const QAction* action : actions) {
        items.push_back({action->text().toStdString(), action->isVisible()});
    }
    List.ShowRecentFileStringsOnMenu(items, AtPosition);
    const int last = AtPosition + List.maxNumberOfFileStrings() - 1;
    for (int i = std::max(AtPosition - 1, 0); i <= last && i < actions.size(); ++i) {
        const auto& item = items[static_cast<std::size_t>(i)];
        if (!actions[i]->isSeparator()) {
            actions[i]->setText(QString::fromStdString(item.Text));
        }
        actions[i]->setVisible(item.Visible);
    }
}
