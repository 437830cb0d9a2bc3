/*
 * A frameless pop-up that lists the files of the sounds folder matching a pattern, plus "Default".
 * The list is filled on the first show, with "Default" selected and focused. OK copies the
 * selected text into m_strFile before closing.
 */
#include "CFileChoiceDlg.h"

#include "CAccessibleRole.h"
#include "CDataExchange.h"
#include "CDialogUnits.h"
#include "ComboList.h"
#include "ListFolder.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

CFileChoiceDlg::CFileChoiceDlg(std::string strSoundsFolder, std::string strPattern, const QString& strPrompt,
                               int nListId, IMessageSink& sink, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint), m_strSoundsFolder(std::move(strSoundsFolder)),
      m_strPattern(std::move(strPattern)), m_sink(sink) {
    setFont(CDialogUnits::DialogFont());
    const CDialogUnits du;

    // Without a title bar the raised frame is what tells the pop-up from the form below it.
    auto* pFrame = new QFrame(this);
    pFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pFrame->setLineWidth(2);
    du.Place(pFrame, 0, 0, 104, 58);

    // No title bar: the prompt names the pop-up for a screen reader.
    setAccessibleName(QString(strPrompt).remove(':').trimmed());
    auto* pPrompt = new QLabel(strPrompt, this);
    pPrompt->setObjectName("promptText");
    du.Place(pPrompt, 7, 6, 90, 10);

    m_pList = new QComboBox(this);
    m_pList->setObjectName("fileList");
    m_pList->setProperty("controlId", nListId);
    CAccessibleRole::Set(m_pList, QAccessible::ComboBox);
    m_pList->setMaxVisibleItems(12);
    du.Place(m_pList, 7, 18, 90, 14);
    pPrompt->setBuddy(m_pList);

    auto* pOk = new QPushButton("OK", this);
    pOk->setObjectName("okButton");
    pOk->setProperty("controlId", 1);
    pOk->setDefault(true);
    du.Place(pOk, 7, 38, 42, 14);
    connect(pOk, &QPushButton::clicked, this, &CFileChoiceDlg::accept);

    auto* pCancel = new QPushButton("Cancel", this);
    pCancel->setObjectName("cancelButton");
    pCancel->setProperty("controlId", 2);
    // Only OK is a default button, so Enter in the list always confirms.
    pCancel->setAutoDefault(false);
    du.Place(pCancel, 55, 38, 42, 14);
    connect(pCancel, &QPushButton::clicked, this, &CFileChoiceDlg::reject);

    setFixedSize(du.X(104), du.Y(58));
}

void CFileChoiceDlg::showEvent(QShowEvent* pEvent) {
    // Fills the list only on the first show; a dialog shown again keeps whatever the user last
    // selected.
    if (!m_bInitialized) {
        m_bInitialized = true;
        m_pList->clear();
        AddStrings(m_pList, ListFolder(m_strSoundsFolder, m_strPattern));
        // "Default" is appended after the folder's files, so it is always the last item, even when
        // the folder has no matches.
        AddString(m_pList, "Default");
        SelectString(m_pList, "Default");
        m_pList->setFocus();
    }
    QDialog::showEvent(pEvent);
}

void CFileChoiceDlg::accept() {
    CDataExchange dx(m_sink, true);
    // Copies the current text of the list into m_strFile, so the caller reads m_strFile only after
    // the dialog is accepted.
    dx.DDX_CBString(m_pList, m_strFile);
    QDialog::accept();
}
