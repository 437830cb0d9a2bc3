// ITrayIcon over QSystemTrayIcon with a context menu. Works with StatusNotifierItem hosts (which report
// only single clicks) and XEmbed trays (double clicks): both ask to restore the window.
#pragma once

#include "ITrayIcon.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class QMenu;

class CTrayIcon final : public QObject, public ITrayIcon {
    Q_OBJECT
public:
    CTrayIcon(const QIcon& icon, QObject* pParent = nullptr);
    ~CTrayIcon() override;

    // Whether the desktop offers a notification area now.
    static bool IsAvailable();

    bool Add(const std::string& strTip) override;
    bool Modify(const std::string& strTip) override;
    void Delete() override;
    bool IsAdded() const override { return m_bAdded; }

    // The menu shown on a right click (not owned); aboutToShowMenu() comes just before it opens.
    void SetMenu(QMenu* pMenu);
    QSystemTrayIcon& Icon() { return m_icon; }

signals:
    // Any click or menu request on the icon (the notifier silences a looping alarm on each).
    void iconMessage();
    // A double click, or a single click where the host reports only those.
    void restoreRequested();
    void aboutToShowMenu();

private slots:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

private:
    QSystemTrayIcon m_icon;
    QPointer<QMenu> m_pMenu;
    bool m_bAdded = false;
};
