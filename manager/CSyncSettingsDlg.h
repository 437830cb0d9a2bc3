// Settings > Synchronization...: the CalDAV account (server or calendar address, user name, password or a
// command that prints it), "Find Calendars" to see what the account holds and choose one, and whether
// the manager synchronizes after each save. OK checks the account and writes it as "zeltoctl sync
// setup" does (zelto-sync itself does it: the password goes into the keyring, never into a file);
// an account left as it was is not checked again. Errors stay in the dialog, which stays open.
// "Stop Synchronizing" forgets the account (settings and keyring entry) as "zeltoctl sync off" does.
#pragma once

#include <QDialog>

#include <string>

class CProfile;
class CSyncProcess;
struct SSyncRun;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CSyncSettingsDlg : public QDialog {
    Q_OBJECT
public:
    CSyncSettingsDlg(CProfile& profile, const std::string& strExeFolder, const std::string& strProgramFolder,
                     QWidget* pParent = nullptr);
    ~CSyncSettingsDlg() override;

    void OnFindCalendars();
    void OnTurnOff(); // forgets the account, as "zeltoctl sync off"
    void accept() override;
    void reject() override;
    bool IsBusy() const; // a look at the account or its setup is running
    QString Message() const;

private:
    // The account's arguments for zelto-sync and the password line for its input; false (after a
    // message in the dialog) when something needed is missing.
    bool AccountArgs(const QString& strUrl, QStringList& arrArgs, QByteArray& input);
    void SetBusy(bool bBusy, const QString& strMessage = {});
    void OnCalendarsFound(const SSyncRun& run);
    void OnSetUp(const SSyncRun& run);
    void OnTurnedOff(const SSyncRun& run);
    void Finish(); // writes what is the dialog's own and closes it

    CProfile& m_profile;
    CSyncProcess* m_pProcess;
    enum class EWork { None, Find, Setup, Off } m_work = EWork::None;
    QLineEdit* m_pAddress;
    QLineEdit* m_pUser;
    QLineEdit* m_pPassword;
    QLineEdit* m_pPasswordCommand;
    QPushButton* m_pFind;
    QPushButton* m_pTurnOff;
    QListWidget* m_pCalendars;
    QCheckBox* m_pAfterSave;
    QLabel* m_pMessage;
    QDialogButtonBox* m_pButtons;
};
