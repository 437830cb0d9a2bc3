// "Time Specification": an event's time of day, its alarm (lead, sound, repetition) and a program to
// start, read from and written into the event's time tag. Results: IDOK "Finished", IDCANCEL, 1972 "Remove".
#pragma once

#include "CTimeSpecFields.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class CDataExchange;
class CUpDownCtrl;
class IMessageSink;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CTimeSpecDlg : public QDialog, public CTimeSpecFields {
    Q_OBJECT
public:
    static constexpr int IDREMOVE = 1972;

    // strProgramFolder ends with '/'; its "Sounds" folder fills the sound list.
    CTimeSpecDlg(IMessageSink& sink, std::string strProgramFolder, QWidget* pParent = nullptr);

    // Sound list ("None" first, then the "*.wav" files), members into the controls, lead range 0..600,
    // the six alarm controls disabled while "Activate" is off.
    void OnInitDialog();
    int DoModal();

    void OnOK();       // "Finished": checks, then IDOK
    void OnClearTag(); // "Remove": reads the controls without checks, ends with 1972
    void OnActivate(); // 1085 enables or disables the six alarm controls
    void OnBrowse();   // 1099 "Browse...": picks the program; activates and ticks "execute"
    void OnDeltaposHourSpin(int nDelta);
    void OnDeltaposMinuteSpin(int nDelta);

    // The file dialog of "Browse..."; tests replace it. nullopt when the user cancels.
    std::function<std::optional<std::string>()> m_fnBrowse;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void DoDataExchange(CDataExchange& dx);
    bool UpdateData(bool bSaveAndValidate);
    void EnableAlarmControls(bool bEnable);
    std::optional<std::string> BrowseForProgram();

    IMessageSink& m_sink;
    std::string m_strProgramFolder;

    QLineEdit* m_pHour;
    CUpDownCtrl* m_pHourSpin;
    QLineEdit* m_pMinute;
    CUpDownCtrl* m_pMinuteSpin;
    QList<QAbstractButton*> m_arrAmPm;
    QCheckBox* m_pActivate;
    QLineEdit* m_pAdvance;
    CUpDownCtrl* m_pAdvanceSpin;
    QComboBox* m_pSound;
    QCheckBox* m_pContinuous;
    QCheckBox* m_pExecute;
    QLineEdit* m_pProgram;
};
