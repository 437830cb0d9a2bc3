/*
 * Keeps one calendar controller for the view's lifetime and builds or tears down a frameless tool
 * window on demand. Create lays out the title, weekday heads, a 6 by 7 grid of day labels and a
 * two-button month spinner, then FillMonth copies texts, colours and screen-reader names from
 * m_month. The mouse and keys reach the code through eventFilter, installed on the window, every
 * cell and the spinner. Navigation changes m_month and then calls FillMonth again. Show,
 * OnCalendar and OnCloseKey keep the view's IsCalendarShown flag in step with the window and emit
 * commandUiChanged so the menu check mark follows.
 */
#include "CCalendarDlg.h"

#include "CAccessibleRole.h"
#include "CAccessibleSpin.h"
#include "CDialogUnits.h"
#include "CZeltoView.h"
#include "IClock.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFocusFrame>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {
// Indexed by grid column 0..6; columns 5 and 6 get the red style in Create.
const char* const s_arrHeads[7] = {"M", "T", "W", "Th", "F", "S", "Sn"};
// Indexed with (m_nMonth - 1) % 12 in DayName, so month 1 gives January and 12 gives December.
const char* const s_arrMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
} // namespace

// The view is the QObject parent, so Qt deletes this object with the view; m_bSmart starts from
// the view's setting.
CCalendarDlg::CCalendarDlg(CZeltoView& view) : QObject(&view), m_bSmart(view.SmartCalendar()), m_view(view) {
    connect(&view, &CZeltoView::calendarOpenRequested, this, &CCalendarDlg::OpenBySetting);
    connect(&view, &CZeltoView::calendarRefillRequested, this, &CCalendarDlg::Refill);
    // Stored as 1 or 0 in an int; FillMonth also re-reads the view's setting on every fill.
    connect(&view, &CZeltoView::smartCalendarChanged, this, [this](bool bOn) { m_bSmart = bOn ? 1 : 0; });
}

CCalendarDlg::~CCalendarDlg() {
    DestroyWindow();
}

// Maps a control id to an array index: FIRST_CELL + 8 gives index 8 (row 1, column 1). Any other
// id gives nullptr, which callers use to tell day cells from other widgets that carry a
// "controlId", such as the title (1005) and the spinner (1010).
QLabel* CCalendarDlg::Cell(int nCellId) const {
    const int i = nCellId - CCalendarMonth::FIRST_CELL;
    return (i >= 0 && i < CCalendarMonth::CELL_COUNT) ? m_arrCells[static_cast<std::size_t>(i)] : nullptr;
}

// Leaves an existing window untouched; Show only calls this after its own checks.
bool CCalendarDlg::Create() {
    if (IsWindow())
        return false;
    // A window of its own, without caption, kept above the manager and out of the taskbar.
    auto* pWnd = new QDialog(&m_view, Qt::Tool | Qt::FramelessWindowHint);
    // m_pWnd is a QPointer, so it becomes null if Qt deletes the dialog, and that is what IsWindow
    // tests.
    m_pWnd = pWnd;
    pWnd->setObjectName("calendarWindow");
    pWnd->setWindowTitle("Calendar");
    pWnd->setProperty("controlId", 134);
    pWnd->setAttribute(Qt::WA_ShowWithoutActivating);
    pWnd->setFont(CDialogUnits::DialogFont());
    pWnd->setMouseTracking(true);
    // The window's own filter lets a press anywhere on its background start a drag, and it handles
    // Escape and F6.
    pWnd->installEventFilter(this);
    // A close request from outside (the window manager's close key) hides the calendar for good.
    connect(pWnd, &QDialog::rejected, this, &CCalendarDlg::OnCloseKey);
    // Built after setFont, because every Place, X and Y below converts dialog units with this
    // font's metrics.
    const CDialogUnits du(pWnd->font());

    // A raised edge stands in for the dialog frame the window has no caption for.
    auto* pEdge = new QFrame(pWnd);
    pEdge->setFrameShape(QFrame::Panel);
    pEdge->setFrameShadow(QFrame::Raised);
    // Passes clicks through the edge to the window behind it, so the raised frame does not block
    // dragging.
    pEdge->setAttribute(Qt::WA_TransparentForMouseEvents);
    du.Place(pEdge, 0, 0, 106, 132);

    m_pTitle = new QLabel(pWnd);
    m_pTitle->setObjectName("monthTitle");
    m_pTitle->setProperty("controlId", 1005);
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setFrameShape(QFrame::Panel);
    m_pTitle->setFrameShadow(QFrame::Sunken);
    du.Place(m_pTitle, 18, 2, 70, 12);

    for (int c = 0; c < 7; ++c) {
        auto* pHead = new QLabel(s_arrHeads[c], pWnd);
        pHead->setAlignment(Qt::AlignCenter);
        if (c >= 5)
            pHead->setStyleSheet("color: #a00000;");
        du.Place(pHead, 4 + 14 * c, 20, 14, 9);
    }
    for (int y : {30, 108}) {
        auto* pLine = new QFrame(pWnd);
        pLine->setFrameShape(QFrame::HLine);
        pLine->setFrameShadow(QFrame::Sunken);
        du.Place(pLine, 4, y, 98, 4);
    }
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            // Ids run row by row: row 2, column 3 is FIRST_CELL + 17 and is stored at index 17,
            // which keeps it in step with Cell().
            const int nId = CCalendarMonth::FIRST_CELL + 7 * r + c;
            auto* pCell = new QLabel(pWnd);
            pCell->setObjectName(QString("cell%1").arg(nId));
            pCell->setProperty("controlId", nId);
            pCell->setAlignment(Qt::AlignCenter);
            pCell->setFrameShape(QFrame::Panel);
            pCell->setFrameShadow(QFrame::Sunken);
            pCell->setMargin(0);
            pCell->setMouseTracking(true);
            // With the filter on each cell, pointer moves over a day drive OnHitTest and keys on a
            // focused day drive MoveFocus and OnEnterDay.
            pCell->installEventFilter(this);
            CAccessibleRole::Set(pCell, QAccessible::Cell);
            pCell->setFocusPolicy(Qt::NoFocus); // days of the month take it when filled
            // The cells are 11 by 10 units on a 14 by 12 pitch, which leaves gaps between them.
            du.Place(pCell, 6 + 14 * c, 36 + 12 * r, 11, 10);
            m_arrCells[static_cast<std::size_t>(7 * r + c)] = pCell;
        }
    }

    // The horizontal spinner: the left arrow steps back (+1), the right arrow forward (-1).
    m_pSpin = new QWidget(pWnd);
    m_pSpin->setObjectName("monthSpin");
    m_pSpin->setProperty("controlId", 1010);
    m_pSpin->setFocusPolicy(Qt::StrongFocus);
    m_pSpin->installEventFilter(this);
    CAccessibleRole::Set(m_pSpin, QAccessible::SpinBox);
    m_pSpin->setAccessibleName("Month");
    m_pSpin->setAccessibleDescription("Left: previous month, Right: next month");
    auto* pRow = new QHBoxLayout(m_pSpin);
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->setSpacing(0);
    for (const auto& [arrow, pszName, nDelta] :
         {std::tuple{Qt::LeftArrow, "previousMonth", +1}, std::tuple{Qt::RightArrow, "nextMonth", -1}}) {
        auto* pButton = new QToolButton(m_pSpin);
        pButton->setObjectName(pszName);
        pButton->setAccessibleName(nDelta > 0 ? "Previous month" : "Next month");
        pButton->setArrowType(arrow);
        // Holding an arrow keeps stepping months.
        pButton->setAutoRepeat(true);
        // The buttons never take focus, so the keyboard stays on the spinner widget, where the
        // filter turns Left and Right into month steps.
        pButton->setFocusPolicy(Qt::NoFocus);
        pButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Structured bindings cannot be captured by a lambda before C++20, so the step is copied
        // into a plain variable.
        const int nStep = nDelta;
        connect(pButton, &QToolButton::clicked, this, [this, nStep] { OnDeltaposSpin(nStep); });
        pRow->addWidget(pButton);
    }
    du.Place(m_pSpin, 14, 114, 76, 16);
    // Stays hidden until a day gains focus; eventFilter finds it by this name among the window's
    // direct children.
    auto* pDayFocus = new QFocusFrame(pWnd);
    pDayFocus->setObjectName("dayFocus");
    pDayFocus->hide();

    pWnd->setFixedSize(du.X(106), du.Y(132));
    // Beside the form, at its template place, never over the form itself.
    const QPoint ptPlace(std::max(du.X(270), m_view.width() + du.X(2)), du.Y(19));
    pWnd->move(m_view.mapToGlobal(ptPlace));

    // The window always opens at the month the view's clock reports.
    m_month.Open(m_view.Services().clock.Now());
    FillMonth();
    // Makes the spinner the window's focus widget for when the calendar is activated later.
    m_pSpin->setFocus(Qt::OtherFocusReason);
    pWnd->show();
    // The keyboard stays with the form ("Calendar Days" moves it here).
    m_view.ActionButton()->setFocus(Qt::OtherFocusReason);
    return true;
}

// Nulls every raw widget pointer first, so nothing points into the window once it is gone.
void CCalendarDlg::DestroyWindow() {
    m_month.ClearEventCells();
    m_arrCells.fill(nullptr);
    m_pTitle = nullptr;
    m_pSpin = nullptr;
    m_bDragging = false;
    // Its own event may be running: the window goes from the screen now and is deleted afterwards.
    if (QDialog* pWnd = m_pWnd.data()) {
        m_pWnd = nullptr;
        // After this, eventFilter sees a null m_pWnd and passes every event through unchanged.
        pWnd->removeEventFilter(this);
        pWnd->hide();
        pWnd->deleteLater();
    }
}

// Requires the window: Cell, m_pTitle and m_pSpin are used here without checks, and every shown
// caller tests IsWindow first.
void CCalendarDlg::FillMonth() {
    m_bSmart = m_view.SmartCalendar();
    const CZeltoDoc& doc = m_view.GetDocument();
    m_month.Fill(doc.m_arrOneTime, doc.m_arrPeriodic);
    // Read before the texts change; afterwards the focused cell would show another day's number.
    const int nFocusedDay = FocusedDay();
    for (int id = CCalendarMonth::FIRST_CELL; id < CCalendarMonth::FIRST_CELL + CCalendarMonth::CELL_COUNT;
         ++id) {
        QLabel* pCell = Cell(id);
        const QString strDay = QString::fromStdString(m_month.CellText(id));
        pCell->setText(strDay);
        // Days take the keyboard from the arrow keys, F6 and a click; Tab goes between the focused
        // day and the month spinner.
        pCell->setFocusPolicy(strDay.isEmpty() ? Qt::NoFocus : Qt::ClickFocus);
        CAccessibleRole::Rename(pCell, strDay.isEmpty() ? QString("No day") : DayName(id));
    }
    m_strTitle = m_month.Title();
    m_pTitle->setText(QString::fromStdString(m_strTitle));
    m_pSpin->setProperty("accessibleValueText", QString::fromStdString(m_strTitle));
    // Months are counted from year 0: March 2026 gives 2026 * 12 + 2 = 24314. The range runs from
    // January of FIRST_YEAR to December of LAST_YEAR.
    CAccessibleSpin::SetValue(m_pSpin, m_month.m_nYear * 12 + m_month.m_nMonth - 1,
                              CCalendarMonth::FIRST_YEAR * 12, CCalendarMonth::LAST_YEAR * 12 + 11);
    CAccessibleRole::Rename(m_pWnd, "Calendar, " + QString::fromStdString(m_strTitle));
    ApplyColours();
    // A refill leaves the keyboard where it is: a day being looked at stays (clamped to the new month).
    if (nFocusedDay != 0)
        FocusDay(nFocusedDay);
}

// Returns 0 when there is no window, when the spinner or a non-cell widget has focus, or when the
// focused cell is empty, because an empty text converts to 0.
int CCalendarDlg::FocusedDay() const {
    if (!IsWindow())
        return 0;
    QWidget* pFocus = m_pWnd->focusWidget();
    if (!pFocus || pFocus == m_pSpin)
        return 0;
    const QVariant id = pFocus->property("controlId");
    // The Cell() comparison keeps a widget whose "controlId" lies outside the grid from counting
    // as a day.
    return id.isValid() && Cell(id.toInt()) == pFocus
               ? QString::fromStdString(m_month.CellText(id.toInt())).toInt()
               : 0;
}

QString CCalendarDlg::DayName(int nCellId) const {
    const int nDay = QString::fromStdString(m_month.CellText(nCellId)).toInt();
    // A cell showing "24" in month 12 of 2026 gives "24 December 2026".
    QString strName =
        QString("%1 %2 %3").arg(nDay).arg(s_arrMonths[(m_month.m_nMonth - 1) % 12]).arg(m_month.m_nYear);
    if (m_month.ColourOf(nCellId) == CCalendarMonth::ECellColour::Today)
        strName += ", today";
    if (m_month.IsEventCell(nCellId))
        strName += ", has events";
    return strName;
}

// Walks the cells in order, remembering the last filled one and stopping at a match. A day past
// the month's end, or below 1, therefore lands on the last day: FocusDay(31) in a 30-day month
// focuses day 30.
void CCalendarDlg::FocusDay(int nDay) {
    if (!IsWindow())
        return;
    QLabel* pLast = nullptr;
    for (int id = CCalendarMonth::FIRST_CELL; id < CCalendarMonth::FIRST_CELL + CCalendarMonth::CELL_COUNT;
         ++id) {
        const int nCellDay = QString::fromStdString(m_month.CellText(id)).toInt();
        if (nCellDay == 0)
            continue;
        pLast = Cell(id);
        if (nCellDay == nDay)
            break;
    }
    if (!pLast)
        return;
    // Only the focused day stands in the Tab chain, beside the month spinner.
    for (QLabel* p : m_arrCells)
        if (p->focusPolicy() == Qt::StrongFocus)
            p->setFocusPolicy(Qt::ClickFocus);
    pLast->setFocusPolicy(Qt::StrongFocus);
    pLast->setFocus(Qt::OtherFocusReason);
}

// Steps of a day or a week can cross a month boundary. From day 3, Up (-7) gives -4; the previous
// month is filled, and if it has 31 days focus lands on 27. From day 29 of a 30-day month, Down
// gives 36, which becomes day 6 of the next month. When the month cannot move, focus stays where
// it is.
void CCalendarDlg::MoveFocus(int nDays, bool bMonth) {
    int nDay = FocusedDay();
    if (nDay == 0)
        return;
    const CZeltoDoc& doc = m_view.GetDocument();
    // Takes the largest day number shown, which is the displayed month's length. It is read before
    // NextMonth on the forward path and after FillMonth on the backward path, so each path uses
    // the right month.
    auto fnDaysIn = [this] {
        int n = 0;
        for (int id = CCalendarMonth::FIRST_CELL;
             id < CCalendarMonth::FIRST_CELL + CCalendarMonth::CELL_COUNT; ++id)
            n = std::max(n, QString::fromStdString(m_month.CellText(id)).toInt());
        return n;
    };
    if (bMonth) {
        // A positive nDays means Page Down, the next month.
        const bool bMoved = nDays > 0 ? m_month.NextMonth(doc.m_arrOneTime, doc.m_arrPeriodic)
                                      : m_month.PreviousMonth(doc.m_arrOneTime, doc.m_arrPeriodic);
        if (bMoved) {
            FillMonth();
            // From day 31, moving to a 28-day month puts focus on day 28.
            FocusDay(std::min(nDay, fnDaysIn()));
        }
        return;
    }
    nDay += nDays;
    if (nDay < 1) {
        if (!m_month.PreviousMonth(doc.m_arrOneTime, doc.m_arrPeriodic))
            return;
        FillMonth();
        nDay += fnDaysIn();
    } else if (nDay > fnDaysIn()) {
        nDay -= fnDaysIn();
        if (!m_month.NextMonth(doc.m_arrOneTime, doc.m_arrPeriodic))
            return;
        FillMonth();
    }
    FocusDay(nDay);
}

// EventDayOf gives 0 for a day without events, and then nothing happens.
void CCalendarDlg::OnEnterDay(int nCellId) {
    const int nDay = m_month.EventDayOf(nCellId);
    QLabel* pCell = Cell(nCellId);
    if (nDay == 0 || !pCell)
        return;
    m_view.ShowFirstOnDate(m_month.m_nYear, m_month.m_nMonth, nDay);
    // Only in browse mode does the cell's name gain the shown event's text.
    if (m_view.Mode() == EFormMode::Browse)
        CAccessibleRole::Rename(pCell, DayName(nCellId) + ". " + m_view.ShownEventText());
}

// F6 toggles between the form and the days. When the form has the keyboard, the calendar is opened
// if needed and focus goes to the day already focused, else today if the displayed month holds it,
// else day 1.
void CCalendarDlg::OnCalendarKeys() {
    if (IsWindow() && m_pWnd->isActiveWindow()) {
        // Back to the form, where the keyboard was.
        m_view.window()->activateWindow();
        return;
    }
    if (!m_view.IsCalendarShown())
        Show(false);
    if (!IsWindow())
        return;
    m_pWnd->activateWindow();
    m_pWnd->raise();
    // The today cell is coloured Today only while the displayed month contains today; otherwise
    // day 1 is used.
    const int nToday = m_month.ColourOf(m_month.m_nTodayCell) == CCalendarMonth::ECellColour::Today
                           ? QString::fromStdString(m_month.CellText(m_month.m_nTodayCell)).toInt()
                           : 1;
    FocusDay(FocusedDay() != 0 ? FocusedDay() : nToday);
}

// Today is white on red, event days black on yellow, and other days take the window's palette
// without a filled background. The "cellColour" property mirrors this as "red", "yellow" or empty.
void CCalendarDlg::ApplyColours() {
    for (int id = CCalendarMonth::FIRST_CELL; id < CCalendarMonth::FIRST_CELL + CCalendarMonth::CELL_COUNT;
         ++id) {
        QLabel* pCell = Cell(id);
        const CCalendarMonth::ECellColour colour = m_month.ColourOf(id);
        pCell->setProperty("cellColour", colour == CCalendarMonth::ECellColour::Today   ? "red"
                                         : colour == CCalendarMonth::ECellColour::Event ? "yellow"
                                                                                        : "");
        // Starts from the window's palette each time, so a cell that turns Normal drops its
        // earlier colours.
        QPalette pal = m_pWnd->palette();
        if (colour != CCalendarMonth::ECellColour::Normal) {
            const bool bToday = colour == CCalendarMonth::ECellColour::Today;
            pal.setColor(QPalette::Window, bToday ? QColor(255, 0, 0) : QColor(255, 255, 0));
            pal.setColor(QPalette::WindowText, bToday ? QColor(255, 255, 255) : QColor(0, 0, 0));
        }
        pCell->setAutoFillBackground(colour != CCalendarMonth::ECellColour::Normal);
        pCell->setPalette(pal);
    }
}

// Reached from the view's refill signal; it does nothing while the calendar is closed.
void CCalendarDlg::Refill() {
    if (!IsWindow())
        return;
    FillMonth();
}

// A negative delta means next month and a positive one previous month. At either end of the year
// range the move fails and nothing is refilled.
void CCalendarDlg::OnDeltaposSpin(int nDelta) {
    if (!IsWindow() || nDelta == 0)
        return;
    const CZeltoDoc& doc = m_view.GetDocument();
    const bool bMoved = nDelta < 0 ? m_month.NextMonth(doc.m_arrOneTime, doc.m_arrPeriodic)
                                   : m_month.PreviousMonth(doc.m_arrOneTime, doc.m_arrPeriodic);
    if (bMoved)
        FillMonth();
}

void CCalendarDlg::OnHitTest(QWidget* pChild) {
    // Nothing happens with Smart Calendar off, over the window's bare background, or when no child
    // is under the pointer.
    if (!IsWindow() || !m_bSmart || pChild == nullptr || pChild == m_pWnd)
        return;
    const QVariant id = pChild->property("controlId");
    if (!id.isValid() || Cell(id.toInt()) != pChild)
        return;
    if (const int nDay = m_month.EventDayOf(id.toInt()))
        m_view.ShowFirstOnDate(m_month.m_nYear, m_month.m_nMonth, nDay);
}

// Whether the calendar had the keyboard must be asked before DestroyWindow, because afterwards
// there is no window to ask.
void CCalendarDlg::OnCloseKey() {
    const bool bHadKeyboard = IsWindow() && m_pWnd->isActiveWindow();
    DestroyWindow();
    if (bHadKeyboard)
        m_view.window()->activateWindow();
    m_view.SetCalendarShown(false);
    emit m_view.commandUiChanged();
}

// Does nothing while the view's flag says the calendar is shown. A window that exists while the
// flag is off gets only a message; the text depends on whether the opening came from the setting.
void CCalendarDlg::Show(bool bBySetting) {
    if (m_view.IsCalendarShown())
        return;
    if (IsWindow()) {
        m_view.Services().sink.MessageBox(bBySetting ? "Problems with calendar."
                                                     : "Problems displaying calendar.");
        return;
    }
    Create();
    m_view.SetCalendarShown(true);
    // Focus goes to the form's browse spinner if the view has one by that name.
    if (auto* pBrowse = m_view.findChild<QWidget*>("browseSpin"))
        pBrowse->setFocus(Qt::OtherFocusReason);
    emit m_view.commandUiChanged();
}

// A toggle: it closes when the calendar is shown and opens otherwise.
void CCalendarDlg::OnCalendar() {
    if (m_view.IsCalendarShown()) {
        DestroyWindow();
        m_view.SetCalendarShown(false);
        emit m_view.commandUiChanged();
        return;
    }
    Show(false);
}

void CCalendarDlg::OpenBySetting() {
    Show(true);
}

bool CCalendarDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (!IsWindow())
        return QObject::eventFilter(pWatched, pEvent);
    switch (pEvent->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        // Global positions keep the drag steady while the window moves under the pointer. A press
        // at (500,300) with the window at (450,280) stores (50,20), so a move to (520,310) places
        // the window at (470,290).
        const QPoint ptGlobal = pMouse->globalPosition().toPoint();
        if (pEvent->type() == QEvent::MouseButtonPress && pMouse->button() == Qt::LeftButton) {
            m_bDragging = true;
            m_ptDragStart = ptGlobal - m_pWnd->pos();
        } else if (m_bDragging && (pMouse->buttons() & Qt::LeftButton)) {
            m_pWnd->move(ptGlobal - m_ptDragStart);
        }
        OnHitTest(m_pWnd->childAt(m_pWnd->mapFromGlobal(ptGlobal)));
        // Mouse events on the window and cells are consumed; those on the spinner widget itself go
        // on to it.
        return pWatched != m_pSpin;
    }
    case QEvent::MouseButtonRelease:
        m_bDragging = false;
        return pWatched != m_pSpin;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A focus frame round the day with the keyboard (the cells' colours hide any of their own).
        auto* pFrame = m_pWnd->findChild<QFocusFrame*>("dayFocus", Qt::FindDirectChildrenOnly);
        // The title is also a QLabel and is excluded; the window and the spinner are not labels.
        if (auto* pCell = qobject_cast<QLabel*>(pWatched); pCell && pCell != m_pTitle && pFrame) {
            const bool bIn = pEvent->type() == QEvent::FocusIn;
            pFrame->setWidget(bIn ? pCell : nullptr);
            pFrame->setVisible(bIn);
        }
        break;
    }
    case QEvent::KeyPress: {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        // Escape and F6 are handled from any filtered widget, whichever has the keyboard.
        if (nKey == Qt::Key_Escape) {
            OnCloseKey();
            return true;
        }
        if (nKey == Qt::Key_F6) {
            OnCalendarKeys();
            return true;
        }
        if (pWatched == m_pSpin && (nKey == Qt::Key_Left || nKey == Qt::Key_Right)) {
            OnDeltaposSpin(nKey == Qt::Key_Right ? -1 : +1);
            return true;
        }
        const QVariant id = pWatched->property("controlId");
        // Arrow, page and Enter keys act only when the watched widget is a day cell.
        if (pWatched != m_pWnd && id.isValid() && Cell(id.toInt()) == pWatched) {
            switch (nKey) {
            case Qt::Key_Left:
            case Qt::Key_Right:
                MoveFocus(nKey == Qt::Key_Left ? -1 : +1, false);
                return true;
            case Qt::Key_Up:
            case Qt::Key_Down:
                // Up and Down move by a week.
                MoveFocus(nKey == Qt::Key_Up ? -7 : +7, false);
                return true;
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                MoveFocus(nKey == Qt::Key_PageUp ? -1 : +1, true);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                OnEnterDay(id.toInt());
                return true;
            default:
                break;
            }
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}
