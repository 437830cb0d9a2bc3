/*
 * Attaches one object per view that serves the form's sound association, pictures, the two
 * settings dialogs and the right-click menu. Attach first asks Of for an existing direct child of
 * the view, so repeated calls return the same object, which the view owns as its QObject parent.
 * The constructor builds the pictures helper, filters the view's events and, when a frame is
 * given, enables and connects the frame's settings commands. Every dialog runs through
 * m_fnRunDialog, and its choices reach the profile or the view only when it is accepted.
 * eventFilter pops up the menu built by ContextMenuCommands, which gathers callbacks from this
 * object, the view, the frame's Find action and the view's CFormDialogs.
 */
#include "CFormSettings.h"

#include "CDialogUnits.h"
#include "CFormDialogs.h"
#include "CFormPictures.h"
#include "CMainFrame.h"
#include "CProfile.h"
#include "CSettingsDlg.h"
#include "CSoundsDlg.h"
#include "CStartUpSettingsDlg.h"
#include "CTimeTag.h"
#include "CZeltoView.h"
#include "ISoundService.h"
#include "ProgramFolder.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>

namespace {

// Shown by OnTestSound when PlayAsync fails for the resolved path.
const char* const kNoLongerAvailable = "Sound file no longer available\n  in the 'Sounds' subfolder !";

} // namespace

CFormSettings* CFormSettings::Attach(CZeltoView& view, CMainFrame* pFrame) {
    // Returning the existing object keeps a second call from building another pictures helper and
    // installing a second event filter.
    if (CFormSettings* pOld = Of(view))
        return pOld;
    return new CFormSettings(view, pFrame);
}

CFormSettings* CFormSettings::Attach(CMainFrame& frame) {
    // GetView is dereferenced, so the frame must already have its view.
    return Attach(*frame.GetView(), &frame);
}

CFormSettings* CFormSettings::Of(const CZeltoView& view) {
    // Only direct children are searched, which matches the parent the constructor gives itself.
    return view.findChild<CFormSettings*>(QString(), Qt::FindDirectChildrenOnly);
}

CFormSettings::CFormSettings(CZeltoView& view, CMainFrame* pFrame)
    : QObject(&view), m_view(view), m_pFrame(pFrame) {
    // Runs modally by default; it can be replaced after Attach, since the constructor runs no
    // dialog.
    m_fnRunDialog = [](QDialog& dlg) { return dlg.exec(); };
    const CZeltoServices& svc = m_view.Services();
    m_pPictures = std::make_unique<CFormPictures>(
        m_view.PictureArea(), SPicturePlaces::Column(CDialogUnits()), m_view.PictureMembers(), svc.profile,
        m_view.SoundsFolder(), svc.sink);
    // The pictures are built and set up here, so the view's initial update must already have run.
    m_pPictures->OnInitialUpdate();
    // Lets eventFilter see ContextMenu events addressed to the view itself.
    m_view.installEventFilter(this);

    if (pFrame != nullptr) {
        for (auto [nId, fn] :
             {std::pair{int(CMainFrame::ID_SETTINGS), &CFormSettings::OnSettings},
              std::pair{int(CMainFrame::ID_STARTUP_SETTINGS), &CFormSettings::OnStartUpSettings}}) {
            // A null action is skipped; BuildMenus leaves these two disabled until this enables
            // them.
            if (QAction* pAction = pFrame->Action(nId)) {
                pAction->setEnabled(true);
                connect(pAction, &QAction::triggered, this, fn);
            }
        }
    }
}

// ---- Sounds -------------------------------------------------------------------------------------

void CFormSettings::OnAssociateSound() {
    const CZeltoServices& svc = m_view.Services();
    if (m_view.Mode() == EFormMode::Search) {
        svc.sink.MessageBox("Please exit the Search Mode\nbefore continuing!", EMsgIcon::Information);
        return;
    }
    CSoundsDlg dlg(m_view.SoundsFolder(), svc.sound, svc.sink, &m_view);
    // With no tag the dialog preselects "None"; on accept "None" maps back to an empty tag, which
    // clears the association.
    dlg.m_strSound = m_view.WaveTag().empty() ? std::string("None") : ReadWaveTag(m_view.WaveTag());
    if (m_fnRunDialog(dlg) != QDialog::Accepted)
        return;
    // Browsing or editing: the stored event takes the tag at once; a new event gets it with "REMEMBER  IT".
    m_view.ApplyWaveTag(dlg.m_strSound == "None" ? std::string() : MakeWaveTag(dlg.m_strSound));
    // The frame connects this signal to UpdateCommandUi.
    emit m_view.commandUiChanged();
}

void CFormSettings::OnTestSound() {
    const CZeltoServices& svc = m_view.Services();
    // An empty tag means no association, so nothing is played.
    if (m_view.WaveTag().empty()) {
        svc.sink.MessageBox(" There is no sound association!", EMsgIcon::Exclamation);
        return;
    }
    // A tag written elsewhere may spell the file's name in another case.
    const std::string strPath = ResolveInFolder(m_view.SoundsFolder(), ReadWaveTag(m_view.WaveTag()));
    if (!svc.sound.PlayAsync(strPath, true))
        svc.sink.MessageBox(kNoLongerAvailable, EMsgIcon::Exclamation);
}

// ---- Pictures and settings ----------------------------------------------------------------------

void CFormSettings::OnCustomizePictures() {
    m_pPictures->OnCustomizePictures(&m_view);
}

void CFormSettings::OnSettings() {
    const CZeltoServices& svc = m_view.Services();
    CSettingsDlg dlg(svc.sink, &m_view);
    // The dialog opens on the stored values.
    dlg.ReadSettings(svc.profile);
    if (m_fnRunDialog(dlg) != QDialog::Accepted)
        return;
    // The profile is written first, then the view takes the same values; the int flags become
    // bools through the != 0 tests.
    dlg.WriteSettings(svc.profile);
    // The view follows at once; "Calendar open" acts at the next start only.
    m_view.TakeSettings(
        {dlg.m_bSaveOnAdd != 0, dlg.m_bSaveOnDelete != 0, dlg.m_bSaveOnEdit != 0, dlg.m_bOrdering != 0},
        dlg.m_bSaveSound, dlg.m_nDefaultAdvance, dlg.m_bAutoDelete, dlg.m_nAutoDeleteDays);
    // The pictures setting goes to the pictures helper, not to the view.
    m_pPictures->OnPicturesSetting(dlg.m_bPictures);
}

void CFormSettings::OnStartUpSettings() {
    const CZeltoServices& svc = m_view.Services();
    CStartUpSettingsDlg dlg(svc.sink, &m_view);
    dlg.ReadSettings(svc.profile);
    if (m_fnRunDialog(dlg) != QDialog::Accepted)
        return;
    // Nothing goes to the view: these settings live in the profile only.
    dlg.WriteSettings(svc.profile);
}

// ---- The context menu ---------------------------------------------------------------------------

SContextMenuCommands CFormSettings::ContextMenuCommands() const {
    SContextMenuCommands c;
    // The callbacks hold raw pointers to this object and the view, so the returned commands must
    // not outlive the view; const_cast lets this const method hand out callbacks that change
    // state.
    CZeltoView* pView = &m_view;
    auto* pThis = const_cast<CFormSettings*>(this);
    // A command set in m_insertTime wins; otherwise the view's CFormDialogs supplies it, and with
    // neither the item keeps no command.
    c.insertTime = m_insertTime;
    if (!c.insertTime.onCommand)
        if (CFormDialogs* pDialogs = CFormDialogs::Of(m_view))
            c.insertTime.onCommand = [pDialogs] { pDialogs->OnInsertTimeAlarm(); };
    // "Find an Event..." is the frame's command, enabled as the frame keeps it.
    if (QAction* pFind = m_pFrame ? m_pFrame->Action(CMainFrame::ID_EDIT_FIND) : nullptr) {
        c.find.onCommand = [pFind] { pFind->trigger(); };
        // Reads the action each time it is asked, so the item tracks the frame's current state.
        c.find.isEnabled = [pFind] { return pFind->isEnabled(); };
    }
    c.associateSound.onCommand = [pThis] { pThis->OnAssociateSound(); };
    c.testSound.onCommand = [pThis] { pThis->OnTestSound(); };
    c.customizePictures.onCommand = [pThis] { pThis->OnCustomizePictures(); };
    c.statistics.onCommand = [pView] { pView->OnStatistics(); };
    return c;
}

bool CFormSettings::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // A right click on the form that no picture and no control took opens menu 206 at the pointer.
    if (pWatched == &m_view && pEvent->type() == QEvent::ContextMenu) {
        auto* pMenuEvent = static_cast<QContextMenuEvent*>(pEvent);
        // Rebuilt at every popup, so a CFormDialogs attached after this object (InitialUpdateFrame
        // does that) is still found.
        CContextMenu::Popup(ContextMenuCommands(), &m_view, pMenuEvent->globalPos());
        pMenuEvent->accept();
        // Returning true keeps the view from handling the event itself.
        return true;
    }
    return false;
}
