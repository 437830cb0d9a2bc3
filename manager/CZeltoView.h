// The manager's form: one event at a time, entered, browsed, edited, deleted; its modes, checks and the
// status texts it gives the frame. Handlers keep the framework's names (OnAction, OnTimer, ...).
//
// Modes: add (m_bAddMode), edit (m_bEditMode), search (m_bSearchMode) or browse (none of the three).
// Lists: m_nList 0 periodic, 1 one-time, 2 none chosen yet; m_nPosition is 1-based in that list
// (in add mode the list's count + 1).
#pragma once

#include "CEventDocument.h"
#include "CFormEngine.h"
#include "CZeltoServices.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CUpDownCtrl;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class CZeltoView : public QWidget {
    Q_OBJECT
public:
    enum EList : int { LIST_PERIODIC = 0, LIST_ONETIME = 1, LIST_NONE = 2 };

    // Reads the view's settings; the form is filled by OnInitialUpdate once the document is loaded.
    CZeltoView(CZeltoDoc& doc, const CZeltoServices& services, QWidget* pParent = nullptr);
    ~CZeltoView() override;

    // Purges and orders the lists, brings periodic dates up to date, opens the form in add mode and
    // starts the animation. Run again after another file was loaded as the document. nPreparedToday:
    // the lists were made ready already (PrepareLists with this view's settings), with that count today.
    void OnInitialUpdate(std::optional<int> nPreparedToday = std::nullopt);

    // Data exchange: true reads the controls into the members with the checks (false on the first failed
    // check, after its message); false writes the members into the controls.
    bool UpdateData(bool bSaveAndValidate = true);

    // Commands and control handlers.
    void OnAction();                // 1020: add, finish editing, or search
    void OnOneTimeEvents();         // 1021
    void OnPeriodicEvents();        // 1022
    void OnBrowseDelta(int nDelta); // 1006: < 0 previous, > 0 next
    void OnPrevious();
    void OnNext();
    void OnNewEvent();      // 57600; ends a search first
    void EndSearch();       // leaves search mode and forgets its hits; the form is the caller's
    void OnEditActive();    // 32771
    void OnDeleteActive();  // 32773
    void OnFileSave();      // 57603
    void OnStatistics();    // 32790
    void OnSmartCalendar(); // 32791
    void OnMonthDayForm();  // 32789
    void OnZeltoMe();       // 32782
    void OnTimer();         // timer 1, every 250 ms

    bool CanEditActive() const;   // enabling of 32771
    bool CanDeleteActive() const; // enabling of 32773

    // Writes the events file, plays "Saved.wav" when asked and tells a notifier when a change was due.
    // When another program changed the file since it was read or saved here, asks first (question icon,
    // Yes/No); No, or a failed write, leaves the file and the unsaved changes as they are (false).
    bool Save();
    // Whether an event lies inside its notice window today (the notifier then needs to reload).
    bool IsDue(const CEvent& event) const;

    // Operations for the dialogs that hang on the form.
    void ShowEvent(int nPosition); // the event at nPosition of the current list
    void ShowFirstOnDate(int nYear, int nMonth, int nDay);
    void NewEventForm(); // the caller sets m_nPosition
    void LockFrequency(int nFrequency);
    void UnlockFrequency();
    void OrderOneTime();
    void UpdateAndOrderPeriodic();
    void UpdatePeriodic();
    int CountToday() const;
    void RefreshModeText();
    void RefreshTimeText();
    void RefreshSoundText();
    void RefreshPeriodicityLabel(); // "Periods..." or the description of m_nCustomPeriod
    EventList& CurrentList();
    EFormMode Mode() const;
    CEvent* ShownEvent(); // the stored event the form shows (browse/edit), else nullptr
    // Give the form a new tag or code; in browse or edit mode the shown stored event takes it at once
    // by the form engine's one rule (unsaved change, notifier told when due, saved at once when saving
    // on edits). A time tag whose alarm is off tells no notifier; a code makes the event OTHER.
    void ApplyTimeTag(const std::string& strTag, bool bAlarmActive = true);
    void ApplyWaveTag(const std::string& strTag);
    void ApplyCustomPeriod(int nCode);

    CZeltoDoc& GetDocument() { return m_doc; }
    const CZeltoServices& Services() const { return m_svc; }
    QString ModeText() const { return m_strModeText; }
    QString TimeText() const { return m_strTimeText; }
    QString SoundText() const { return m_strSoundText; }
    QWidget* PictureArea() const { return m_pPictureArea; }
    QPushButton* ActionButton() const { return m_pAction; }
    int AnimationFrame() const { return m_nShownFrame; } // icon id shown in 1042 (177..184)

    // Form members (the framework's names).
    std::string m_strNote;
    int m_nDay = 1;
    int m_nMonth = 1;
    int m_nYear = 1997;
    int m_nPosition = 1;
    int m_nAdvanceDays = 4;
    int m_bNotify = 1;
    int m_nFrequency = FREQ_ONCE;
    int m_bCalendarShown = 0;
    std::string m_strTimeTag;
    std::string m_strWaveTag;
    int m_nCustomPeriod = 0;
    int m_bEditMode = 0;
    int m_bAddMode = 1;
    int m_bModified = 0;
    int m_nList = LIST_NONE;
    int m_bSaveOnAdd = 1;
    int m_bSaveOnDelete = 0;
    int m_bSaveOnEdit = 0;
    int m_bSaveSound = 1;
    int m_nDefaultAdvance = 4;
    int m_bOrdering = 1;
    int m_bAutoDelete = 0;
    int m_nAutoDeleteDays = 30;
    int m_bOpenCalendar = 0;
    std::vector<std::uint32_t> m_arrHits;
    int m_nHitCount = 0;
    int m_bSearchMode = 0;
    int m_nTodayCount = 0;
    int m_nTimerId = 0;
    int m_nAnimStep = 1;
    int m_bPictures = 1;
    int m_bMonthDayForm = 1;
    int m_bSmartCalendar = 1;
    int m_bTellNotifier = 0;
    std::string m_strHelpFolder;
    std::string m_strSoundsFolder;
    int m_nMoleculeX = 0;
    int m_nMoleculeY = 0;
    int m_bPicturesHidden = 0;

signals:
    void modeTextChanged(const QString& strText);
    void timeTextChanged(const QString& strText);
    void soundTextChanged(const QString& strText);
    // The enabling or check state of a command may have changed.
    void commandUiChanged();
    // Hooks for the search and the calendar: the view decides when, they do the work.
    void searchRequested();         // action button in browse mode
    void searchExitRequested();     // action button in search mode
    void searchStep(int nDelta);    // browse spinner in search mode: -1 previous hit, +1 next hit
    void calendarOpenRequested();   // the day field first got the focus with "Calendar" set
    void calendarRefillRequested(); // a list changed while the calendar is shown
    void smartCalendarChanged(bool bOn);
    void otherFrequencyClicked(); // 1109 in add or edit mode: choose a custom periodicity
    void saved();                 // the events file was written by Save()

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void BuildForm();
    void PlaceDateFields(); // day and month in the order m_bMonthDayForm asks for
    void SetDateSpinnersEnabled(bool bEnable);
    void SetActionCaption(const char* pszCaption);
    void ApplyModeLook(); // cursors and read-only look of the fields for the current mode
    void OnFrequencyClicked(int nId);
    void OnNotifyClicked();
    void UpdatePeriodicityColour();
    void CopyToForm(const CEvent& event);
    std::unique_ptr<CEvent> MakeEvent() const;
    void OnAdd();
    void OnFinishEditing();
    bool CheckDateWithMessages();  // false when refused (after its message)
    void ShowListFirst(int nList); // as the list buttons do, without their checks
    void SetModeText(const QString& str);
    void ApplyToShown(const std::function<void(CEvent&)>& fnChange, bool bNoticeMatters);

    CZeltoDoc& m_doc;
    CZeltoServices m_svc;
    bool m_bInitialUpdated = false;

    QString m_strModeText;
    QString m_strTimeText;
    QString m_strSoundText;
    int m_nShownFrame = 177;

    QLineEdit* m_pDay = nullptr;
    QLineEdit* m_pMonth = nullptr;
    QLineEdit* m_pYear = nullptr;
    CUpDownCtrl* m_pDaySpin = nullptr;
    CUpDownCtrl* m_pMonthSpin = nullptr;
    CUpDownCtrl* m_pYearSpin = nullptr;
    QHBoxLayout* m_pDateRow = nullptr;
    QLabel* m_pDateOrder = nullptr;
    QPlainTextEdit* m_pNote = nullptr;
    CUpDownCtrl* m_pBrowse = nullptr;
    QCheckBox* m_pNotify = nullptr;
    QLineEdit* m_pAdvance = nullptr;
    QButtonGroup* m_pFrequencyGroup = nullptr;
    QList<QAbstractButton*> m_arrFrequency;
    QPushButton* m_pAction = nullptr;
    QPushButton* m_pPeriodicButton = nullptr;
    QPushButton* m_pOneTimeButton = nullptr;
    QLineEdit* m_pPositionEdit = nullptr;
    QLabel* m_pAnimation = nullptr;
    QLabel* m_pPeriodicity = nullptr;
    QFrame* m_pEntryFrame = nullptr;
    QWidget* m_pPictureArea = nullptr;
};
