/*
 * Builds a fixed-size keyword dialog shared by search and find. The caller sets m_bFind and
 * m_strKeyword, and DoModal applies them to the caption, the prompt and the edit before the modal
 * run. Start copies the edit back into m_strKeyword and accepts. Cancel, Escape and the close box
 * leave m_strKeyword as it was.
 */
#include "CSearchDlg.h"

#include "CDialogUnits.h"
#include "IMessageSink.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CSearchDlg::CSearchDlg(QWidget* pParent) : QDialog(pParent) {
    setObjectName("searchDialog");
    setProperty("controlId", 142);
    setWindowTitle("Search");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(CDialogUnits::DialogFont());
    // Built from font() after setFont, so the units measure the dialog font.
    const CDialogUnits du(font());

    m_pPrompt = new QLabel("Search keyword:", this);
    m_pPrompt->setObjectName("keywordPrompt");
    m_pPrompt->setProperty("controlId", 1054);
    m_pPrompt->setAlignment(Qt::AlignCenter);
    du.Place(m_pPrompt, 8, 7, 170, 9);

    m_pKeyword = new QLineEdit(this);
    m_pKeyword->setObjectName("keywordEdit");
    m_pKeyword->setProperty("controlId", 1027);
    m_pKeyword->setAccessibleName("Keyword");
    du.Place(m_pKeyword, 8, 19, 170, 13);

    auto* pHint = new QLabel("(case-insensitive search of the notes)", this);
    pHint->setAlignment(Qt::AlignCenter);
    du.Place(pHint, 8, 35, 170, 9);

    auto* pStart = new QPushButton("Start", this);
    pStart->setObjectName("startButton");
    pStart->setProperty("controlId", 1);
    pStart->setDefault(true);
    du.Place(pStart, 38, 50, 50, 14);
    auto* pCancel = new QPushButton("Cancel", this);
    pCancel->setObjectName("cancelButton");
    pCancel->setProperty("controlId", 2);
    du.Place(pCancel, 98, 50, 50, 14);
    connect(pStart, &QPushButton::clicked, this, &CSearchDlg::OnOK);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(du.X(186), du.Y(70));
}

// The constructor's wording is the search wording; it is replaced only when m_bFind is nonzero, so
// m_bFind must be set before this runs.
void CSearchDlg::OnInitDialog() {
    if (m_bFind) {
        setWindowTitle("Find");
        m_pPrompt->setText("Find by keyword:");
    }
    m_pKeyword->setText(QString::fromStdString(m_strKeyword));
    // Focus goes to the edit so the user can type at once.
    m_pKeyword->setFocus();
}

int CSearchDlg::DoModal() {
    OnInitDialog();
    // Every way of closing other than Start, including Escape and the close box, maps to IDCANCEL.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CSearchDlg::OnOK() {
    // The text is stored as UTF-8, whatever its length.
    m_strKeyword = m_pKeyword->text().toStdString();
    accept();
}
