/*
 * Runs calendar synchronization passes for the main frame: a manual one from the Synchronize menu
 * action, and an automatic one after a save when the settings ask for it. Both go through
 * StartPass, which shows a window-modal progress dialog, disables the action and starts the
 * process. OnPassFinished tears this down, reloads the file if the disk copy changed, and reports
 * the result. m_bPending, m_pProgress, m_bSavingFirst and m_bAfterSave carry state between these
 * steps. IsRunning guards each entry point, so only one pass is in flight at a time.
 */
#include "CSyncCommand.h"

#include "CMainFrame.h"
#include "CProfile.h"
#include "CSyncProcess.h"
#include "CSyncSettingsDlg.h"
#include "CZeltoView.h"
#include "IMessageSink.h"
#include "ProgramFolder.h"
#include "SettingsKeys.h"

#include <QAction>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int kStatusMs = 30000; // how long the result of a pass after a save stays in the status bar

} // namespace

CSyncCommand::CSyncCommand(CMainFrame& frame)
    : QObject(&frame), m_frame(frame),
      m_pProcess(new CSyncProcess(frame.GetView()->Services().strExeFolder,
                                  frame.GetView()->Services().strProgramFolder, this)) {
    setObjectName("syncCommand");
    connect(frame.Action(CMainFrame::ID_FILE_SYNC), &QAction::triggered, this,
            &CSyncCommand::OnSynchronizeNow);
    connect(frame.Action(CMainFrame::ID_SYNC_SETTINGS), &QAction::triggered, this,
            &CSyncCommand::OnSyncSettings);
    connect(frame.GetView(), &CZeltoView::saved, this, &CSyncCommand::OnSaved);
    connect(m_pProcess, &CSyncProcess::finished, this, &CSyncCommand::OnPassFinished);
}

CSyncCommand::~CSyncCommand() = default;

bool CSyncCommand::IsSetUp() const {
    // An empty collection setting counts as not set up.
    return !m_frame.GetView()->Services().profile.GetProfileString(ZeltoKeys::kSyncCollection).empty();
}

bool CSyncCommand::HoldsTheEventsFile() const {
    CZeltoView& view = *m_frame.GetView();
    const std::string& strOpen = view.GetDocument().GetPathName();
    const std::string strEvents = ResolveInFolder(view.Services().strProgramFolder, ZeltoFiles::kEventsFile);
    std::error_code ec;
    // equivalent matches the same file under different spellings of its path. When it fails, for
    // example because a file is missing, the plain strings are compared instead.
    const bool bSame = fs::equivalent(strOpen, strEvents, ec);
    return ec ? strOpen == strEvents : bSame;
}

bool CSyncCommand::IsRunning() const {
    // m_bPending covers the gap before a deferred pass starts, and m_pProgress covers the time
    // until OnPassFinished clears it.
    return m_bPending || m_pProcess->IsRunning() || m_pProgress;
}

void CSyncCommand::OnSyncSettings() {
    // A visible settings dialog is brought forward rather than opening a second one.
    if (m_pDialog && m_pDialog->isVisible()) {
        m_pDialog->raise();
        return;
    }
    const CZeltoServices& svc = m_frame.GetView()->Services();
    m_pDialog = new CSyncSettingsDlg(svc.profile, svc.strExeFolder, svc.strProgramFolder, &m_frame);
    // The dialog deletes itself when closed, and open() returns at once without blocking.
    m_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_pDialog->open();
}

void CSyncCommand::OnSynchronizeNow() {
    if (IsRunning())
        return;
    CZeltoView& view = *m_frame.GetView();
    IMessageSink& sink = view.Services().sink;
    if (!IsSetUp()) {
        if (sink.MessageBox("Synchronization with a calendar server is not set up.\nSet it up now?",
                            EMsgIcon::Question, EMsgButtons::YesNo) == IDYES)
            OnSyncSettings();
        return;
    }
    if (!HoldsTheEventsFile()) {
        sink.MessageBox(
            "Synchronization keeps the program folder's Events.zlt;\nthe file open here is another "
            "one.",
            EMsgIcon::Information);
        return;
    }
    // The pass may bring changes that the form then shows afresh: work in progress there would go.
    if (view.Mode() == EFormMode::Edit || view.Mode() == EFormMode::Search) {
        sink.MessageBox("Please finish editing or exit the Search Mode\nbefore synchronizing!",
                        EMsgIcon::Information);
        return;
    }
    // Unsaved changes must be saved first; declining or a failed save ends the command without a
    // pass.
    if (view.Engine().IsModified()) {
        if (sink.MessageBox("Your changes are saved before synchronizing.\nSave them now?",
                            EMsgIcon::Question, EMsgButtons::YesNo) != IDYES)
            return;
        m_bSavingFirst = true; // this save is the pass's own: no second pass after it
        const bool bSaved = view.Save();
        m_bSavingFirst = false;
        if (!bSaved)
            return;
    }
    StartPass(false);
}

void CSyncCommand::OnSaved() {
    const CZeltoServices& svc = m_frame.GetView()->Services();
    // Each condition here drops the automatic pass: a save made by the manual command, a pass
    // already under way, no setup, the after-save setting off, or another file open.
    if (m_bSavingFirst || IsRunning() || !IsSetUp() ||
        !svc.profile.GetProfileInt(ZeltoKeys::kSyncAfterSave) || !HoldsTheEventsFile())
        return;
    // A save on the way out: the pass finishes on its own after the window has gone.
    if (m_frame.IsClosing()) {
        m_pProcess->StartDetached({});
        return;
    }
    // After the save's caller has finished with the form.
    m_bPending = true;
    // A zero-delay timer runs once the current event handling has returned. The mode is read then,
    // because the form may have changed since the save.
    QTimer::singleShot(0, this, [this] {
        m_bPending = false;
        const EFormMode mode = m_frame.GetView()->Mode();
        // The frame may have started closing, or another pass may have begun, while this waited.
        if (IsRunning() || m_frame.IsClosing())
            return;
        if (mode == EFormMode::Edit || mode == EFormMode::Search) {
            m_frame.statusBar()->showMessage(
                "Saved, not synchronized while editing or searching: File > Synchronize now", kStatusMs);
            return;
        }
        StartPass(true);
    });
}

void CSyncCommand::StartPass(bool bAfterSave) {
    m_bAfterSave = bAfterSave;
    const QString strHost =
        QUrl(QString::fromStdString(
                 m_frame.GetView()->Services().profile.GetProfileString(ZeltoKeys::kSyncCollection)))
            .host();
    // A 0..0 range makes the progress dialog a busy indicator with no percentage.
    m_pProgress = new QProgressDialog("Synchronizing with " + strHost + "...", "Stop", 0, 0, &m_frame);
    m_pProgress->setObjectName("syncProgress");
    m_pProgress->setWindowTitle("Synchronize");
    m_pProgress->setWindowModality(Qt::WindowModal);
    m_pProgress->setMinimumDuration(0);
    // With auto-close and auto-reset off, the dialog stays up until OnPassFinished removes it,
    // even after Stop is pressed.
    m_pProgress->setAutoClose(false);
    m_pProgress->setAutoReset(false);
    connect(m_pProgress, &QProgressDialog::canceled, m_pProcess, &CSyncProcess::Stop);
    // The dialog is widened to fit the label, which contains the server's host name.
    m_pProgress->setMinimumWidth(m_pProgress->fontMetrics().horizontalAdvance(m_pProgress->labelText()) + 80);
    m_pProgress->show();
    m_frame.Action(CMainFrame::ID_FILE_SYNC)->setEnabled(false);
    m_pProcess->Start({});
}

void CSyncCommand::OnPassFinished(const SSyncRun& run) {
    // wasCanceled is read before the dialog is scheduled for deletion; clearing the pointer lets
    // IsRunning become false.
    const bool bStopped = m_pProgress && m_pProgress->wasCanceled();
    if (m_pProgress) {
        m_pProgress->deleteLater();
        m_pProgress = nullptr;
    }
    m_frame.Action(CMainFrame::ID_FILE_SYNC)->setEnabled(true);
    CZeltoView& view = *m_frame.GetView();
    // A pass that went partly may still have written the file: whatever is there now is what to show.
    if (view.GetDocument().IsChangedOnDisk())
        m_frame.OnFileReload();

    // Exit codes 0 and 3 both count as a pass that went through.
    const bool bWent = run.nExit == 0 || run.nExit == 3;
    const QString strSummary = run.strOut.trimmed();
    const QString strAfterStop =
        "\n\nWhat was done before the stop stays done; the next synchronization goes on.";
    if (bWent)
        m_strLastResult = "Synchronized.\n\n" + strSummary;
    else if (bStopped)
        m_strLastResult = "Synchronization stopped." + strAfterStop;
    else
        m_strLastResult = "Synchronization stopped:\n" + run.ErrorSentence() + strAfterStop;

    if (m_bAfterSave) {
        // The summary lines are joined into one status-bar line, for example "a\nb" becomes
        // "Synchronized: a; b".
        const QString strLine = bWent ? "Synchronized: " + QStringList(strSummary.split('\n')).join("; ")
                                      : "Not synchronized: " + run.ErrorSentence();
        // After an automatic pass, m_strLastResult holds this short line instead of the longer
        // text.
        m_strLastResult = strLine;
        m_frame.statusBar()->showMessage(strLine, kStatusMs);
    } else {
        view.Services().sink.MessageBox(m_strLastResult.toStdString(),
                                        bWent ? EMsgIcon::Information : EMsgIcon::Exclamation);
    }
    // The signal is emitted after every pass, whether it was stopped, failed or went through.
    emit passFinished();
}
