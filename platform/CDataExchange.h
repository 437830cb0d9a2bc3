// Dialog data exchange and checks in the framework's manner: in save mode each call reads a control
// into a member and checks it; the first failure shows its message (exclamation icon), puts the focus on
// that control with its text selected, and turns every later call into a no-op. In load mode the calls
// put the members into the controls and checks do nothing.
//
//     CDataExchange dx(sink, true);
//     dx.DDX_Text(m_pDay, m_nDay);
//     dx.DDV_MinMaxInt(m_nDay, 1, 31);
//     if (!dx.Ok()) return;
#pragma once

#include "IMessageSink.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

class QAbstractButton;
class QComboBox;
class QLineEdit;

class CDataExchange {
public:
    CDataExchange(IMessageSink& sink, bool bSaveAndValidate);

    bool m_bSaveAndValidate;

    // Integer field: leading and trailing blanks and a sign are allowed, nothing else.
    // "Please enter an integer." when it does not hold one that fits an int.
    void DDX_Text(QLineEdit* pEdit, int& nValue);
    void DDX_Text(QLineEdit* pEdit, std::string& strValue); // UTF-8
    // Check box: 0 unchecked, 1 checked, 2 partially checked.
    void DDX_Check(QAbstractButton* pButton, int& nValue);
    // Radio group: the index of the checked button, -1 when none is checked.
    void DDX_Radio(const QList<QAbstractButton*>& arrButtons, int& nValue);
    // Drop-down list: the text of the selection ("" when none); load selects the matching item.
    void DDX_CBString(QComboBox* pCombo, std::string& strValue);

    // Checks against the control exchanged last: "Please enter an integer between %1 and %2."
    void DDV_MinMaxInt(int nValue, int nMin, int nMax);
    // "Please enter no more than %1 characters." (characters, not bytes); load mode sets the limit.
    void DDV_MaxChars(const std::string& strValue, int nChars);

    // Shows strMessage, focuses the last control and stops the exchange.
    void Fail(const std::string& strMessage);

    bool Ok() const { return !m_bFailed; }
    bool Failed() const { return m_bFailed; }

    // Parses an integer the way the exchange does; nullopt when the text is not one.
    static std::optional<int> ParseInt(const std::string& strText);

private:
    bool Active() const { return !m_bFailed; }

    IMessageSink& m_sink;
    QPointer<QWidget> m_pLast; // the control exchanged last, focused on failure
    bool m_bFailed = false;
};
