// The month calendar beside the form: a window without title bar (template 134), six rows of seven day
// cells (1060..1101, Monday first), today on red, event days on yellow, a horizontal spinner (1010)
// whose right-hand arrow goes to the next month. Dragged by any point; with Smart Calendar on, moving
// over a yellow day shows that day's first event in the form. The view keeps one object for its life;
// only the window comes and goes.
// From the keyboard: "Calendar Days" (F6) moves the keyboard to the days and back; the arrow keys go
// from day to day (across months), Page Up and Page Down by months, Enter shows the day's first event,
// Escape closes. Each day is named for screen readers with its date and whether it is today or holds
// events.
#pragma once

#include "CCalendarMonth.h"

#include <QDialog>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <array>

class CZeltoView;

class QLabel;
class QToolButton;
class QWidget;

class CCalendarDlg : public QObject {
    Q_OBJECT
public:
    explicit CCalendarDlg(CZeltoView& view);
    ~CCalendarDlg() override;

    // Creates and shows the window at today's month; false when it exists already.
    bool Create();
    void DestroyWindow();
    bool IsWindow() const { return !m_pWnd.isNull(); }
    QDialog* Window() const { return m_pWnd; }

    // The view's side: "Calendar" (32776) shows or hides; the setting "Calendar" opens it once.
    void OnCalendar();
    void OpenBySetting();

    // Fills the displayed month again (after an add, edit or delete), without blanking the grid.
    void Refill();
    // The spinner's step: negative (right-hand arrow, Right key) next month, positive previous.
    void OnDeltaposSpin(int nDelta);
    // Pointer over (or button down on) a child: with Smart Calendar on, a yellow day shows its first event.
    void OnHitTest(QWidget* pChild);
    // Escape: the window goes and the view's flag and check mark follow.
    void OnCloseKey();
    // "Calendar Days" (F6): from the form to the calendar's days (opening it first), or back.
    void OnCalendarKeys();
    // The keyboard on the day nDay of the displayed month (its last day when nDay lies beyond it).
    void FocusDay(int nDay);
    // The day cell with the keyboard focus moves by nDays (a whole month with bMonth), across months.
    void MoveFocus(int nDays, bool bMonth);
    // Enter on a day: the form shows its first event (nothing in edit or search mode, or on a day
    // without events); the cell's name then says the event.
    void OnEnterDay(int nCellId);
    // A day's name: "24 December 2026, today, has events".
    QString DayName(int nCellId) const;

    QLabel* Cell(int nCellId) const;

    int m_bSmart = 1;
    CCalendarMonth m_month; // displayed month, today's cell, event cells
    std::string m_strTitle;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FillMonth();       // fill, title, colours, names; the keyboard stays where it is
    int FocusedDay() const; // the day of the cell with the focus, 0 for none
    void ApplyColours();
    void Show(bool bBySetting);

    CZeltoView& m_view;
    QPointer<QDialog> m_pWnd;
    QLabel* m_pTitle = nullptr;
    std::array<QLabel*, CCalendarMonth::CELL_COUNT> m_arrCells{};
    QWidget* m_pSpin = nullptr;
    QPoint m_ptDragStart; // pointer minus window origin while a button is down
    bool m_bDragging = false;
};
