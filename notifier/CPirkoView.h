// The notifier form (template 101, 105 x 61 dialog units): date line 1000, entry number 1023, number of
// entries 1002, note line 1001 and the up-down control 1006. Passive: it shows what it is given and
// reports the steps of its up-down control and the focus its edit controls take. From the keyboard, Tab
// goes up-down control, date line, note and back, the two lines read-only; the up-down control's
// accessible name carries the entry shown, so a screen reader speaks each one.
#pragma once

#include <QWidget>

#include <string>

class CUpDownControl;
class QLineEdit;
class QPlainTextEdit;

class CPirkoView : public QWidget {
    Q_OBJECT
public:
    explicit CPirkoView(QWidget* pParent = nullptr);
    ~CPirkoView() override;

    // The four fields; notes keep the CR LF of the file.
    void Show(const std::string& strDateLine, int nCurrent, const std::string& strNoteLine, int nTotal);
    void FocusSpin();

    QSize sizeHint() const override;

signals:
    // A step of the up-down control: < 0 the upper arrow, > 0 the lower.
    void stepped(int nDelta);
    // An edit control took the focus from a click (the focus then goes back to the up-down control).
    void editFocused();
    // The date line or the note took the focus from Tab, to be read: it stays there.
    void editReadByKeyboard();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // ZELTO_TRACE names a file to which every change of the form is appended (for tests across processes).
    void Trace(const std::string& strDateLine, int nCurrent, const std::string& strNoteLine,
               int nTotal) const;

    QLineEdit* m_pDateEdit;
    QLineEdit* m_pCurrentEdit;
    QLineEdit* m_pTotalEdit;
    QPlainTextEdit* m_pNoteEdit;
    CUpDownControl* m_pSpin;
    QSize m_sizeForm;
    std::string m_strTrace;
};
