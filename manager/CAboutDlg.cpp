/*
 * Builds the About dialog: a row with the program icon beside the title and version, and a
 * right-aligned Close button under it, with the dialog fixed at the size its finished layout asks
 * for.
 */
#include "CAboutDlg.h"

#include "CAnimationFrames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* pParent) : QDialog(pParent) {
    setObjectName("aboutDialog");
    setWindowTitle("About Vessamo");
    auto* pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(16, 16, 16, 14);
    auto* pRoot = new QHBoxLayout;
    pRoot->setSpacing(16);
    pOuter->addLayout(pRoot);
    auto* pIcon = new QLabel(this);
    pIcon->setObjectName("aboutIcon");
    pIcon->setPixmap(CAnimationFrames::ProgramIcon().pixmap(48, 48));
    pIcon->setAlignment(Qt::AlignTop);
    pRoot->addWidget(pIcon);
    auto* pTexts = new QVBoxLayout;
    auto* pTitle = new QLabel("Vessamo", this);
    pTitle->setObjectName("aboutTitle");
    QFont font = pTitle->font();
    font.setBold(true);
    // The title is bold and 1.4 times the default font size.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    pTitle->setFont(font);
    auto* pVersion = new QLabel("v 2.0", this);
    pVersion->setObjectName("aboutVersion");
    pTexts->addWidget(pTitle);
    pTexts->addWidget(pVersion);
    pTexts->addStretch(1);
    pRoot->addLayout(pTexts, 1);
    pRoot->addSpacing(40);
    auto* pClose = new QPushButton("Close", this);
    pClose->setObjectName("closeButton");
    // Because it is the default button, Enter closes the dialog through accept.
    pClose->setDefault(true);
    connect(pClose, &QPushButton::clicked, this, &QDialog::accept);
    pOuter->addWidget(pClose, 0, Qt::AlignRight);
    // This runs last so the size hint covers every widget already added; the dialog cannot be
    // resized.
    setFixedSize(sizeHint());
}
