/*
 * Builds the form's context menu from handlers the view supplies: six actions in four separated
 * groups, each tagged with a command id. Popup positions the menu so its right edge sits at the
 * pointer and runs it modally. The unique_ptr deletes the menu when Popup returns.
 */
#include "CContextMenu.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace {

void AddItem(QMenu& menu, const char* pszText, const char* pszName, int nId, const SContextMenuItem& item) {
    QAction* pAction = menu.addAction(QString::fromUtf8(pszText));
    pAction->setObjectName(pszName);
    pAction->setProperty("commandId", nId);
    // Enabled only when there is a handler and either no predicate or a predicate returning true.
    // The predicate is evaluated once, when the menu is built.
    pAction->setEnabled(item.onCommand && (!item.isEnabled || item.isEnabled()));
    if (item.onCommand)
        QObject::connect(pAction, &QAction::triggered, pAction, [f = item.onCommand] { f(); });
}

} // namespace

std::unique_ptr<QMenu> CContextMenu::Build(const SContextMenuCommands& c, QWidget* pParent) {
    auto pMenu = std::make_unique<QMenu>(pParent);
    pMenu->setObjectName("contextMenu206");
    AddItem(*pMenu, "Insert Time/Alarm...", "insertTimeAction", 32792, c.insertTime);
    pMenu->addSeparator();
    AddItem(*pMenu, "Associate Sound...", "associateSoundAction", 32793, c.associateSound);
    AddItem(*pMenu, "Test the sound", "testSoundAction", 32799, c.testSound);
    pMenu->addSeparator();
    AddItem(*pMenu, "Customize  Pictures...", "customizePicturesAction", 32795, c.customizePictures);
    pMenu->addSeparator();
    AddItem(*pMenu, "Find an Event...", "findAction", 57636, c.find);
    AddItem(*pMenu, "Show statistics", "statisticsAction", 32790, c.statistics);
    return pMenu;
}

// With the pointer at x=800 and a menu 200 wide, the menu opens at x=600, clamped to the screen's
// left edge. If it would pass the bottom it opens above the pointer, but never above the top. With
// no screen at the point, no clamping is done.
QPoint CContextMenu::RightAlignedPos(const QMenu& menu, QPoint ptGlobal) {
    const QSize size = menu.sizeHint();
    QPoint pt(ptGlobal.x() - size.width(), ptGlobal.y());
    if (const QScreen* pScreen = QGuiApplication::screenAt(ptGlobal)) {
        const QRect rc = pScreen->availableGeometry();
        pt.setX(std::max(pt.x(), rc.left()));
        if (pt.y() + size.height() > rc.bottom())
            pt.setY(std::max(rc.top(), ptGlobal.y() - size.height()));
    }
    return pt;
}

void CContextMenu::Popup(const SContextMenuCommands& commands, QWidget* pParent, QPoint ptGlobal) {
    auto pMenu = Build(commands, pParent);
    // The menu is hidden before its chosen action triggers, so a dialog the command opens stands alone.
    pMenu->exec(RightAlignedPos(*pMenu, ptGlobal));
}
