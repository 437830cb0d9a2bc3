// File > Synchronize now, Settings > Synchronization... and the pass after each save (when the user
// turned it on). A pass runs in zelto-sync, a child process, while a window-modal progress box keeps the
// form from being edited and the window responsive; a pass that changed the events file is followed by
// File > Reload. Unsaved changes are saved first (after asking), so a reload never drops them.
// Without synchronization set up, the commands say so and offer the settings; saves run nothing.
#pragma once

#include "CSyncSettingsDlg.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CMainFrame;
class CSyncProcess;
class QProgressDialog;
struct SSyncRun;

class CSyncCommand : public QObject {
    Q_OBJECT
public:
    // Connects the frame's ID_FILE_SYNC, ID_SYNC_SETTINGS and the view's saves; owned by the frame.
    explicit CSyncCommand(CMainFrame& frame);
    ~CSyncCommand() override;

    void OnSynchronizeNow();
    void OnSyncSettings(); // opens the dialog (window-modal), or raises the one open
    bool IsSetUp() const;
    bool IsRunning() const; // a pass runs or is about to start
    CSyncSettingsDlg* SettingsDialog() const { return m_pDialog; }
    QString LastResult() const { return m_strLastResult; } // the message or status line of the last pass

signals:
    void passFinished();

private:
    // The document is the program folder's events file, the one a pass keeps (not one opened elsewhere).
    bool HoldsTheEventsFile() const;
    void OnSaved();
    void StartPass(bool bAfterSave);
    void OnPassFinished(const SSyncRun& run);

    CMainFrame& m_frame;
    CSyncProcess* m_pProcess;
    QPointer<CSyncSettingsDlg> m_pDialog;
    QProgressDialog* m_pProgress = nullptr;
    bool m_bAfterSave = false; // the running pass followed a save: its result goes to the status bar
    bool m_bSavingFirst = false;
    bool m_bPending = false; // a pass after a save is to start once the save's caller is done
    QString m_strLastResult;
};
