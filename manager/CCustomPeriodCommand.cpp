#include "CCustomPeriodCommand.h"

#include "CCustomPeriodCode.h"
#include "CCustomPeriodDlg.h"
#include "CPeriodicityLabel.h"
#include "CZeltoView.h"

#include <QRadioButton>

CCustomPeriodCommand::CCustomPeriodCommand(CZeltoView& view)
    : QObject(&view), m_view(view), m_pLabel(view.findChild<CPeriodicityLabel*>("periodicityLabel")),
      m_pOther(view.findChild<QRadioButton*>("otherRadio")) {
    m_fnRunDialog = [](CCustomPeriodDlg& dlg) { return dlg.DoModal(); };
    if (m_pLabel)
        connect(m_pLabel, &CPeriodicityLabel::activated, this, &CCustomPeriodCommand::OnClickPeriodLabel);
    connect(&view, &CZeltoView::otherFrequencyClicked, this, &CCustomPeriodCommand::OnOtherFrequency);
}

void CCustomPeriodCommand::OnClickPeriodLabel() {
    if (!m_pLabel || !m_pOther)
        return;
    const bool bEntering = m_view.Mode() == EFormMode::Add || m_view.Mode() == EFormMode::Edit;
    if (!bEntering && !m_pOther->isChecked())
        return;
    // The view's m_nFrequency is read from the form only when the event is remembered.
    if (!m_pOther->isChecked())
        m_pOther->setChecked(true);
    const int nOldCode = m_view.CustomPeriod();

    CCustomPeriodDlg dlg(m_view.Services().sink, &m_view);
    dlg.SetCode(nOldCode);
    dlg.m_bViewOnly = bEntering ? 0 : 1;
    // Cancel keeps the old code. No radio button selected (a code from 3000 on) gives no code: the old
    // one stays. In edit mode the stored event takes the code at once (a view-only run in browse mode
    // never ends with OK).
    if (m_fnRunDialog(dlg) == 1 && dlg.GetCode() != 0)
        m_view.ApplyCustomPeriod(dlg.GetCode());
    DescribeOrPrompt();
}

void CCustomPeriodCommand::OnOtherFrequency() {
    DescribeOrPrompt();
}

void CCustomPeriodCommand::DescribeOrPrompt() {
    // Refreshes the yellow warning colour together with the text.
    m_view.RefreshPeriodicityLabel();
    if (m_view.CustomPeriod() == 0)
        m_pLabel->SetText("Specify...");
    else
        m_pLabel->SetText(QString::fromStdString(CCustomPeriodCode::Describe(m_view.CustomPeriod())));
}
