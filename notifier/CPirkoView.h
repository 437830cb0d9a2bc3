// The notifier form (template 101, 105 x 61 dialog units): date line 1000, entry number 1023, number of
// entries 1002, note line 1001 and the up-down control 1006. It owns the engine, runs its two timers
// (id 1 presentation, id 2 sound queue) and lends it the frame's window operations.
#pragma once

#include "CPirkoEngine.h"
#include "INotifierWindow.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class CEventDocument;
class CMainFrame;
class CProfile;
class CUpDownControl;
class IClock;
class IMessageSink;
class IShell;
class ISoundService;
class QLineEdit;
class QPlainTextEdit;

class CPirkoView : public QWidget, public INotifierWindow {
    Q_OBJECT
public:
    // pEngine: an engine that began its first build before the window existed, which the form takes
    // over; without one the form makes its own.
    CPirkoView(CMainFrame& frame, CEventDocument& doc, CProfile& profile, const IClock& clock,
               IMessageSink& messages, ISoundService& sounds, IShell& shell,
               const std::string& strProgramFolder, std::unique_ptr<CPirkoEngine> pEngine = nullptr);
    ~CPirkoView() override;

    CPirkoEngine& Engine() { return *m_pEngine; }

    // INotifierWindow
    void UpdateData() override;
    void FitFrameToForm() override;
    void RestoreAndForeground() override;
    void PostMinimize() override;
    void PostClose() override;
    void Reload() override;
    bool HasTrayIcon() const override;
    void UpdateTrayTip() override;
    void SetTimer(unsigned nId, int nMilliseconds) override;
    void KillTimer(unsigned nId) override;
    void FocusSpin() override;

    // Timers stopped, entries dropped: the window is going away.
    void OnDestroy();

    // A timer's tick: id 1 presentation, id 2 sound queue; dropped while the view is busy.
    void OnTimer(unsigned nIdEvent);
    // Runs fn with the view marked busy: message boxes and sounds played to their end run the event loop,
    // and nothing may then change the lists under the running code.
    void RunExclusive(const std::function<void()>& fn);
    bool IsBusy() const { return m_bBusy; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // ZELTO_TRACE names a file to which every change of the form is appended (for tests across processes).
    void Trace() const;

    CMainFrame& m_frame;
    QLineEdit* m_pDateEdit;
    QLineEdit* m_pCurrentEdit;
    QLineEdit* m_pTotalEdit;
    QPlainTextEdit* m_pNoteEdit;
    CUpDownControl* m_pSpin;
    QTimer m_timerCycle;
    QTimer m_timerQueue;
    QSize m_sizeForm;
    std::string m_strTrace;
    bool m_bBusy = false;
    std::unique_ptr<CPirkoEngine> m_pEngine;
};
