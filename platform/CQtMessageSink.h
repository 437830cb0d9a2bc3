// Message boxes of a program: QMessageBox with the program's caption ("Vessamo", "Pirko").
#pragma once

#include "IMessageSink.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CQtMessageSink final : public IMessageSink {
public:
    explicit CQtMessageSink(QString strCaption, QWidget* pParent = nullptr);

    // Modal; returns IDOK, IDCANCEL, IDYES or IDNO. Escape gives IDCANCEL, or IDNO in a Yes/No box.
    int MessageBox(const std::string& strText, EMsgIcon icon = EMsgIcon::Exclamation,
                   EMsgButtons buttons = EMsgButtons::Ok) override;

    // False where no one can see a box (the offscreen platform): each message then goes to standard error
    // as "Caption: text" and takes the answer of a box closed without a button, so that the program goes
    // on instead of waiting for ever. The programs set it once at start; true by default.
    static void SetBoxesSeen(bool bSeen) { s_bBoxesSeen = bSeen; }

    // The window the boxes are centred on and modal to (may be none).
    void SetParent(QWidget* pParent) { m_pParent = pParent; }
    const QString& Caption() const { return m_strCaption; }

private:
    static inline bool s_bBoxesSeen = true;
    QString m_strCaption;
    QPointer<QWidget> m_pParent;
};
