// The recent-files list on a Qt menu: the list says which items of the drop-down are shown and
// with what text; the menu's actions take that.
#pragma once

class QMenu;
class TRecentFileStrings;

// The separator at AtPosition - 1 and the list's entries from AtPosition on (0-based positions
// among the menu's actions); actions the menu does not hold are left out.
void ShowRecentFileStringsOnMenu(const TRecentFileStrings& List, QMenu* Menu, int AtPosition);
