// IScreenSaver over the freedesktop ScreenSaver service (org.freedesktop.ScreenSaver on the session
// bus): switching off is an Inhibit held until it is switched on again or the program ends.
#pragma once

#include "IScreenSaver.h"

#include <QDBusConnection>
#include <QString>

#include <cstdint>

class CScreenSaver final : public IScreenSaver {
public:
    // strApp: the name the desktop shows for the inhibitor ("Pirko").
    explicit CScreenSaver(QString strApp);
    CScreenSaver(QString strApp, const QDBusConnection& connection);
    ~CScreenSaver() override;

    bool IsActive() const override;
    bool SetActive(bool bActive) override;

    // Whether the desktop offers the service at all.
    bool HasService() const;

private:
    QString m_strApp;
    QDBusConnection m_connection;
    uint32_t m_nCookie = 0;
    bool m_bInhibited = false;
};
