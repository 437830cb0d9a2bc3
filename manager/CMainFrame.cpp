#include "CMainFrame.h"

#include "CAboutDlg.h"
#include "CAnimationFrames.h"
#include "CFontWarmUp.h"
#include "CFormDialogs.h"
#include "CFormSettings.h"
#include "CICalCommand.h"
#include "CModuleLoader.h"
#include "CProfile.h"
#include "CSyncCommand.h"
#include "CToolbarImages.h"
#include "CTutorialDlg.h"
#include "CWindowPlacement.h"
#include "CZeltoView.h"
#include "IShell.h"
#include "PrintModule.h"
#include "ProgramFolder.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

#include <utility>

CMainFrame::CMainFrame(CZeltoDoc& doc, const CZeltoServices& services, QWidget* pParent)
    : QMainWindow(pParent), m_doc(doc), m_svc(services) {
    setObjectName("mainFrame");
    // The title is the application's alone, never the document's name.
    setWindowTitle("Vessamo");
    setWindowIcon(CAnimationFrames::ProgramIcon());
    // The commands, menus and toolbar measure no text: they are made while the start may still be reading
    // the font configuration beside them. The form and the status bar wait for it.
    BuildMenus();
    BuildToolBar();
    CFontWarmUp::Wait();
    m_pView = new CZeltoView(m_doc, m_svc, this);
    setCentralWidget(m_pView);
    ConnectViewCommands();
    new CICalCommand(*this); // File > Import..., Export...
    new CSyncCommand(*this); // File > Synchronize now, Settings > Synchronization...
    BuildStatusBar();

    connect(m_pView, &CZeltoView::modeTextChanged, this, &CMainFrame::SetModeText);
    connect(m_pView, &CZeltoView::timeTextChanged, this, &CMainFrame::SetTimeText);
    connect(m_pView, &CZeltoView::soundTextChanged, this, &CMainFrame::SetSoundText);
    connect(m_pView, &CZeltoView::commandUiChanged, this, &CMainFrame::UpdateCommandUi);
}

CMainFrame::~CMainFrame() = default;

QAction* CMainFrame::AddCommand(int nId, const QString& strText, const QString& strPrompt,
                                const QKeySequence& keys) {
    auto* pAction = new QAction(strText, this);
    pAction->setObjectName(QString("command%1").arg(nId));
    pAction->setProperty("controlId", nId);
    // The prompt's first line goes to the status bar, the text after the line break is the tooltip.
    const int nBreak = strPrompt.indexOf('\n');
    pAction->setStatusTip(nBreak < 0 ? strPrompt : strPrompt.left(nBreak));
    if (nBreak >= 0)
        pAction->setToolTip(strPrompt.mid(nBreak + 1));
    if (!keys.isEmpty())
        pAction->setShortcut(keys);
    m_mapActions[nId] = pAction;
    return pAction;
}

QAction* CMainFrame::Action(int nCommandId) const {
    const auto it = m_mapActions.find(nCommandId);
    return it == m_mapActions.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus() {
    QMenu* pFile = menuBar()->addMenu("&File");
    pFile->addAction(AddCommand(ID_FILE_NEW, "&New\tCtrl+N", "Enter a new Event\nNew"));
    pFile->addAction(AddCommand(ID_FILE_SAVE, "&Save\tCtrl+S", "Save Events\nSave"));
    pFile->addAction(AddCommand(ID_FILE_RELOAD, "&Reload", "Read the events file again\nReload"));
    pFile->addSeparator();
    pFile->addAction(AddCommand(ID_FILE_IMPORT, "&Import...", "Add the events of an iCalendar file\nImport"));
    pFile->addAction(
        AddCommand(ID_FILE_EXPORT, "&Export...", "Write every event to an iCalendar file\nExport"));
    pFile->addSeparator();
    pFile->addAction(AddCommand(ID_FILE_SYNC, "S&ynchronize now",
                                "Exchange changes with the calendar server\nSynchronize"));
    pFile->addSeparator();
    pFile->addAction(AddCommand(ID_APP_EXIT, "E&xit", "Quit the application\nExit"));

    QMenu* pEdit = menuBar()->addMenu("&Edit");
    pEdit->addAction(
        AddCommand(ID_EDIT_ACTIVE, "Edit Active Event", "Change something in the current Event\nEdit"));
    pEdit->addAction(AddCommand(ID_DELETE_ACTIVE, "Delete Active Event", "Delete current Event\nDelete"));
    pEdit->addSeparator();
    pEdit->addAction(AddCommand(ID_EDIT_FIND, "Find an Event...", "Find an event by keyword from its note"));
    pEdit->addAction(AddCommand(ID_CUSTOM_PERIOD, "Custom &Periodicity...",
                                "Choose the custom periodicity of an OTHER event\nCustom Periodicity",
                                QKeySequence("Ctrl+Shift+P")));

    QMenu* pView = menuBar()->addMenu("&View");
    pView->addAction(AddCommand(ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar"));
    pView->addAction(
        AddCommand(ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nToggle StatusBar"));
    pView->addSeparator();
    pView->addAction(AddCommand(ID_CALENDAR, "Calendar", "Show/Hide Calendar\nCalendar ON/OFF"));
    pView->addAction(AddCommand(ID_CALENDAR_KEYS, "Calendar &Days",
                                "Move the keyboard to the calendar's days and back\nCalendar Days",
                                QKeySequence("F6")));
    pView->addSeparator();
    pView->addAction(AddCommand(ID_ZELTO_ME, "Zelto Me", "Execute StartUp module\nZelto Me"));
    pView->addSeparator();
    pView->addAction(
        AddCommand(ID_STATISTICS, "Statistics...", "Display number of events for today and total"));

    QMenu* pSettings = menuBar()->addMenu("Settings");
    pSettings->addAction(
        AddCommand(ID_SETTINGS, "This  Module...", "Customize the operation of this application\nSettings"));
    pSettings->addAction(AddCommand(ID_STARTUP_SETTINGS, "StartUp Module...",
                                    "Customize the StartUp application\nStartUp Settings"));
    pSettings->addAction(AddCommand(ID_SYNC_SETTINGS, "Synchronization...",
                                    "Keep the events the same as a calendar server's\nSynchronization"));
    pSettings->addSeparator();
    pSettings->addAction(
        AddCommand(ID_SMART_CALENDAR, "Smart  Calendar", "Automatic display of events from the calendar"));
    pSettings->addSeparator();
    pSettings->addAction(
        AddCommand(ID_MONTH_DAY_FORM, "Month/Day  form", "Format the appearence of the date"));

    QMenu* pHelp = menuBar()->addMenu("&Help");
    pHelp->addAction(AddCommand(ID_HELP_TUTORIAL, "Brief Tutorial", "Start the help file"));
    pHelp->addSeparator();
    pHelp->addAction(AddCommand(ID_APP_ABOUT, "&About Zelto...", ""));

    // Keys of the accelerator table. The menu texts show them; the actions carry them.
    Action(ID_FILE_NEW)->setShortcut(QKeySequence("Ctrl+N"));
    Action(ID_FILE_SAVE)->setShortcut(QKeySequence("Ctrl+S"));
    for (QAction* p : {Action(ID_FILE_NEW), Action(ID_FILE_SAVE)})
        p->setText(p->text().section('\t', 0, 0)); // Qt writes the key beside the text itself
    QAction* pOpen = AddCommand(ID_FILE_OPEN, "Open", "", QKeySequence("Ctrl+O"));
    QAction* pPrint = AddCommand(ID_FILE_PRINT, "Print", "", QKeySequence("Ctrl+P"));
    addAction(pOpen);
    addAction(pPrint);
    // Undo, cut, copy and paste have no command of their own: inside a text field the field's own
    // editing keys act (the field claims them first), elsewhere the keys do nothing.
    const struct {
        int nId;
        const char* pszKeys[2];
    } arrInert[] = {{ID_EDIT_UNDO, {"Ctrl+Z", "Alt+Backspace"}},
                    {ID_EDIT_CUT, {"Ctrl+X", "Shift+Del"}},
                    {ID_EDIT_COPY, {"Ctrl+C", "Ctrl+Ins"}},
                    {ID_EDIT_PASTE, {"Ctrl+V", "Shift+Ins"}}};
    for (const auto& inert : arrInert) {
        QAction* p = AddCommand(inert.nId, "", "");
        p->setShortcuts({QKeySequence(inert.pszKeys[0]), QKeySequence(inert.pszKeys[1])});
        addAction(p);
    }

    Action(ID_VIEW_TOOLBAR)->setCheckable(true);
    Action(ID_VIEW_STATUS_BAR)->setCheckable(true);
    Action(ID_CALENDAR)->setCheckable(true);
    Action(ID_SMART_CALENDAR)->setCheckable(true);
    Action(ID_MONTH_DAY_FORM)->setCheckable(true);

    connect(Action(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);
    connect(Action(ID_VIEW_TOOLBAR), &QAction::triggered, this,
            [this](bool b) { m_pToolBar->setVisible(b); });
    connect(Action(ID_VIEW_STATUS_BAR), &QAction::triggered, this,
            [this](bool b) { statusBar()->setVisible(b); });
    connect(Action(ID_HELP_TUTORIAL), &QAction::triggered, this, &CMainFrame::OnHelpTutorial);
    connect(Action(ID_APP_ABOUT), &QAction::triggered, this, &CMainFrame::OnAppAbout);
    connect(pOpen, &QAction::triggered, this, &CMainFrame::OnFileOpen);
    connect(Action(ID_FILE_RELOAD), &QAction::triggered, this, &CMainFrame::OnFileReload);
    connect(pPrint, &QAction::triggered, this, &CMainFrame::OnFilePrint);

    // The dialogs behind these commands are connected by their own code; until then they are off.
    for (int nId :
         {ID_EDIT_FIND, ID_CALENDAR, ID_SETTINGS, ID_STARTUP_SETTINGS, ID_CUSTOM_PERIOD, ID_CALENDAR_KEYS})
        Action(nId)->setEnabled(false);
}

void CMainFrame::ConnectViewCommands() {
    CZeltoView* v = m_pView;
    connect(Action(ID_FILE_NEW), &QAction::triggered, v, &CZeltoView::OnNewEvent);
    connect(Action(ID_FILE_SAVE), &QAction::triggered, v, &CZeltoView::OnFileSave);
    connect(Action(ID_EDIT_ACTIVE), &QAction::triggered, v, &CZeltoView::OnEditActive);
    connect(Action(ID_DELETE_ACTIVE), &QAction::triggered, v, &CZeltoView::OnDeleteActive);
    connect(Action(ID_ZELTO_ME), &QAction::triggered, v, &CZeltoView::OnZeltoMe);
    connect(Action(ID_STATISTICS), &QAction::triggered, v, &CZeltoView::OnStatistics);
    connect(Action(ID_SMART_CALENDAR), &QAction::triggered, v, &CZeltoView::OnSmartCalendar);
    connect(Action(ID_MONTH_DAY_FORM), &QAction::triggered, v, &CZeltoView::OnMonthDayForm);
}

void CMainFrame::BuildToolBar() {
    m_pToolBar = new QToolBar("Toolbar", this);
    m_pToolBar->setObjectName("toolBar");
    m_pToolBar->setProperty("controlId", 128);
    m_pToolBar->setIconSize(QSize(CToolbarImages::nWidth, CToolbarImages::nHeight));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    const int arrButtons[] = {
        ID_FILE_NEW, ID_FILE_SAVE, 0, ID_DELETE_ACTIVE, ID_EDIT_ACTIVE, 0, ID_SETTINGS, ID_STARTUP_SETTINGS,
        0,           ID_ZELTO_ME,  0, ID_CALENDAR};
    for (int nId : arrButtons) {
        if (nId == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* p = Action(nId);
        p->setIcon(CToolbarImages::Image(nId));
        m_pToolBar->addAction(p);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    Action(ID_VIEW_TOOLBAR)->setChecked(true);
    // The check mark follows the toolbar however it was shown or hidden (Qt's own context menu on the
    // toolbar and status bar hides it too). Only a visibility the window itself decided counts: a toolbar
    // of a window not shown yet, or minimized, is "hidden" without anyone asking.
    connect(m_pToolBar, &QToolBar::visibilityChanged, this,
            [this](bool) { Action(ID_VIEW_TOOLBAR)->setChecked(!m_pToolBar->isHidden()); });
    // A menu shows a check mark for a checkable command only without its icon; the toolbar keeps it.
    Action(ID_CALENDAR)->setIconVisibleInMenu(false);
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* pBar = statusBar();
    pBar->setObjectName("statusBar");
    // Pane 0: the prompts; "Ready" while idle (a prompt hides it while shown).
    m_pReadyPane = new QLabel("Ready", pBar);
    m_pReadyPane->setObjectName("readyPane");
    pBar->addWidget(m_pReadyPane, 1);
    const QFontMetrics fm(pBar->font());
    auto makePane = [&](const char* pszName, int nId, const char* pszTemplate, const char* pszText) {
        auto* p = new QLabel(pszText, pBar);
        p->setObjectName(pszName);
        p->setProperty("controlId", nId);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        // At least as wide as the template text; a longer text ("12345 - TODAY") widens the pane.
        p->setMinimumWidth(fm.horizontalAdvance(pszTemplate) + 2 * p->frameWidth() + 6);
        pBar->addPermanentWidget(p);
        return p;
    };
    m_pTimePane = makePane("timePane", 102, " 12:58 AM  ", " ");
    m_pSoundPane = makePane("soundPane", 104, " SOUND ", " ");
    m_pModePane = makePane("modePane", 0, "SEARCH - 100", "");
    Action(ID_VIEW_STATUS_BAR)->setChecked(true);
}

void CMainFrame::SetModeText(const QString& str) {
    m_pModePane->setText(str);
    // The text is painted at once (a search shows its progress there): widen the pane first if needed.
    if (m_pModePane->sizeHint().width() > m_pModePane->width())
        if (QLayout* pLayout = statusBar()->layout())
            pLayout->activate();
    m_pModePane->repaint();
}

void CMainFrame::ClearModeText() {
    m_pModePane->clear();
}

void CMainFrame::SetTimeText(const QString& str) {
    m_pTimePane->setText(str);
}

void CMainFrame::SetSoundText(const QString& str) {
    m_pSoundPane->setText(str);
}

void CMainFrame::UpdateCommandUi() {
    Action(ID_EDIT_ACTIVE)->setEnabled(m_pView->CanEditActive());
    Action(ID_DELETE_ACTIVE)->setEnabled(m_pView->CanDeleteActive());
    Action(ID_CALENDAR)->setChecked(m_pView->IsCalendarShown() != 0);
    Action(ID_SMART_CALENDAR)->setChecked(m_pView->SmartCalendar() != 0);
    Action(ID_MONTH_DAY_FORM)->setChecked(m_pView->MonthDayForm() != 0);
}

void CMainFrame::InitialUpdateFrame(std::optional<int> nPreparedToday) {
    m_pView->OnInitialUpdate(nPreparedToday);
    CFormSettings::Attach(*this); // sounds, pictures, settings dialogs and the context menu
    CFormDialogs::Attach(*this);  // search, calendar, custom periodicity and the time dialog
    UpdateCommandUi();
    adjustSize();
}

void CMainFrame::ActivateFrame() {
    if (!CWindowPlacement::Restore(*this, m_svc.profile, ZeltoKeys::kSectionPosition))
        show();
}

bool CMainFrame::AskToSave() {
    if (!m_pView->Engine().IsModified())
        return true;
    if (m_svc.sink.MessageBox("   Save changes?", EMsgIcon::Question, EMsgButtons::YesNo) != IDYES)
        return true;
    return m_pView->SaveSilently();
}

void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    if (!m_bClosed) {
        // Changes the user wanted saved and that were not (the file changed elsewhere and the overwrite
        // was refused, or the write failed) keep the window open: closing would lose them.
        m_bClosing = true;
        if (!AskToSave()) {
            m_bClosing = false;
            pEvent->ignore();
            return;
        }
        m_bClosed = true;
        m_doc.DeleteContents();
        CWindowPlacement::Save(*this, m_svc.profile, ZeltoKeys::kSectionPosition);
    }
    pEvent->accept();
}

void CMainFrame::OnHelpTutorial() {
    const std::string strPage = ResolveInFolder(m_pView->HelpFolder(), "welcome.htm");
    if (m_svc.profile.GetProfileInt(ZeltoKeys::kHelp) == 0) {
        CTutorialDlg dlg(strPage, this);
        if (dlg.exec() != QDialog::Accepted)
            return;
        m_svc.profile.WriteProfileInt(ZeltoKeys::kHelp, dlg.m_bDontShow);
    }
    const std::string& strFolder = m_pView->HelpFolder();
    switch (m_svc.shell.Execute(strPage, strFolder)) {
    case SE_ERR_FNF:
        m_svc.sink.MessageBox("File 'Welcome.htm' could not be found!");
        break;
    case SE_ERR_PNF:
        m_svc.sink.MessageBox("Path '" + strFolder + "' is invalid!?");
        break;
    case SE_ERR_OOM:
        m_svc.sink.MessageBox("Sorry, system is out of memory!");
        break;
    case SE_ERR_SHARE:
        m_svc.sink.MessageBox("Sharing violation!\n'Welcome.htm' is probably already in use.");
        break;
    case SE_ERR_ASSOCINCOMPLETE:
        m_svc.sink.MessageBox(
            "Problem with '.htm' file association!\nTry viewing 'Welcome.htm' file on your own.");
        break;
    case SE_ERR_NOASSOC:
        m_svc.sink.MessageBox("There is no file association to '.htm' extension!?");
        break;
    default:
        break;
    }
}

void CMainFrame::OnAppAbout() {
    CAboutDlg dlg(this);
    dlg.exec();
}

void CMainFrame::OnFileOpen() {
    const QString strPath = QFileDialog::getOpenFileName(
        this, "Open", QString::fromStdString(m_svc.strProgramFolder), "Zelto Files (*.zlt);;All Files (*)");
    if (!strPath.isEmpty())
        OpenDocumentFile(strPath.toStdString());
}

bool CMainFrame::OpenDocumentFile(const std::string& strPath) {
    // Changes not yet saved would be dropped without a word: ask first, as when closing.
    if (!AskToSave())
        return false;
    // Read into a scratch document so that a file that does not load leaves the current events alone.
    CEventDocument scratch;
    if (!scratch.OnOpenDocument(strPath, m_svc.sink))
        return false;
    m_doc.DeleteContents();
    std::swap(m_doc.m_arrOneTime, scratch.m_arrOneTime);
    std::swap(m_doc.m_arrPeriodic, scratch.m_arrPeriodic);
    m_doc.SetPathName(strPath);
    m_doc.SetFileStamp(scratch.GetFileStamp()); // the file now read is the one the next save may replace
    m_pView->OnDocumentReplaced();
    UpdateCommandUi();
    return true;
}

void CMainFrame::OnFileReload() {
    OpenDocumentFile(m_doc.GetPathName());
}

void CMainFrame::OnFilePrint() {
    // Qt Print Support is loaded by the first print, not with the program.
    const auto fnPrint = reinterpret_cast<PrintModule::FnPrint>(CModuleLoader::Resolve(
        CModuleLoader::Candidates(m_svc.strExeFolder, PrintModule::kFileName), PrintModule::kEntryPoint));
    if (!fnPrint) {
        m_svc.sink.MessageBox("Printing is not available: the print module is not installed.",
                              EMsgIcon::Exclamation);
        return;
    }
    fnPrint(m_pView, this); // the form as it stands, scaled to fit the page
}
