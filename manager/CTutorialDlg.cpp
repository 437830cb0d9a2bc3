/*
 * Builds the tutorial warning entirely in code: a yellow sunken banner, the program icon beside
 * text that quotes the page path, the check box, and Continue and Cancel wired to accept and
 * reject. Only the overridden accept copies the check box into m_bDontShow. The caller therefore
 * reads the flag after exec returns, and Cancel leaves it at 0.
 */
#include "CTutorialDlg.h"

#include "CAnimationFrames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CTutorialDlg::CTutorialDlg(const std::string& strPagePath, QWidget* pParent) : QDialog(pParent) {
    setObjectName("tutorialDialog");
    // Each widget carries a controlId property and an object name. Nothing in this file reads them
    // back.
    setProperty("controlId", 197);
    setWindowTitle("Brief Tutorial");

    auto* pRoot = new QVBoxLayout(this);
    pRoot->setContentsMargins(14, 14, 14, 12);

    auto* pBanner = new QLabel("Vessamo is about to start its online tutorial in HTML format.", this);
    pBanner->setObjectName("tutorialBanner");
    pBanner->setProperty("controlId", 1060);
    pBanner->setAlignment(Qt::AlignCenter);
    pBanner->setFrameShape(QFrame::Panel);
    pBanner->setFrameShadow(QFrame::Sunken);
    pBanner->setAutoFillBackground(true);
    // The yellow is set on a copy of the label's palette. setAutoFillBackground above is what
    // makes the Window colour paint behind the text.
    QPalette pal = pBanner->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    pal.setColor(QPalette::WindowText, Qt::black);
    pBanner->setPalette(pal);
    pBanner->setMargin(6);
    pRoot->addWidget(pBanner);

    auto* pBody = new QHBoxLayout;
    auto* pPicture = new QLabel(this);
    pPicture->setObjectName("tutorialPicture");
    pPicture->setProperty("controlId", 193);
    pPicture->setPixmap(CAnimationFrames::ProgramIcon().pixmap(48, 48));
    pPicture->setAlignment(Qt::AlignTop);
    pBody->addWidget(pPicture);
    auto* pTexts = new QVBoxLayout;
    pTexts->addWidget(new QLabel("If there are any problems with its execution", this));
    pTexts->addWidget(new QLabel("please open it as a file :", this));
    auto* pPath = new QLabel(QString("\"%1\" ").arg(QString::fromStdString(strPagePath)), this);
    pPath->setObjectName("tutorialPath");
    // The path can be selected with the mouse but not edited, so it can be copied out.
    pPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pTexts->addWidget(pPath);
    pTexts->addWidget(new QLabel("with your Web browser.", this));
    pBody->addLayout(pTexts, 1);
    pRoot->addLayout(pBody);

    m_pDontShow = new QCheckBox("Do not show this warning again", this);
    m_pDontShow->setObjectName("dontShowCheck");
    m_pDontShow->setProperty("controlId", 1059);
    pRoot->addWidget(m_pDontShow);

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    auto* pContinue = new QPushButton("Continue", this);
    pContinue->setObjectName("continueButton");
    pContinue->setProperty("controlId", 1);
    // As the default button, Enter in the dialog presses Continue, which goes through the
    // overridden accept.
    pContinue->setDefault(true);
    auto* pCancel = new QPushButton("Cancel", this);
    pCancel->setObjectName("cancelButton");
    pCancel->setProperty("controlId", 2);
    pButtons->addWidget(pContinue);
    pButtons->addWidget(pCancel);
    pRoot->addLayout(pButtons);
    connect(pContinue, &QPushButton::clicked, this, &QDialog::accept);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CTutorialDlg::accept() {
    // Read only here. Cancel and closing the window go through reject and leave the flag as it
    // was.
    m_bDontShow = m_pDontShow->isChecked() ? 1 : 0;
    QDialog::accept();
}
