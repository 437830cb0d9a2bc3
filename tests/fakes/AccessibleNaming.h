// What a screen reader meets in a window: each control shown that Tab reaches must have a name that is
// neither empty, nor its class, nor the title of a group box, nor (for a drop-down list) its chosen entry,
// and a role of a control. Shared by the widget tests of both programs.
#pragma once

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QStringList>
#include <QWidget>

// Roles a screen reader presents as a control of its kind.
inline bool IsControlRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Cell:
    case QAccessible::ButtonMenu:
        return true;
    default:
        return false;
    }
}

// "objectName: what is wrong" for each control of pWindow shown now that Tab reaches that lacks a proper name
// or role.
inline QStringList NamingFaults(QWidget* pWindow) {
    QStringList arrGroups;
    for (const QGroupBox* p : pWindow->findChildren<QGroupBox*>())
        arrGroups << p->title().remove('&').trimmed();
    QStringList arrFaults;
    for (QWidget* p : pWindow->findChildren<QWidget*>()) {
        if (!(p->focusPolicy() & Qt::TabFocus) || !p->isVisibleTo(pWindow) || p->window() != pWindow)
            continue;
        QAccessibleInterface* pFace = QAccessible::queryAccessibleInterface(p);
        const QString strWho =
            p->objectName().isEmpty() ? QString(p->metaObject()->className()) : p->objectName();
        if (!pFace) {
            arrFaults << strWho + ": no accessible interface";
            continue;
        }
        const QString strName = pFace->text(QAccessible::Name).remove('&').trimmed();
        if (strName.isEmpty())
            arrFaults << strWho + ": no name";
        else if (strName == p->metaObject()->className() || arrGroups.contains(strName))
            arrFaults << strWho + ": named \"" + strName + "\"";
        else if (auto* pCombo = qobject_cast<QComboBox*>(p); pCombo && strName == pCombo->currentText())
            arrFaults << strWho + ": named by its value \"" + strName + "\"";
        if (!IsControlRole(pFace->role()))
            arrFaults << strWho + ": role " + QString::number(pFace->role());
    }
    return arrFaults;
}
