// The form's context menu (menu 206). The view supplies what each item does and, where an item can be
// unavailable, when it is enabled; an item without a handler is shown greyed.
#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

struct SContextMenuItem {
    std::function<void()> onCommand;
    std::function<bool()> isEnabled; // empty: enabled whenever it has a handler
};

struct SContextMenuCommands {
    SContextMenuItem insertTime;        // 32792 "Insert Time/Alarm..."
    SContextMenuItem associateSound;    // 32793 "Associate Sound..."
    SContextMenuItem testSound;         // 32799 "Test the sound"
    SContextMenuItem customizePictures; // 32795 "Customize  Pictures..."
    SContextMenuItem find;              // 57636 "Find an Event..."
    SContextMenuItem statistics;        // 32790 "Show statistics"
};

class CContextMenu {
public:
    // Each action carries its command id as the property "commandId" and an objectName.
    static std::unique_ptr<QMenu> Build(const SContextMenuCommands& commands, QWidget* pParent);
    // Where the menu opens so that its right edge is at ptGlobal (its top at the pointer), kept on screen.
    static QPoint RightAlignedPos(const QMenu& menu, QPoint ptGlobal);
    // Builds the menu and runs it modally at the pointer; the chosen item's command runs.
    static void Popup(const SContextMenuCommands& commands, QWidget* pParent, QPoint ptGlobal);
};
