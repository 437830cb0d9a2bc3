/*
 * Shows three counts in a two-column grid, with the numbers on the left and captions on the right,
 * and a Close button that rejects. The numbers come from the public members when the dialog is
 * shown.
 */
#include "CStatisticsDlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* MakeNumber(QWidget* pParent, const char* pszName, int nId) {
    auto* p = new QLabel(pParent);
    p->setObjectName(pszName);
    p->setProperty("controlId", nId);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Five zeros' width is reserved, so the layout leaves room for the counts even though the
    // labels are empty when the size is fixed.
    p->setMinimumWidth(p->fontMetrics().horizontalAdvance("00000"));
    return p;
}

QFrame* MakeLine(QWidget* pParent) {
    auto* p = new QFrame(pParent);
    p->setFrameShape(QFrame::HLine);
    p->setFrameShadow(QFrame::Sunken);
    return p;
}

} // namespace

CStatisticsDlg::CStatisticsDlg(QWidget* pParent) : QDialog(pParent) {
    setObjectName("statisticsDialog");
    setProperty("controlId", 196);
    setWindowTitle("Statistics");
    auto* pGrid = new QGridLayout(this);
    pGrid->setContentsMargins(16, 14, 16, 12);
    m_pPeriodic = MakeNumber(this, "periodicCount", 1056);
    m_pOneTime = MakeNumber(this, "oneTimeCount", 1057);
    m_pToday = MakeNumber(this, "todayCount", 1058);
    pGrid->addWidget(m_pPeriodic, 0, 0);
    pGrid->addWidget(new QLabel("  Periodic events", this), 0, 1);
    pGrid->addWidget(m_pOneTime, 1, 0);
    pGrid->addWidget(new QLabel("  One-time events", this), 1, 1);
    // Each separator spans both columns.
    pGrid->addWidget(MakeLine(this), 2, 0, 1, 2);
    pGrid->addWidget(m_pToday, 3, 0);
    pGrid->addWidget(new QLabel("  Today", this), 3, 1);
    pGrid->addWidget(MakeLine(this), 4, 0, 1, 2);
    auto* pClose = new QPushButton("Close", this);
    pClose->setObjectName("closeButton");
    pClose->setProperty("controlId", 2);
    pClose->setDefault(true);
    connect(pClose, &QPushButton::clicked, this, &QDialog::reject);
    pGrid->addWidget(pClose, 5, 0, 1, 2, Qt::AlignHCenter);
    // The size is fixed to the hint computed at construction, while the number labels are still
    // empty; numbers wider than the reserved width are not given more room.
    setFixedSize(sizeHint());
}

void CStatisticsDlg::showEvent(QShowEvent* pEvent) {
    // Filled on each show, so values set before exec() appear, and a second exec() shows new
    // values.
    m_pToday->setText(QString::number(m_nToday));
    m_pPeriodic->setText(QString::number(m_nPeriodic));
    m_pOneTime->setText(QString::number(m_nOneTime));
    QDialog::showEvent(pEvent);
}
