/*
 * Moves values between dialog controls and members, in the one direction chosen at construction.
 * It remembers the control of the latest exchange so that a later check can report against it.
 * Every DDX and DDV call first checks Active(), so once Fail() has shown a message the rest of the
 * pass does nothing. A null control or an empty radio list returns without touching m_pLast.
 */
#include "CDataExchange.h"

#include "EntryRanges.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

CDataExchange::CDataExchange(IMessageSink& sink, bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_sink(sink) {}

std::optional<int> CDataExchange::ParseInt(const std::string& strText) {
    return ReadFieldInteger(strText);
}

// Only the first failure shows a box. The focus goes to m_pLast, which QPointer makes null if that
// control was destroyed; a line edit also gets its text selected so it can be retyped.
void CDataExchange::Fail(const std::string& strMessage) {
    if (m_bFailed)
        return;
    m_bFailed = true;
    m_sink.MessageBox(strMessage, EMsgIcon::Exclamation, EMsgButtons::Ok);
    if (m_pLast) {
        m_pLast->setFocus(Qt::OtherFocusReason);
        if (auto* pEdit = qobject_cast<QLineEdit*>(m_pLast.data()))
            pEdit->selectAll();
    }
}

void CDataExchange::DDX_Text(QLineEdit* pEdit, int& nValue) {
    if (!Active() || pEdit == nullptr)
        return;
    m_pLast = pEdit;
    if (!m_bSaveAndValidate) {
        pEdit->setText(QString::number(nValue));
        return;
    }
    // On bad text nValue keeps its old value; ParseInt defers to ReadFieldInteger for which texts
    // count.
    const auto parsed = ParseInt(pEdit->text().toStdString());
    if (!parsed) {
        Fail(kIntegerMessage);
        return;
    }
    nValue = *parsed;
}

void CDataExchange::DDX_Text(QLineEdit* pEdit, std::string& strValue) {
    if (!Active() || pEdit == nullptr)
        return;
    m_pLast = pEdit;
    if (m_bSaveAndValidate)
        strValue = pEdit->text().toStdString();
    else
        pEdit->setText(QString::fromStdString(strValue));
}

void CDataExchange::DDX_Check(QAbstractButton* pButton, int& nValue) {
    if (!Active() || pButton == nullptr)
        return;
    m_pLast = pButton;
    if (m_bSaveAndValidate) {
        // Save yields only 0 or 1; load checks the box for any nonzero value, 2 included.
        nValue = pButton->isChecked() ? 1 : 0;
        return;
    }
    pButton->setChecked(nValue != 0);
}

void CDataExchange::DDX_Radio(const QList<QAbstractButton*>& arrButtons, int& nValue) {
    if (!Active() || arrButtons.isEmpty())
        return;
    m_pLast = arrButtons.front();
    if (m_bSaveAndValidate) {
        // The first checked button wins; null entries are skipped but keep their index, so {a,
        // null, c} with c checked gives 2.
        nValue = -1;
        for (int i = 0; i < arrButtons.size(); ++i)
            if (arrButtons[i] != nullptr && arrButtons[i]->isChecked()) {
                nValue = i;
                break;
            }
        return;
    }
    for (int i = 0; i < arrButtons.size(); ++i) {
        QAbstractButton* p = arrButtons[i];
        if (p == nullptr)
            continue;
        // Buttons of one group exclude each other; to show "none" the exclusivity is lifted briefly.
        const bool bExclusive = p->autoExclusive();
        p->setAutoExclusive(false);
        p->setChecked(i == nValue);
        p->setAutoExclusive(bExclusive);
    }
}

void CDataExchange::DDX_CBString(QComboBox* pCombo, std::string& strValue) {
    if (!Active() || pCombo == nullptr)
        return;
    m_pLast = pCombo;
    if (m_bSaveAndValidate) {
        // A combo with no current item yields an empty string rather than any leftover edit text.
        strValue = pCombo->currentIndex() < 0 ? std::string() : pCombo->currentText().toStdString();
        return;
    }
    const int nIndex = pCombo->findText(QString::fromStdString(strValue), Qt::MatchFixedString);
    // Matching ignores case. With no match, a fixed list gets index -1 (nothing selected), while
    // an editable combo shows the text itself.
    if (nIndex >= 0 || !pCombo->isEditable())
        pCombo->setCurrentIndex(nIndex);
    else
        pCombo->setEditText(QString::fromStdString(strValue));
}

void CDataExchange::DDV_MinMaxInt(int nValue, int nMin, int nMax) {
    if (!Active() || !m_bSaveAndValidate)
        return;
    if (nValue < nMin || nValue > nMax)
        Fail(IntegerRangeMessage(nMin, nMax));
}

void CDataExchange::DDV_MaxChars(const std::string& strValue, int nChars) {
    if (!Active())
        return;
    if (!m_bSaveAndValidate) {
        if (auto* pEdit = qobject_cast<QLineEdit*>(m_pLast.data()))
            pEdit->setMaxLength(nChars);
        return;
    }
    // Counts code points, not UTF-8 bytes: "é" is two bytes but one character.
    if (QString::fromStdString(strValue).toUcs4().size() > nChars)
        Fail("Please enter no more than " + std::to_string(nChars) + " characters.");
}
