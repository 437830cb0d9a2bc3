/*
 * Wraps a QSystemTrayIcon and turns its activations and the context menu's aboutToShow into the
 * interface's signals. Add shows the icon and records in m_bAdded whether it really became
 * visible; Modify works only after that, and Delete clears it.
 */
#include "CTrayIcon.h"

#include <QMenu>

CTrayIcon::CTrayIcon(const QIcon& icon, QObject* pParent) : QObject(pParent), m_icon(icon) {
    m_icon.setObjectName("trayIcon");
    connect(&m_icon, &QSystemTrayIcon::activated, this, &CTrayIcon::OnActivated);
}

CTrayIcon::~CTrayIcon() {
    m_icon.hide();
}

bool CTrayIcon::IsAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool CTrayIcon::Add(const std::string& strTip) {
    // The tooltip is set even when no tray is offered, so the icon carries it once shown.
    m_icon.setToolTip(QString::fromStdString(strTip));
    if (!IsAvailable())
        return false;
    m_icon.show();
    // The icon can stay hidden when the tray does not take it; Add then reports false.
    m_bAdded = m_icon.isVisible();
    return m_bAdded;
}

bool CTrayIcon::Modify(const std::string& strTip) {
    if (!m_bAdded)
        return false;
    m_icon.setToolTip(QString::fromStdString(strTip));
    return true;
}

void CTrayIcon::Delete() {
    m_icon.hide();
    m_bAdded = false;
}

void CTrayIcon::SetMenu(QMenu* pMenu) {
    // Only the old menu's connection to this object is dropped, so a replaced menu no longer emits
    // here.
    if (m_pMenu)
        disconnect(m_pMenu, &QMenu::aboutToShow, this, nullptr);
    m_pMenu = pMenu;
    m_icon.setContextMenu(pMenu);
    if (pMenu != nullptr)
        connect(pMenu, &QMenu::aboutToShow, this, [this] {
            emit iconMessage();
            emit aboutToShowMenu();
        });
}

void CTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    // Every activation, whatever its reason, counts as a click on the icon.
    emit iconMessage();
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::Trigger: // StatusNotifierItem hosts send only this
        emit restoreRequested();
        break;
    case QSystemTrayIcon::Context: // the menu opens by itself and reports through aboutToShow
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        break;
    }
}
