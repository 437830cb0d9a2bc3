/*
 * Builds and drives the main entry form. The event being shown or typed is held in plain members,
 * and UpdateData moves them between the members and the widgets. Adding, editing, browsing,
 * searching and deleting are handed to m_engine, which calls back through Show, ListsChanged and
 * the status-text methods. Settings are read from the profile in the constructor. OnInitialUpdate
 * must run before the form is used: it fills the controls, prepares the lists, starts the 250 ms
 * animation timer and restarts the engine. The view reaches its window only through signals.
 */
#include "CZeltoView.h"

#include "CAnimationFrames.h"
#include "CCustomPeriodCode.h"
#include "CDataExchange.h"
#include "CDigitsValidator.h"
#include "CFormEngine.h"
#include "CFormPictures.h"
#include "CProfile.h"
#include "CStartLoad.h"
#include "CStatisticsDlg.h"
#include "CTimeTag.h"
#include "CUpDownCtrl.h"
#include "DateEngine.h"
#include "EntryRanges.h"
#include "IShell.h"
#include "ISoundService.h"
#include "IUpdateEvents.h"
#include "NoteLineBreaks.h"
#include "ProgramFolder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <ctime>
#include <utility>

namespace {

// The action button's captions, one per engine mode, chosen in ApplyMode. The double spaces are
// part of the text shown.
const char* const kAddCaption = "REMEMBER  IT";
const char* const kEditCaption = "FINISH  EDITING";
const char* const kBrowseCaption = "SEARCH...";
const char* const kSearchCaption = "EXIT  SEARCH";
// Shown in the periodicity label while the form invites a choice of custom period.
const char* const kPeriods = "Periods...";

QLineEdit* MakeNumberEdit(QWidget* pParent, const char* pszName, int nId, int nChars) {
    auto* p = new QLineEdit(pParent);
    p->setObjectName(pszName);
    p->setProperty("controlId", nId);
    // Digits only, as the template's number style: a pasted or emptied field still reaches the check.
    p->setValidator(new CDigitsValidator(p));
    p->setAlignment(Qt::AlignRight);
    // The width of nChars + 1 zeros plus 12 pixels. A two-digit day field is therefore as wide as
    // "000" plus the margin.
    const int nWidth = p->fontMetrics().horizontalAdvance(QString(nChars + 1, QChar('0'))) + 12;
    p->setFixedWidth(nWidth);
    return p;
}

CUpDownCtrl* MakeSpin(QWidget* pParent, const char* pszName, int nId, QLineEdit* pBuddy) {
    auto* p = new CUpDownCtrl(pParent);
    p->setObjectName(pszName);
    p->setProperty("controlId", nId);
    p->SetBuddy(pBuddy);
    p->setFocusPolicy(Qt::NoFocus); // the attached field keeps the focus; its arrow keys step it
    // Same height as its field, so the arrows line up with it.
    p->setFixedHeight(pBuddy->sizeHint().height());
    return p;
}

struct tm LocalNow(const IClock& clock) {
    const std::time_t t = clock.Now();
    struct tm tmNow {};
    // tm_mon counts from 0 and tm_year from 1900. Callers add 1 and 1900 to get the calendar month
    // and year.
    localtime_r(&t, &tmNow);
    return tmNow;
}

} // namespace

CZeltoView::CZeltoView(CZeltoDoc& doc, const CZeltoServices& services, QWidget* pParent)
    : QWidget(pParent), m_doc(doc), m_svc(services),
      m_engine(doc, m_svc.clock, m_svc.sink, *this, SFormRules{}) {
    using namespace ZeltoKeys;
    const CProfile& prof = m_svc.profile;
    m_nDefaultAdvance = prof.GetProfileInt(kAdvance);
    // The engine's autosave and ordering rules become bools with != 0, while the view's own flags
    // keep the stored int.
    m_engine.SetRules({prof.GetProfileInt(kAutosaveAddRead) != 0, prof.GetProfileInt(kAutosaveDelRead) != 0,
                       prof.GetProfileInt(kAutosaveEditRead) != 0, prof.GetProfileInt(kOrderingView) != 0});
    m_bSaveSound = prof.GetProfileInt(kSaveSoundRead);
    m_bOpenCalendar = prof.GetProfileInt(kCalendar);
    m_bPictures = prof.GetProfileInt(kPictures);
    m_bMonthDayForm = prof.GetProfileInt(kMonthDayForm);
    m_bSmartCalendar = prof.GetProfileInt(kTurbo);
    m_bAutoDelete = prof.GetProfileInt(kAutoDelete);
    m_nAutoDeleteDays = prof.GetProfileInt(kAutoDeletePeriod);
    m_nMoleculeX = prof.GetProfileInt(kIconsXMolecule);
    m_nMoleculeY = prof.GetProfileInt(kIconsYMolecule);

    // The form starts on today's date with the stored default lead.
    const struct tm tmNow = LocalNow(m_svc.clock);
    m_nDay = tmNow.tm_mday;
    m_nMonth = tmNow.tm_mon + 1;
    m_nYear = tmNow.tm_year + 1900;
    m_nAdvanceDays = m_nDefaultAdvance;

    m_strHelpFolder = m_svc.strProgramFolder + ZeltoFiles::kHelpFolder;
    m_strSoundsFolder = m_svc.strProgramFolder + ZeltoFiles::kSoundsFolder;

    // The form is laid out day-first; OnInitialUpdate applies the stored order.
    const int bMonthDay = m_bMonthDayForm;
    m_bMonthDayForm = 0;
    BuildForm();
    m_bMonthDayForm = bMonthDay;
}

CZeltoView::~CZeltoView() {
    // The animation timer exists only after OnInitialUpdate. An id of 0 means it was never
    // started.
    if (m_nTimerId != 0)
        killTimer(m_nTimerId);
    // A form dropped before its first update (the start's load failed) was never used: the settings
    // file stays as it was.
    if (!m_bInitialUpdated)
        return;
    // The molecule sizes are the only settings the destructor writes back.
    m_svc.profile.WriteProfileInt(ZeltoKeys::kIconsXMolecule, m_nMoleculeX);
    m_svc.profile.WriteProfileInt(ZeltoKeys::kIconsYMolecule, m_nMoleculeY);
}

void CZeltoView::BuildForm() {
    setObjectName("zeltoView");
    setProperty("controlId", 101);

    auto* pRoot = new QHBoxLayout(this);
    pRoot->setContentsMargins(10, 10, 10, 10);
    pRoot->setSpacing(12);

    // Left: the entry area in its frame.
    m_pEntryFrame = new QFrame(this);
    m_pEntryFrame->setObjectName("entryFrame");
    m_pEntryFrame->setProperty("controlId", 1066);
    m_pEntryFrame->setFrameShape(QFrame::StyledPanel);
    m_pEntryFrame->setFrameShadow(QFrame::Sunken);
    auto* pEntry = new QVBoxLayout(m_pEntryFrame);
    pEntry->setContentsMargins(10, 8, 10, 10);

    m_pDateOrder = new QLabel("Day   / Month  /  Year", m_pEntryFrame);
    m_pDateOrder->setObjectName("dateOrderLabel");
    m_pDateOrder->setProperty("controlId", 1055);
    pEntry->addWidget(m_pDateOrder);

    // Each field is made before its spinner, because MakeSpin uses the field as buddy and takes
    // its height.
    m_pDay = MakeNumberEdit(m_pEntryFrame, "dayEdit", 1002, 2);
    m_pDaySpin = MakeSpin(m_pEntryFrame, "daySpin", 1019, m_pDay);
    m_pMonth = MakeNumberEdit(m_pEntryFrame, "monthEdit", 1005, 2);
    m_pMonthSpin = MakeSpin(m_pEntryFrame, "monthSpin", 1024, m_pMonth);
    m_pYear = MakeNumberEdit(m_pEntryFrame, "yearEdit", 1004, 4);
    m_pYearSpin = MakeSpin(m_pEntryFrame, "yearSpin", 1025, m_pYear);
    // These ranges bound only the arrow steps. Typed values are checked against EntryRanges in
    // UpdateData.
    m_pDaySpin->SetRange(1, 31);
    m_pMonthSpin->SetRange(1, 12);
    m_pYearSpin->SetRange(1997, 2037);
    m_pDateRow = new QHBoxLayout;
    m_pDateRow->setSpacing(0);
    pEntry->addLayout(m_pDateRow);
    PlaceDateFields();

    m_pNote = new QPlainTextEdit(m_pEntryFrame);
    m_pNote->setObjectName("noteEdit");
    m_pNote->setProperty("controlId", 1001);
    m_pNote->setTabChangesFocus(true); // Enter makes a new line, Tab leaves the note
    m_pNote->setMinimumSize(340, 90);  // wide enough for the status bar to show whole prompts
    pEntry->addWidget(m_pNote, 1);

    auto* pNotifyRow = new QHBoxLayout;
    m_pNotify = new QCheckBox("Notify me", m_pEntryFrame);
    m_pNotify->setObjectName("notifyCheck");
    m_pNotify->setProperty("controlId", 1018);
    m_pAdvance = MakeNumberEdit(m_pEntryFrame, "advanceEdit", 1003, 2);
    auto* pDaysLabel = new QLabel("days in advance", m_pEntryFrame);
    pNotifyRow->addWidget(m_pNotify);
    pNotifyRow->addSpacing(16);
    pNotifyRow->addWidget(m_pAdvance);
    pNotifyRow->addWidget(pDaysLabel);
    pNotifyRow->addStretch(1);
    pEntry->addLayout(pNotifyRow);

    auto* pFrequencyBox = new QGroupBox("Frequency", m_pEntryFrame);
    pFrequencyBox->setObjectName("frequencyGroup");
    auto* pFreq = new QGridLayout(pFrequencyBox);
    // Button ids are the array indices 0..4. An idClicked id therefore indexes m_arrFrequency
    // directly and is compared with FREQ_OTHER.
    m_pFrequencyGroup = new QButtonGroup(this);
    const struct {
        const char* pszText;
        const char* pszName;
        int nId;
    } arrRadios[] = {{"ONCE", "onceRadio", 1010},
                     {"WEEKLY", "weeklyRadio", 1012},
                     {"MONTHLY", "monthlyRadio", 1015},
                     {"ANNUALY", "annualyRadio", 1016},
                     {"OTHER", "otherRadio", 1109}};
    for (int i = 0; i < 5; ++i) {
        auto* p = new QRadioButton(arrRadios[i].pszText, pFrequencyBox);
        p->setObjectName(arrRadios[i].pszName);
        p->setProperty("controlId", arrRadios[i].nId);
        m_pFrequencyGroup->addButton(p, i);
        m_arrFrequency.append(p);
        // Three per row: ONCE, WEEKLY and MONTHLY on row 0, ANNUALY and OTHER in row 1, columns 0
        // and 1. Row 1, column 2 is left for the periodicity label.
        pFreq->addWidget(p, i / 3, i % 3);
    }
    m_pPeriodicity = new QLabel(kPeriods, pFrequencyBox);
    m_pPeriodicity->setObjectName("periodicityLabel");
    m_pPeriodicity->setProperty("controlId", 1112);
    m_pPeriodicity->setAlignment(Qt::AlignCenter);
    m_pPeriodicity->setFrameShape(QFrame::Panel);
    m_pPeriodicity->setFrameShadow(QFrame::Sunken);
    m_pPeriodicity->setMinimumWidth(100);
    pFreq->addWidget(m_pPeriodicity, 1, 2);
    pEntry->addWidget(pFrequencyBox);

    m_pAction = new QPushButton(kAddCaption, m_pEntryFrame);
    m_pAction->setObjectName("rememberButton");
    m_pAction->setProperty("controlId", 1020);
    m_pAction->setDefault(true);
    m_pAction->setMinimumHeight(40);
    QFont fontAction = m_pAction->font();
    fontAction.setBold(true);
    fontAction.setPointSizeF(fontAction.pointSizeF() * 1.2);
    m_pAction->setFont(fontAction);
    pEntry->addWidget(m_pAction);
    pRoot->addWidget(m_pEntryFrame, 1);

    // Right: list buttons, position and browse spinner, the animation, the pictures.
    auto* pSide = new QVBoxLayout;
    m_pPeriodicButton = new QPushButton("Periodic Events", this);
    m_pPeriodicButton->setObjectName("periodicButton");
    m_pPeriodicButton->setProperty("controlId", 1022);
    m_pOneTimeButton = new QPushButton("One-Time Events", this);
    m_pOneTimeButton->setObjectName("oneTimeButton");
    m_pOneTimeButton->setProperty("controlId", 1021);
    for (QPushButton* p : {m_pPeriodicButton, m_pOneTimeButton}) {
        p->setAutoDefault(true); // Enter on a focused list button presses it
        pSide->addWidget(p);
    }
    auto* pBrowseRow = new QHBoxLayout;
    m_pPositionEdit = new QLineEdit(this);
    m_pPositionEdit->setObjectName("positionEdit");
    m_pPositionEdit->setProperty("controlId", 1023);
    // Display only. eventFilter passes any focus it receives on to the browse spinner.
    m_pPositionEdit->setReadOnly(true);
    m_pPositionEdit->setAlignment(Qt::AlignCenter);
    m_pPositionEdit->setFixedWidth(m_pPositionEdit->fontMetrics().horizontalAdvance("0000") + 16);
    // No buddy: this spinner only reports deltaPos, which OnBrowseDelta turns into previous or
    // next.
    m_pBrowse = new CUpDownCtrl(this);
    m_pBrowse->setObjectName("browseSpin");
    m_pBrowse->setProperty("controlId", 1006);
    m_pBrowse->setFixedHeight(m_pPositionEdit->sizeHint().height() + 8);
    m_pBrowse->setFixedWidth(22);
    m_pBrowse->setToolTip("Previous (up) and next (down) event");
    pBrowseRow->addStretch(1);
    pBrowseRow->addWidget(m_pPositionEdit);
    pBrowseRow->addWidget(m_pBrowse);
    pBrowseRow->addStretch(1);
    pSide->addLayout(pBrowseRow);

    m_pAnimation = new QLabel(this);
    m_pAnimation->setObjectName("animationIcon");
    m_pAnimation->setProperty("controlId", 1042);
    m_pAnimation->setAlignment(Qt::AlignCenter);
    // Frame 177 is also the last one of OnTimer's cycle.
    m_pAnimation->setPixmap(CAnimationFrames::Frame(177));
    m_pAnimation->setFixedSize(CAnimationFrames::nSize + 8, CAnimationFrames::nSize + 8);
    pSide->addWidget(m_pAnimation, 0, Qt::AlignHCenter);

    m_pPictureArea = new QWidget(this);
    m_pPictureArea->setObjectName("pictureArea");
    pSide->addWidget(m_pPictureArea, 1);
    pRoot->addLayout(pSide);

    // Handlers.
    connect(m_pAction, &QPushButton::clicked, this, &CZeltoView::OnAction);
    connect(m_pOneTimeButton, &QPushButton::clicked, this, &CZeltoView::OnOneTimeEvents);
    connect(m_pPeriodicButton, &QPushButton::clicked, this, &CZeltoView::OnPeriodicEvents);
    connect(m_pBrowse, &CUpDownCtrl::deltaPos, this, &CZeltoView::OnBrowseDelta);
    connect(m_pFrequencyGroup, &QButtonGroup::idClicked, this, &CZeltoView::OnFrequencyClicked);
    connect(m_pNotify, &QCheckBox::clicked, this, &CZeltoView::OnNotifyClicked);
    // These fields get the focus redirection and arrow-key stepping in eventFilter.
    for (QWidget* p :
         std::initializer_list<QWidget*>{m_pNote, m_pDay, m_pMonth, m_pYear, m_pAdvance, m_pPositionEdit})
        p->installEventFilter(this);

    setTabOrder(m_pDay, m_pMonth);
    setTabOrder(m_pMonth, m_pYear);
    setTabOrder(m_pYear, m_pNote);
    setTabOrder(m_pNote, m_pNotify);
    setTabOrder(m_pNotify, m_pAdvance);
    // Only the first frequency radio is placed in the Tab chain after the lead field.
    setTabOrder(m_pAdvance, m_arrFrequency[0]);
    setTabOrder(m_arrFrequency[0], m_pAction);
    setTabOrder(m_pAction, m_pPeriodicButton);
    setTabOrder(m_pPeriodicButton, m_pOneTimeButton);
    setTabOrder(m_pOneTimeButton, m_pBrowse);
}

void CZeltoView::PlaceDateFields() {
    // takeAt removes the items without deleting their widgets. Deleting each item frees only its
    // wrapper, and the widgets are added again below. The old spacing and stretch items are
    // dropped and made anew.
    while (m_pDateRow->count() > 0)
        delete m_pDateRow->takeAt(0);
    QWidget* arrOrder[4] = {m_pDay, m_pDaySpin, m_pMonth, m_pMonthSpin};
    if (m_bMonthDayForm) {
        // Month-first swaps the day pair with the month pair, giving month, spin, day, spin, then
        // year and its spin.
        std::swap(arrOrder[0], arrOrder[2]);
        std::swap(arrOrder[1], arrOrder[3]);
    }
    m_pDateRow->addWidget(arrOrder[0]);
    m_pDateRow->addWidget(arrOrder[1]);
    m_pDateRow->addSpacing(10);
    m_pDateRow->addWidget(arrOrder[2]);
    m_pDateRow->addWidget(arrOrder[3]);
    m_pDateRow->addSpacing(10);
    m_pDateRow->addWidget(m_pYear);
    m_pDateRow->addWidget(m_pYearSpin);
    m_pDateRow->addStretch(1);
    // Only the places swap: Tab goes day, month, year in either form.
    setTabOrder(m_pDay, m_pMonth);
    setTabOrder(m_pMonth, m_pYear);
    // Move the fields now, not at the next layout pass: the outer layout must see the row as changed.
    if (QLayout* pLayout = m_pEntryFrame->layout()) {
        pLayout->invalidate();
        pLayout->activate();
    }
}

// ---- Data exchange -------------------------------------------------------------------------------

bool CZeltoView::UpdateData(bool bSaveAndValidate) {
    // One pass serves both directions. With bSaveAndValidate the DDX calls read the widgets into
    // the members and the DDV calls check the ranges; otherwise the members are written to the
    // widgets. dx gathers the result that Ok returns.
    CDataExchange dx(m_svc.sink, bSaveAndValidate);
    // The field shows one line break where the file keeps CR LF; a note left as shown keeps its bytes.
    if (bSaveAndValidate) {
        m_strNote = NoteAfterForm(m_strNote, m_pNote->toPlainText().toStdString());
    } else {
        m_pNote->setPlainText(QString::fromStdString(NoteForDisplay(m_strNote)));
    }
    dx.DDX_Text(m_pDay, m_nDay);
    dx.DDV_MinMaxInt(m_nDay, EntryRanges::kDay.nMin, EntryRanges::kDay.nMax);
    dx.DDX_Text(m_pMonth, m_nMonth);
    dx.DDV_MinMaxInt(m_nMonth, EntryRanges::kMonth.nMin, EntryRanges::kMonth.nMax);
    dx.DDX_Text(m_pYear, m_nYear);
    dx.DDV_MinMaxInt(m_nYear, EntryRanges::kYear.nMin, EntryRanges::kYear.nMax);
    // The position field only shows the engine's position; its read is the range check alone.
    int nPosition = m_engine.Position();
    dx.DDX_Text(m_pPositionEdit, nPosition);
    // The position must be within 0..700.
    dx.DDV_MinMaxInt(nPosition, 0, 700);
    dx.DDX_Text(m_pAdvance, m_nAdvanceDays);
    dx.DDV_MinMaxInt(m_nAdvanceDays, EntryRanges::kAdvanceDays.nMin, EntryRanges::kAdvanceDays.nMax);
    dx.DDX_Check(m_pNotify, m_bNotify);
    dx.DDX_Radio(m_arrFrequency, m_nFrequency);
    // Only when showing: the yellow warning follows the radio just set from m_nFrequency.
    if (!bSaveAndValidate)
        UpdatePeriodicityColour();
    return dx.Ok();
}

// ---- Start-up ------------------------------------------------------------------------------------

void CZeltoView::OnInitialUpdate(std::optional<int> nPreparedToday) {
    // Set first, so from here on the destructor writes the molecule sizes back.
    m_bInitialUpdated = true;
    UpdateData(false);
    // A count prepared at start-up is used as given. Without one, as after an import or a replaced
    // document, the lists are prepared here with the current auto-delete and ordering rules.
    if (nPreparedToday)
        m_nTodayCount = *nPreparedToday;
    else
        m_nTodayCount = PrepareLists(m_doc, {m_bAutoDelete, m_nAutoDeleteDays, m_engine.Rules().bOrdering},
                                     m_svc.clock, m_svc.sink);
    // Spinner ranges were given when the form was built (day 1..31, month 1..12, year 1997..2037).
    if (m_bMonthDayForm) {
        // The flag still holds the stored value while the row is laid out day-first, so it is
        // zeroed and toggled back to 1. On a later call the row is already month-first and is only
        // laid out again.
        m_bMonthDayForm = 0;
        OnMonthDayForm();
    }
    // Started once. Later calls keep the running timer.
    if (m_nTimerId == 0)
        m_nTimerId = startTimer(250);
    // A custom code from the previous form does not carry over to the restarted engine.
    m_nCustomPeriod = 0;
    // Another file or a reload: no list, and no search either (its hits point into lists that are gone,
    // and search mode left on behind the add form would turn the next "REMEMBER  IT" into "leave search").
    m_engine.Restart();
}

// ---- The form's own rules -------------------------------------------------------------------------

void CZeltoView::NewEventForm() {
    // A blank event for today: no note, ONCE, notify on, the default lead, no time or sound tag
    // and no custom code.
    const struct tm tmNow = LocalNow(m_svc.clock);
    m_nDay = tmNow.tm_mday;
    m_nMonth = tmNow.tm_mon + 1;
    m_nYear = tmNow.tm_year + 1900;
    m_strNote.clear();
    m_nFrequency = FREQ_ONCE;
    m_bNotify = 1;
    m_nAdvanceDays = m_nDefaultAdvance;
    m_strTimeTag.clear();
    m_strWaveTag.clear();
    m_nCustomPeriod = 0;
    UpdateData(false);
    RefreshTimeText();
    RefreshSoundText();
    m_pPeriodicity->setText(kPeriods);
    // Browsing may have left only one radio enabled, so a new event gets all five.
    UnlockFrequency();
    // Day focus can open the calendar through eventFilter the first time.
    m_pDay->setFocus(Qt::OtherFocusReason);
}

void CZeltoView::SetDateSpinnersEnabled(bool bEnable) {
    m_pDaySpin->setEnabled(bEnable);
    m_pMonthSpin->setEnabled(bEnable);
    m_pYearSpin->setEnabled(bEnable);
}

void CZeltoView::SetActionCaption(const char* pszCaption) {
    m_pAction->setText(pszCaption);
}

void CZeltoView::ApplyMode() {
    const EFormMode mode = m_engine.Mode();
    SetActionCaption(mode == EFormMode::Add      ? kAddCaption
                     : mode == EFormMode::Edit   ? kEditCaption
                     : mode == EFormMode::Browse ? kBrowseCaption
                                                 : kSearchCaption);
    // The date arrows work only in add and edit, and eventFilter checks the same enabled state
    // before it steps from the keys.
    SetDateSpinnersEnabled(mode == EFormMode::Add || mode == EFormMode::Edit);
    ApplyModeLook();
    RefreshModeText();
}

void CZeltoView::ApplyModeLook() {
    // Outside add and edit the fields only show: an arrow pointer and no typing (the focus rule
    // moves the focus away, read-only keeps a mouse click from placing a caret).
    const bool bEntry = m_engine.Mode() == EFormMode::Add || m_engine.Mode() == EFormMode::Edit;
    for (QLineEdit* p : {m_pDay, m_pMonth, m_pYear, m_pAdvance}) {
        p->setReadOnly(!bEntry);
        p->setCursor(bEntry ? Qt::IBeamCursor : Qt::ArrowCursor); // a text field's own pointer when typing
    }
    m_pNote->setReadOnly(!bEntry);
    m_pNote->viewport()->setCursor(bEntry ? Qt::IBeamCursor : Qt::ArrowCursor);
    // The view's own pointer goes back to its default in entry modes and becomes an arrow
    // otherwise, which covers the space between the fields.
    if (bEntry)
        unsetCursor();
    else
        setCursor(Qt::ArrowCursor);
}

void CZeltoView::LockFrequency(int nFrequency) {
    // Only the chosen radio stays enabled, and it is checked. An index outside the array, such as
    // −1, disables all five and checks none.
    for (int i = 0; i < m_arrFrequency.size(); ++i)
        m_arrFrequency[i]->setEnabled(i == nFrequency);
    if (nFrequency >= 0 && nFrequency < m_arrFrequency.size())
        m_arrFrequency[nFrequency]->setChecked(true);
    UpdatePeriodicityColour();
}

void CZeltoView::UnlockFrequency() {
    for (QAbstractButton* p : m_arrFrequency)
        p->setEnabled(true);
}

void CZeltoView::OnFrequencyClicked(int nId) {
    // Outside add and edit, a click does nothing here.
    if (m_engine.Mode() != EFormMode::Add && m_engine.Mode() != EFormMode::Edit)
        return;
    if (nId == FREQ_OTHER) {
        // The colour is updated first, so the label turns yellow while no code is set. The window
        // then lets the user choose one.
        UpdatePeriodicityColour();
        emit otherFrequencyClicked();
        return;
    }
    // Another frequency than OTHER: a code chosen before is no longer described.
    m_pPeriodicity->setText(m_nCustomPeriod != 0 ? QString() : QString(kPeriods));
    UpdatePeriodicityColour();
}

void CZeltoView::OnNotifyClicked() {
    // Outside add and edit, the click's change is undone by restoring the box from m_bNotify.
    if (m_engine.Mode() != EFormMode::Add && m_engine.Mode() != EFormMode::Edit)
        m_pNotify->setChecked(m_bNotify != 0);
}

void CZeltoView::UpdatePeriodicityColour() {
    // Yellow only for OTHER with no code yet, an event that still needs its period. Otherwise a
    // fresh default palette replaces the yellow one.
    const bool bYellow = m_arrFrequency[FREQ_OTHER]->isChecked() && m_nCustomPeriod == 0;
    m_pPeriodicity->setProperty("warning", bYellow);
    m_pPeriodicity->setAutoFillBackground(bYellow);
    QPalette pal = m_pPeriodicity->palette();
    if (bYellow) {
        pal.setColor(QPalette::Window, QColor(255, 255, 0));
        pal.setColor(QPalette::WindowText, Qt::black);
    } else {
        pal = QPalette();
    }
    m_pPeriodicity->setPalette(pal);
}

void CZeltoView::RefreshPeriodicityLabel() {
    m_pPeriodicity->setText(m_nCustomPeriod != 0
                                ? QString::fromStdString(CCustomPeriodCode::Describe(m_nCustomPeriod))
                                : QString(kPeriods));
    UpdatePeriodicityColour();
}

bool CZeltoView::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::FocusIn) {
        // The position field never keeps the focus and passes it to the browse spinner.
        if (pWatched == m_pPositionEdit) {
            m_pBrowse->setFocus(Qt::OtherFocusReason);
        } else if (pWatched == m_pDay) {
            // In edit the day field keeps the focus. Otherwise the first focus with the calendar
            // setting on asks once for the calendar, because the flag is cleared, unless it is
            // already shown. After that, outside add, the focus moves to the spinner.
            if (m_engine.Mode() != EFormMode::Edit) {
                if (m_bOpenCalendar) {
                    m_bOpenCalendar = 0;
                    if (!m_bCalendarShown)
                        emit calendarOpenRequested();
                } else if (m_engine.Mode() != EFormMode::Add) {
                    m_pBrowse->setFocus(Qt::OtherFocusReason);
                }
            }
        } else if (m_engine.Mode() != EFormMode::Add && m_engine.Mode() != EFormMode::Edit) {
            m_pBrowse->setFocus(Qt::OtherFocusReason);
        }
    } else if (pEvent->type() == QEvent::KeyPress) {
        // The date spinners' arrow keys work from their fields.
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        CUpDownCtrl* pSpin = pWatched == m_pDay     ? m_pDaySpin
                             : pWatched == m_pMonth ? m_pMonthSpin
                             : pWatched == m_pYear  ? m_pYearSpin
                                                    : nullptr;
        if (pSpin && pSpin->isEnabled() && (pKey->key() == Qt::Key_Up || pKey->key() == Qt::Key_Down)) {
            // Up steps with −1, which raises the number. Returning true eats the key, so the field
            // does not see it.
            pSpin->Step(pKey->key() == Qt::Key_Up ? -1 : +1);
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CZeltoView::keyPressEvent(QKeyEvent* pEvent) {
    // Enter anywhere but in the note presses the default button.
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        // With a disabled action button Enter is still eaten and goes nowhere.
        if (m_pAction->isEnabled())
            OnAction();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

// ---- Add, edit ----------------------------------------------------------------------------------

void CZeltoView::OnAction() {
    // In browse mode the button starts a search and in search mode it leaves the search. The
    // window does both, through signals.
    switch (m_engine.Mode()) {
    case EFormMode::Search:
        emit searchExitRequested();
        break;
    case EFormMode::Browse:
        emit searchRequested();
        break;
    case EFormMode::Edit:
        OnFinishEditing();
        break;
    case EFormMode::Add:
        OnAdd();
        break;
    }
}

std::unique_ptr<CEvent> CZeltoView::MakeEvent() const {
    // Built from the members, not the widgets, so after UpdateData(true) it carries what was
    // typed. m_bNotify becomes a bool.
    return std::make_unique<CEvent>(m_nYear, m_nMonth, m_nDay, m_nAdvanceDays, m_strNote, m_nFrequency,
                                    m_bNotify != 0, m_strTimeTag, m_strWaveTag, m_nCustomPeriod);
}

void CZeltoView::OnAdd() {
    // A failed read or range check stops the add, and nothing reaches the engine.
    if (!UpdateData(true))
        return;
    auto pEvent = MakeEvent();
    if (!m_engine.CheckEntry(*pEvent))
        return;
    // The event's custom period is copied back after the check, so the member matches the event
    // handed to the engine.
    m_nCustomPeriod = pEvent->m_nCustomPeriod;
    m_engine.Add(std::move(pEvent)); // the form then shows a new event
}

bool CZeltoView::CanEditActive() const {
    return m_engine.CanEditActive();
}

void CZeltoView::OnEditActive() {
    if (!CanEditActive())
        return;
    m_engine.BeginEdit();
    UnlockFrequency();
    // A non-OTHER event shows the placeholder again while it is edited. An OTHER event keeps its
    // code's description.
    if (m_nFrequency != FREQ_OTHER)
        m_pPeriodicity->setText(kPeriods);
    ApplyMode();
}

void CZeltoView::OnFinishEditing() {
    // The event as it stood when editing began decides too: a notice it gave must be withdrawn.
    const bool bWasDue = IsDue(*MakeEvent());
    if (!UpdateData(true))
        return;
    auto pEvent = MakeEvent();
    if (!m_engine.CheckEntry(*pEvent))
        return;
    m_nCustomPeriod = pEvent->m_nCustomPeriod;
    // Back to the browsing look: no date arrows, and only the event's radio enabled.
    SetDateSpinnersEnabled(false);
    LockFrequency(m_nFrequency);
    m_engine.FinishEdit(std::move(pEvent), bWasDue);
    // The focus moves off the fields before ApplyMode makes them read-only.
    m_pAction->setFocus(Qt::OtherFocusReason);
    ApplyMode();
}

// ---- Lists and browsing ---------------------------------------------------------------------------

void CZeltoView::CopyToForm(const CEvent& event) {
    m_nYear = event.m_nYear;
    m_nMonth = event.m_nMonth;
    m_nDay = event.m_nDay;
    m_nAdvanceDays = event.m_nAdvanceDays;
    m_strNote = event.m_strNote;
    m_strTimeTag = event.m_strTimeTag;
    m_strWaveTag = event.m_strWaveTag;
    m_nFrequency = event.m_nFrequency;
    m_nCustomPeriod = event.m_nCustomPeriod;
    m_bNotify = event.m_bNotify ? 1 : 0;
}

void CZeltoView::Show(EFormShow how) {
    // The mode's look first: a new event's day field takes the focus as an entry field.
    ApplyMode();
    switch (how) {
    case EFormShow::Event:
        // The engine's current position, counted from 1 as ShowEvent expects.
        ShowEvent(m_engine.EventPosition());
        break;
    case EFormShow::ListFirst:
        ShowListFirst();
        break;
    case EFormShow::NewEvent:
        NewEventForm();
        break;
    case EFormShow::Focus:
        m_pAction->setFocus(Qt::OtherFocusReason);
        break;
    }
}

void CZeltoView::ListsChanged() {
    if (m_bCalendarShown)
        emit calendarRefillRequested();
    emit commandUiChanged();
}

void CZeltoView::ShowEvent(int nPosition) {
    const EventList* pList = m_engine.CurrentList();
    // Positions count from 1. With no list, position 0 or size + 1, nothing changes.
    if (!pList || nPosition < 1 || nPosition > static_cast<int>(pList->size()))
        return;
    CopyToForm(*(*pList)[static_cast<size_t>(nPosition - 1)]);
    // The radios are locked to the copied frequency before UpdateData writes the other fields.
    LockFrequency(m_nFrequency);
    UpdateData(false);
    RefreshTimeText();
    RefreshSoundText();
    // A shown event without a code gets a blank label, not the placeholder that invites a choice.
    m_pPeriodicity->setText(m_nCustomPeriod != 0
                                ? QString::fromStdString(CCustomPeriodCode::Describe(m_nCustomPeriod))
                                : QString());
    UpdatePeriodicityColour();
    m_pAction->setFocus(Qt::OtherFocusReason);
}

void CZeltoView::ShowListFirst() {
    const EventList* pList = m_engine.CurrentList();
    if (!pList || pList->empty())
        return;
    CopyToForm(*pList->front());
    if (m_engine.List() == LIST_ONETIME) {
        // The one-time list's button shows its event as ONCE, without a custom code.
        m_nFrequency = FREQ_ONCE;
        m_nCustomPeriod = 0;
        LockFrequency(FREQ_ONCE);
        UpdateData(false);
        m_pPeriodicity->setText(QString());
    } else {
        // A periodic event keeps its own frequency and, with a code, its description.
        LockFrequency(m_nFrequency);
        UpdateData(false);
        RefreshPeriodicityLabel();
    }
    RefreshTimeText();
    RefreshSoundText();
    UpdatePeriodicityColour();
}

void CZeltoView::OnOneTimeEvents() {
    m_engine.ChooseList(LIST_ONETIME);
}

void CZeltoView::OnPeriodicEvents() {
    m_engine.ChooseList(LIST_PERIODIC);
}

void CZeltoView::OnBrowseDelta(int nDelta) {
    // A delta of 0 does nothing. The up arrow, −1, goes to the previous event.
    if (nDelta < 0)
        OnPrevious();
    else if (nDelta > 0)
        OnNext();
}

void CZeltoView::OnPrevious() {
    m_engine.Previous();
}

void CZeltoView::OnNext() {
    m_engine.Next();
}

void CZeltoView::OnNewEvent() {
    m_engine.NewEvent();
}

bool CZeltoView::CanDeleteActive() const {
    return m_engine.CanDeleteActive();
}

void CZeltoView::OnDeleteActive() {
    m_engine.DeleteActive();
}

void CZeltoView::ShowFirstOnDate(int nYear, int nMonth, int nDay) {
    m_engine.ShowFirstOnDate(nYear, nMonth, nDay);
}

bool CZeltoView::StartSearch(std::vector<std::uint32_t> arrHits) {
    return m_engine.StartSearch(std::move(arrHits));
}

void CZeltoView::LeaveSearch() {
    m_engine.LeaveSearch();
}

void CZeltoView::ShowFound(int nList, int nPosition) {
    // Any list number other than LIST_ONETIME means the periodic list.
    m_engine.ShowFound(nList == LIST_ONETIME ? LIST_ONETIME : LIST_PERIODIC, nPosition);
}

void CZeltoView::OnEventsImported(bool bAnyDue) {
    // The form restarts first, with the lists prepared again and the engine restarted, and only
    // then is the engine told about the import.
    OnInitialUpdate();
    m_engine.EventsImported(bAnyDue);
}

void CZeltoView::OnDocumentReplaced() {
    // The engine's unsaved state is dropped before the form restarts on the new document.
    m_engine.ForgetChanges();
    OnInitialUpdate();
    ListsChanged(); // the shown month now belongs to other events
}

bool CZeltoView::IsDue(const CEvent& event) const {
    return m_engine.IsDue(event);
}

// ---- Status texts -------------------------------------------------------------------------------

void CZeltoView::SetModeText(const QString& str) {
    m_strModeText = str;
    // Both signals fire, since the window's command states may depend on the mode.
    emit modeTextChanged(str);
    emit commandUiChanged();
}

void CZeltoView::RefreshModeText() {
    SetModeText(QString::fromStdString(m_engine.ModeText(m_nTodayCount)));
}

void CZeltoView::RefreshTimeText() {
    QString str;
    if (m_strTimeTag.empty()) {
        // An event with no time tag counts as lasting all day.
        str = " ALL  DAY";
    } else {
        const STimeTag t = ReadTimeTag(m_strTimeTag);
        // A two-character lead: two spaces when the alarm is off, "> " for a task, "* " otherwise.
        // An active alarm without a task reads "* " followed by the time text.
        const char* pszLead = !t.bActive ? "  " : t.bTask ? "> " : "* ";
        str = QString::fromStdString(pszLead + t.TimeText(" "));
    }
    m_strTimeText = str;
    emit timeTextChanged(str);
}

void CZeltoView::RefreshSoundText() {
    // Both texts are six characters wide.
    m_strSoundText = m_strWaveTag.empty() ? "  NONE" : " SOUND";
    emit soundTextChanged(m_strSoundText);
}

// ---- Tags from the dialogs ----------------------------------------------------------------------

void CZeltoView::ApplyTimeTag(const std::string& strTag, bool bAlarmActive) {
    m_strTimeTag = strTag;
    // The member is set in every case, so the next add or finish carries the tag. The command UI
    // is refreshed only when ApplyToShown reports a change to a shown event.
    if (m_engine.ApplyToShown([&strTag](CEvent& e) { e.m_strTimeTag = strTag; }, bAlarmActive))
        emit commandUiChanged();
    RefreshTimeText();
}

void CZeltoView::ApplyWaveTag(const std::string& strTag) {
    m_strWaveTag = strTag;
    // Same as for the time tag, except that the engine always gets true for the second argument.
    if (m_engine.ApplyToShown([&strTag](CEvent& e) { e.m_strWaveTag = strTag; }, true))
        emit commandUiChanged();
    RefreshSoundText();
}

void CZeltoView::ApplyCustomPeriod(int nCode) {
    m_nCustomPeriod = nCode;
    // A code makes the shown event an OTHER event, also when its frequency buttons said otherwise.
    const bool bApplied = m_engine.ApplyToShown(
        [nCode](CEvent& e) {
            e.m_nFrequency = FREQ_OTHER;
            e.m_nCustomPeriod = nCode;
        },
        true);
    if (bApplied)
        emit commandUiChanged();
    // The label shows the new code's description, or the placeholder for code 0.
    RefreshPeriodicityLabel();
}

// ---- Saving -------------------------------------------------------------------------------------

bool CZeltoView::Save() {
    // Another program (a second manager, zeltoctl, a file-syncing program) may have replaced the file
    // since it was read or last saved here: overwriting it would drop that change without a word.
    if (m_doc.IsChangedOnDisk() && !m_doc.GetPathName().empty()) {
        // rfind gives npos when there is no '/', and npos + 1 wraps to 0, so the whole path is
        // then used as the name.
        const std::string strName = m_doc.GetPathName().substr(m_doc.GetPathName().rfind('/') + 1);
        const int nAnswer = m_svc.sink.MessageBox(
            "'" + strName +
                "' has been changed by another program since it was read here.\n"
                "Overwrite it with the events shown here?\n\n"
                "No keeps both the file and your unsaved changes; File > Reload reads the file again.",
            EMsgIcon::Question, EMsgButtons::YesNo);
        // Any answer but Yes, including closing the box, cancels the save.
        if (nAnswer != IDYES)
            return false;
    }
    // A failed write has shown its own message; the old file is still whole and the changes stay unsaved.
    if (!m_doc.OnSaveDocument(m_doc.GetPathName(), m_svc.sink))
        return false;
    // Saved is called only after a successful write. Its result decides whether the update bus is
    // told.
    const bool bTell = m_engine.Saved();
    if (m_bSaveSound)
        m_svc.sound.PlayAsync(ResolveInFolder(m_strSoundsFolder, "Saved.wav"), true);
    if (bTell)
        m_svc.bus.Broadcast();
    emit saved();
    return true;
}

bool CZeltoView::SaveSilently() {
    // The sound is off for this one save and restored afterwards, whether the save succeeds or
    // not.
    const int bSound = std::exchange(m_bSaveSound, 0);
    const bool bSaved = Save();
    m_bSaveSound = bSound;
    return bSaved;
}

void CZeltoView::OnFileSave() {
    Save();
}

// ---- Other commands -----------------------------------------------------------------------------

void CZeltoView::OnStatistics() {
    // Recounted against the clock now, which also updates the count the mode text uses.
    m_nTodayCount = ::CountToday(m_doc.m_arrOneTime, m_doc.m_arrPeriodic, m_svc.clock.Now());
    CStatisticsDlg dlg(this);
    dlg.m_nToday = m_nTodayCount;
    dlg.m_nPeriodic = static_cast<int>(m_doc.m_arrPeriodic.size());
    dlg.m_nOneTime = static_cast<int>(m_doc.m_arrOneTime.size());
    dlg.exec();
}

void CZeltoView::OnSmartCalendar() {
    // Toggles, announces and stores the setting right away.
    m_bSmartCalendar = m_bSmartCalendar ? 0 : 1;
    emit smartCalendarChanged(m_bSmartCalendar != 0);
    m_svc.profile.WriteProfileInt(ZeltoKeys::kTurbo, m_bSmartCalendar);
    emit commandUiChanged();
}

void CZeltoView::OnMonthDayForm() {
    m_bMonthDayForm = m_bMonthDayForm ? 0 : 1;
    // PlaceDateFields reads the new value, so the toggle must come first.
    PlaceDateFields();
    m_pDateOrder->setText(m_bMonthDayForm ? "Month  / Day   /  Year" : "Day   / Month  /  Year");
    m_svc.profile.WriteProfileInt(ZeltoKeys::kMonthDayForm, m_bMonthDayForm);
    emit commandUiChanged();
}

void CZeltoView::TakeSettings(const SFormRules& rules, int bSaveSound, int nDefaultAdvance, int bAutoDelete,
                              int nAutoDeleteDays) {
    // Later forms use these values. The lead already in the form stays until the next new event.
    m_engine.SetRules(rules);
    m_bSaveSound = bSaveSound;
    m_nDefaultAdvance = nDefaultAdvance;
    m_bAutoDelete = bAutoDelete;
    m_nAutoDeleteDays = nAutoDeleteDays;
}

SPictureMembers CZeltoView::PictureMembers() {
    return SPictureMembers{m_bPictures, m_bPicturesHidden, m_nMoleculeX, m_nMoleculeY};
}

void CZeltoView::OnZeltoMe() {
    // The notifier lies beside this executable; a failure to start it is not reported.
    m_svc.shell.StartDetached(m_svc.strExeFolder + "pirko");
}

void CZeltoView::OnTimer() {
    // After step 6 the cycle restarts at 1, so at 250 ms per tick frames 178..182 and 177 repeat
    // every 1.5 s. With unsaved changes, steps 2 and 5 show 183 and 184 instead.
    static constexpr int arrFrames[7] = {0, 178, 179, 180, 181, 182, 177};
    int nFrame = arrFrames[m_nAnimStep];
    if (m_engine.IsModified() && m_nAnimStep == 2)
        nFrame = 183;
    else if (m_engine.IsModified() && m_nAnimStep == 5)
        nFrame = 184;
    m_nShownFrame = nFrame;
    m_pAnimation->setPixmap(CAnimationFrames::Frame(nFrame));
    // The step wraps from 6 to 1.
    m_nAnimStep = m_nAnimStep == 6 ? 1 : m_nAnimStep + 1;
}

void CZeltoView::timerEvent(QTimerEvent* pEvent) {
    // Only the animation timer is handled here, and any other timer goes to the base class.
    if (pEvent->timerId() == m_nTimerId)
        OnTimer();
    else
        QWidget::timerEvent(pEvent);
}
