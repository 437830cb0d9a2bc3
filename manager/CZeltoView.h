// The manager's form: one event at a time, entered, browsed, edited, deleted; its modes, checks and the
// status texts it gives the frame. Handlers keep the framework's names (OnAction, OnTimer, ...).
//
// The mode, the current list and position and the rules of the operations live in the form engine
// (CFormEngine); the view lays out the controls, exchanges the form's members with them and shows what
// the engine names.
#pragma once

#include "CEventDocument.h"
#include "CFormEngine.h"
#include "CZeltoServices.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CPeriodicityLabel;
class CUpDownCtrl;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFocusFrame;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct SPictureMembers;

class CZeltoView : public QWidget, private IEntryForm {
    Q_OBJECT
public:
    using EList = CFormEngine::EList;
    static constexpr EList LIST_PERIODIC = CFormEngine::LIST_PERIODIC;
    static constexpr EList LIST_ONETIME = CFormEngine::LIST_ONETIME;
    static constexpr EList LIST_NONE = CFormEngine::LIST_NONE;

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
    void OnNewEvent();      // 57600; nothing in edit or search mode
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
    bool SaveSilently(); // the same without "Saved.wav"
    // Whether an event lies inside its notice window today (the notifier then needs to reload).
    bool IsDue(const CEvent& event) const;

    // The form's rules: mode, list, position, hits, unsaved changes. Commands change them through it.
    CFormEngine& Engine() { return m_engine; }
    const CFormEngine& Engine() const { return m_engine; }
    EFormMode Mode() const { return m_engine.Mode(); }

    // Operations for the dialogs that hang on the form.
    void ShowFirstOnDate(int nYear, int nMonth, int nDay);
    // Search and find: the form follows the engine's search mode, or shows the found event.
    bool StartSearch(std::vector<std::uint32_t> arrHits); // false for no hit; the browse spinner steps hits
    void LeaveSearch();                                   // "EXIT  SEARCH"
    void ShowFound(int nList, int nPosition);
    void RefreshPeriodicityLabel(); // "Periods..." or the description of the form's custom code
    // The shown event in words: "Event 2 of 3, 24 December 2026: Buy presents" ("Hit 2 of 3, ..." in
    // search mode, "New event" in add mode, "Editing event 2 of 3, ..." in edit mode).
    QString ShownEventText() const;

    // Give the form a new tag or code; in browse or edit mode the shown stored event takes it at once
    // by the form engine's one rule (unsaved change, notifier told when due, saved at once when saving
    // on edits). A time tag whose alarm is off tells no notifier; a code makes the event OTHER.
    void ApplyTimeTag(const std::string& strTag, bool bAlarmActive = true);
    void ApplyWaveTag(const std::string& strTag);
    void ApplyCustomPeriod(int nCode);
    // Events came in from elsewhere: the form starts afresh on the new lists, the change is unsaved.
    void OnEventsImported(bool bAnyDue);
    // Another file replaced the events: the form starts afresh, without unsaved changes.
    void OnDocumentReplaced();

    // The settings dialog's values for the running form ("Calendar" acts at the next start only).
    void TakeSettings(const SFormRules& rules, int bSaveSound, int nDefaultAdvance, int bAutoDelete,
                      int nAutoDeleteDays);
    // The picture members, lent to the pictures of the form.
    SPictureMembers PictureMembers();

    CZeltoDoc& GetDocument() { return m_doc; }
    const CZeltoServices& Services() const { return m_svc; }
    QString ModeText() const { return m_strModeText; }
    QString TimeText() const { return m_strTimeText; }
    QString SoundText() const { return m_strSoundText; }
    QWidget* PictureArea() const { return m_pPictureArea; }
    QPushButton* ActionButton() const { return m_pAction; }
    int AnimationFrame() const { return m_nShownFrame; } // icon id shown in 1042 (177..184)

    // The form's members as last exchanged with the controls.
    const std::string& Note() const { return m_strNote; }
    const std::string& TimeTag() const { return m_strTimeTag; }
    const std::string& WaveTag() const { return m_strWaveTag; }
    int CustomPeriod() const { return m_nCustomPeriod; }
    // Setting copies and state of the window around the form.
    int SaveSound() const { return m_bSaveSound; }
    int DefaultAdvance() const { return m_nDefaultAdvance; }
    int AutoDelete() const { return m_bAutoDelete; }
    int AutoDeleteDays() const { return m_nAutoDeleteDays; }
    int OpenCalendar() const { return m_bOpenCalendar; }
    int Pictures() const { return m_bPictures; }
    int PicturesHidden() const { return m_bPicturesHidden; }
    int MoleculeX() const { return m_nMoleculeX; }
    int MonthDayForm() const { return m_bMonthDayForm; }
    int SmartCalendar() const { return m_bSmartCalendar; }
    int IsCalendarShown() const { return m_bCalendarShown; }
    void SetCalendarShown(bool bShown) { m_bCalendarShown = bShown ? 1 : 0; }
    const std::string& HelpFolder() const { return m_strHelpFolder; }
    const std::string& SoundsFolder() const { return m_strSoundsFolder; }

signals:
    void modeTextChanged(const QString& strText);
    void timeTextChanged(const QString& strText);
    void soundTextChanged(const QString& strText);
    // The enabling or check state of a command may have changed.
    void commandUiChanged();
    // Hooks for the search and the calendar: the view decides when, they do the work.
    void searchRequested();         // action button in browse mode
    void searchExitRequested();     // action button in search mode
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
    void SetModeText(const QString& str);
    void RefreshModeText();
    void RefreshTimeText();
    void RefreshSoundText();
    void ApplyMode(); // caption, date spinners, look and mode text of the engine's mode
    void LockFrequency(int nFrequency);
    void UnlockFrequency();
    void NewEventForm();           // a fresh event at the engine's position
    void ShowEvent(int nPosition); // the event at nPosition of the engine's current list
    void ShowListFirst();          // the first event of the engine's current list, as its button does
    void SetTabChain();            // Tab follows the layout: the date fields in their shown order
    // Puts the shown event into the browse spinner's name and value and, for the moment, into the name
    // of the focused control, so that a screen reader speaks it (name and value change events).
    void Announce();
    void RestoreAnnounced(); // the focused control's own name again
    // IEntryForm: what the engine asks of the form.
    void Show(EFormShow how) override;
    void SaveNow() override { Save(); }
    void ListsChanged() override;

    CZeltoDoc& m_doc;
    CZeltoServices m_svc;
    CFormEngine m_engine;
    bool m_bInitialUpdated = false;

    // Form members (the framework's names).
    std::string m_strNote;
    int m_nDay = 1;
    int m_nMonth = 1;
    int m_nYear = 1997;
    int m_nAdvanceDays = 4;
    int m_bNotify = 1;
    int m_nFrequency = FREQ_ONCE;
    int m_bCalendarShown = 0;
    std::string m_strTimeTag;
    std::string m_strWaveTag;
    int m_nCustomPeriod = 0;
    int m_bSaveSound = 1;
    int m_nDefaultAdvance = 4;
    int m_bAutoDelete = 0;
    int m_nAutoDeleteDays = 30;
    int m_bOpenCalendar = 0;
    int m_nTodayCount = 0;
    int m_nTimerId = 0;
    int m_nAnimStep = 1;
    int m_bPictures = 1;
    int m_bMonthDayForm = 1;
    int m_bSmartCalendar = 1;
    std::string m_strHelpFolder;
    std::string m_strSoundsFolder;
    int m_nMoleculeX = 0;
    int m_nMoleculeY = 0;
    int m_bPicturesHidden = 0;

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
    CPeriodicityLabel* m_pPeriodicity = nullptr;
    QFrame* m_pEntryFrame = nullptr;
    QWidget* m_pPictureArea = nullptr;
    QFocusFrame* m_pFocusFrame = nullptr; // round the action button or the periodicity label with the focus
    // What a screen reader hears of the shown event: the control whose name carries it, and its name
    // without it.
    QPointer<QWidget> m_pAnnounced;
    QString m_strAnnouncedBase;
    QString m_strAnnouncePrefix; // said before the event: "Event deleted. ", "3 hits. "
    bool m_bKeyStep = false;     // a step from the browse spinner's keys keeps the focus there
};
