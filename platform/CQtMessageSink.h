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

    // The window the boxes are centred on and modal to (may be none).
    void SetParent(QWidget* pParent) { m_pParent = pParent; }
    const QString& Caption() const { return m_strCaption; }

private:
    QString m_strCaption;
    QPointer<QWidget> m_pParent;
};
