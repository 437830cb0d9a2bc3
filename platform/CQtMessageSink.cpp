#include "CQtMessageSink.h"

#include "CFontWarmUp.h"

#include <QMessageBox>

#include <iostream>

#include <utility>

CQtMessageSink::CQtMessageSink(QString strCaption, QWidget* pParent)
    : m_strCaption(std::move(strCaption)), m_pParent(pParent) {}

namespace {

// What a box closed without a button gives: Escape where no Cancel exists.
int ClosedAnswer(EMsgButtons buttons) {
    return buttons == EMsgButtons::YesNo ? IDNO : buttons == EMsgButtons::Ok ? IDOK : IDCANCEL;
}

} // namespace

int CQtMessageSink::MessageBox(const std::string& strText, EMsgIcon icon, EMsgButtons buttons) {
    if (!s_bBoxesSeen) {
        std::cerr << m_strCaption.toStdString() << ": " << strText << std::endl;
        return ClosedAnswer(buttons);
    }
    CFontWarmUp::Wait(); // a message of the start may come before the first window
    QMessageBox::Icon qIcon = QMessageBox::Warning;
    switch (icon) {
    case EMsgIcon::Exclamation:
        qIcon = QMessageBox::Warning;
        break;
    case EMsgIcon::Information:
        qIcon = QMessageBox::Information;
        break;
    case EMsgIcon::Question:
        qIcon = QMessageBox::Question;
        break;
    case EMsgIcon::Stop:
        qIcon = QMessageBox::Critical;
        break;
    }
    QMessageBox::StandardButtons qButtons = QMessageBox::Ok;
    QMessageBox::StandardButton qDefault = QMessageBox::Ok;
    switch (buttons) {
    case EMsgButtons::Ok:
        break;
    case EMsgButtons::OkCancel:
        qButtons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case EMsgButtons::YesNo:
        qButtons = QMessageBox::Yes | QMessageBox::No;
        qDefault = QMessageBox::Yes;
        break;
    case EMsgButtons::YesNoCancel:
        qButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        qDefault = QMessageBox::Yes;
        break;
    }
    QMessageBox box(qIcon, m_strCaption, QString::fromStdString(strText), qButtons, m_pParent);
    box.setObjectName("messageBox");
    // A message box has a caption and a close box only; window managers otherwise add minimize and maximize.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    box.setDefaultButton(qDefault);
    // Plain text: a note or file name in a message is never read as markup.
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Ok:
        return IDOK;
    default:
        // Closed without a button: the safe answer.
        return ClosedAnswer(buttons);
    }
}
