// "Settings for StartUp Module": the notifier's settings, edited in the manager and read by the notifier
// at its next start. ReadSettings fills the members from the settings file (the manager's defaults),
// the dialog checks its numbers on OK (also in greyed fields), WriteSettings writes them back in order.
#pragma once

#include <QDialog>
#include <QList>

class CProfile;
class IMessageSink;
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;

class CStartUpSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CStartUpSettingsDlg(IMessageSink& sink, QWidget* pParent = nullptr);

    // Members as the dialog is built; ReadSettings replaces them.
    int m_bAutomated = 1;      // 1026
    int m_bAutoClosing = 1;    // 1028
    int m_bSound = 1;          // 1029
    int m_bTopmost = 1;        // 1104
    int m_nCycles = 3;         // 1105, 1..99
    int m_nTimerStep = 3;      // 1027, 1..99 seconds
    int m_bBackground = 1;     // 1030
    int m_nCloseAction = 1;    // 1040 "Close,  or" 0, 1041 "Set to taskbar" 1; -1 none
    int m_nMinutes = 120;      // 1047, 1..600
    int m_bPeriodicNotify = 1; // 1046
    int m_bSoundOnce = 0;      // 1096
    int m_nPatience = 1;       // 1093 0, 1094 1, 1095 2 (template order); -1 none

    void ReadSettings(const CProfile& profile);
    // "Startup" keys then "Default"/"Patience", in the order the notifier's users know from the file.
    void WriteSettings(CProfile& profile) const;

    // Reads the controls into the members with the checks; false after the first refusal's message.
    bool UpdateData(bool bSaveAndValidate = true);

    void accept() override; // OK: checks first; stays open when a check fails

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnInitDialog();
    void OnAutomated();
    void OnAutoClosing();
    void OnSound();
    void OnPeriodicNotify();

    IMessageSink& m_sink;
    QCheckBox* m_pAutomated;
    QCheckBox* m_pAutoClosing;
    QCheckBox* m_pSound;
    QCheckBox* m_pTopmost;
    QLineEdit* m_pCycles;
    QLineEdit* m_pTimerStep;
    QCheckBox* m_pBackground;
    QList<QAbstractButton*> m_arrCloseAction;
    QLineEdit* m_pMinutes;
    QCheckBox* m_pPeriodicNotify;
    QCheckBox* m_pSoundOnce;
    QList<QAbstractButton*> m_arrPatience;
    bool m_bInitialized = false;
};
