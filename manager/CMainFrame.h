// The manager's main window "Vessamo": menu, toolbar, four-pane status bar, the form view, the saved
// placement, the closing sequence, "Brief Tutorial", opening and printing.
//
// Commands are QActions found by their command id (Action(57603)); the dialogs of the form slot in by
// connecting to them. Commands whose handler is not there yet stay disabled.
#pragma once

#include "CEventDocument.h"
#include "CZeltoServices.h"

#include <QMainWindow>

#include <map>
#include <optional>

class CZeltoView;
class QAction;
class QLabel;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Command ids of menu 128 and accelerator table 128.
    enum ECommand : int {
        ID_FILE_NEW = 57600,
        ID_FILE_OPEN = 57601,
        ID_FILE_SAVE = 57603,
        ID_FILE_PRINT = 57607,
        ID_APP_EXIT = 57665,
        ID_APP_ABOUT = 57664,
        ID_EDIT_ACTIVE = 32771,
        ID_DELETE_ACTIVE = 32773,
        ID_EDIT_FIND = 57636,
        ID_EDIT_UNDO = 57643,
        ID_EDIT_CUT = 57635,
        ID_EDIT_COPY = 57634,
        ID_EDIT_PASTE = 57637,
        ID_VIEW_TOOLBAR = 59392,
        ID_VIEW_STATUS_BAR = 59393,
        ID_CALENDAR = 32776,
        ID_ZELTO_ME = 32782,
        ID_STATISTICS = 32790,
        ID_SETTINGS = 32774,
        ID_STARTUP_SETTINGS = 32775,
        ID_SMART_CALENDAR = 32791,
        ID_MONTH_DAY_FORM = 32789,
        ID_HELP_TUTORIAL = 32786,
        ID_FILE_RELOAD = 33010, // reads the events file again (after another program changed it)
        ID_FILE_IMPORT = 32800, // iCalendar, CICalCommand
        ID_FILE_EXPORT = 32801,
        ID_FILE_SYNC = 33011,     // a CalDAV synchronization pass now, CSyncCommand
        ID_SYNC_SETTINGS = 33012, // the synchronization's account and options
        ID_CUSTOM_PERIOD = 33013, // the periodicity label's dialog from the keyboard
        ID_CALENDAR_KEYS = 33014, // the keyboard to the calendar's days and back
    };

    CMainFrame(CZeltoDoc& doc, const CZeltoServices& services, QWidget* pParent = nullptr);
    ~CMainFrame() override;

    // The view's first update (nPreparedToday: see CZeltoView::OnInitialUpdate), then the frame shrunk
    // to the form.
    void InitialUpdateFrame(std::optional<int> nPreparedToday = std::nullopt);
    // First showing: the saved placement ("Position"), else the window system's choice.
    void ActivateFrame();

    CZeltoView* GetView() const { return m_pView; }
    QAction* Action(int nCommandId) const;
    QToolBar* ToolBar() const { return m_pToolBar; }
    // Status panes 1 (time), 2 (sound), 3 (mode).
    QLabel* TimePane() const { return m_pTimePane; }
    QLabel* SoundPane() const { return m_pSoundPane; }
    QLabel* ModePane() const { return m_pModePane; }

    void SetModeText(const QString& str);
    void ClearModeText();
    void SetTimeText(const QString& str);
    void SetSoundText(const QString& str);

    // Command handlers of the frame and the application.
    void OnHelpTutorial();
    void OnAppAbout();
    void OnFileOpen();
    // Loads strPath as the document (after asking about unsaved changes); false when it did not load,
    // or when the changes were to be saved and the save did not happen.
    bool OpenDocumentFile(const std::string& strPath);
    void OnFileReload(); // the document's own file again
    void OnFilePrint();
    // Enabling and check marks from the view's state.
    void UpdateCommandUi();
    // The window is on its way out (its last save, if any, is running).
    bool IsClosing() const { return m_bClosing; }

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    QAction* AddCommand(int nId, const QString& strText, const QString& strPrompt,
                        const QKeySequence& keys = QKeySequence());
    void BuildMenus();
    void ConnectViewCommands(); // the commands the form handles
    void BuildToolBar();
    void BuildStatusBar();
    // "   Save changes?" when there are any; false only when the answer was Yes and the save did not
    // happen (refused over another program's change, or failed): the changes are still unsaved.
    bool AskToSave();

    CZeltoDoc& m_doc;
    CZeltoServices m_svc;
    CZeltoView* m_pView = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pReadyPane = nullptr;
    QLabel* m_pTimePane = nullptr;
    QLabel* m_pSoundPane = nullptr;
    QLabel* m_pModePane = nullptr;
    std::map<int, QAction*> m_mapActions;
    bool m_bClosed = false;
    bool m_bClosing = false;
};
