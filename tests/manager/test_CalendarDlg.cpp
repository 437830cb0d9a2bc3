// The calendar window beside the form: showing and hiding, colours, month steps, hover with Smart
// Calendar, dragging, the close key, refills and the opening by setting.
#include "CCalendarDlg.h"
#include "CFormDialogs.h"
#include "ViewTestKit.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {
class CalendarDlgTest : public CViewFixture {
protected:
    void StartWith(const std::string& strIni = "") {
        if (!strIni.empty())
            WriteIni(strIni);
        // Today is Friday 10 May 2024; one-time events on the 10th, 15th and twice on the 20th, a weekly
        // event stored on the 14th.
        WriteEvents(EventsBytes({{2024, 5, 10, 4, "today's", 0},
                                 {2024, 5, 15, 4, "fifteenth", 0},
                                 {2024, 5, 20, 4, "first on 20", 0},
                                 {2024, 5, 20, 4, "second on 20", 0}},
                                {{2024, 5, 14, 0, "weekly", 1}}));
        Start();
        m_pDialogs = CFormDialogs::Attach(*m_pFrame);
        m_pCal = m_pDialogs->m_pCalendar;
    }
    QAction* CalendarAction() const { return m_pFrame->Action(CMainFrame::ID_CALENDAR); }
    // The cell that shows day d in the open window.
    QLabel* Day(int nDay) const {
        for (int id = CCalendarMonth::FIRST_CELL;
             id < CCalendarMonth::FIRST_CELL + CCalendarMonth::CELL_COUNT; ++id)
            if (m_pCal->Cell(id)->text() == QString::number(nDay))
                return m_pCal->Cell(id);
        return nullptr;
    }
    QString Colour(int nDay) const { return Day(nDay)->property("cellColour").toString(); }
    void Hover(QWidget* p) const {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), p->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(p, &move);
    }
    std::string Shown() const { return Child<QPlainTextEdit>("noteEdit")->toPlainText().toStdString(); }

    CFormDialogs* m_pDialogs = nullptr;
    CCalendarDlg* m_pCal = nullptr;
};
} // namespace

TEST_F(CalendarDlgTest, ShownBesideTheFormWithTodayAndEventDays) {
    StartWith();
    ASSERT_TRUE(CalendarAction()->isEnabled());
    EXPECT_FALSE(CalendarAction()->isChecked());
    CalendarAction()->trigger();
    ASSERT_TRUE(m_pCal->IsWindow());
    EXPECT_EQ(m_pView->IsCalendarShown(), 1);
    EXPECT_TRUE(CalendarAction()->isChecked());
    QDialog* pWnd = m_pCal->Window();
    EXPECT_TRUE(pWnd->isVisible());
    EXPECT_TRUE(pWnd->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_GE(pWnd->geometry().left(), m_pView->mapToGlobal(QPoint(m_pView->width(), 0)).x());
    EXPECT_EQ(pWnd->findChild<QLabel*>("monthTitle")->text(), "May, 2024");

    // May 2024 starts on a Wednesday: day 1 in the third column of the first row.
    EXPECT_EQ(Day(1)->property("controlId").toInt(), 1062);
    EXPECT_EQ(Day(31)->property("controlId").toInt(), 1062 + 30);
    EXPECT_EQ(m_pCal->Cell(1061)->text(), "");
    EXPECT_EQ(Colour(10), "red") << "today wins over its event";
    EXPECT_EQ(Day(10)->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(Colour(15), "yellow");
    EXPECT_EQ(Day(15)->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(Colour(14), "yellow");
    EXPECT_EQ(Colour(21), "") << "the weekly event is marked on its stored date only";
    EXPECT_EQ(Colour(11), "");

    // The right-hand arrow is the next month; today's place is not red there.
    QTest::mouseClick(pWnd->findChild<QToolButton*>("nextMonth"), Qt::LeftButton);
    EXPECT_EQ(pWnd->findChild<QLabel*>("monthTitle")->text(), "June, 2024");
    for (int d = 1; d <= 30; ++d)
        EXPECT_EQ(Colour(d), "") << d;
    EXPECT_EQ(m_pCal->Cell(1060)->text(), "") << "May's days are blanked";
    QTest::mouseClick(pWnd->findChild<QToolButton*>("previousMonth"), Qt::LeftButton);
    QTest::mouseClick(pWnd->findChild<QToolButton*>("previousMonth"), Qt::LeftButton);
    EXPECT_EQ(pWnd->findChild<QLabel*>("monthTitle")->text(), "April, 2024");

    // Hidden and shown again: back at today's month.
    CalendarAction()->trigger();
    EXPECT_FALSE(m_pCal->IsWindow());
    EXPECT_EQ(m_pView->IsCalendarShown(), 0);
    EXPECT_FALSE(CalendarAction()->isChecked());
    CalendarAction()->trigger();
    EXPECT_EQ(m_pCal->Window()->findChild<QLabel*>("monthTitle")->text(), "May, 2024");
}

TEST_F(CalendarDlgTest, HoverShowsTheFirstEventOfAYellowDay) {
    StartWith();
    CalendarAction()->trigger();
    Hover(Day(20));
    EXPECT_EQ(Shown(), "first on 20");
    EXPECT_NE(m_pView->Mode(), EFormMode::Add);
    EXPECT_EQ(ActionCaption(), "SEARCH...");
    EXPECT_EQ(m_pView->Engine().List(), CZeltoView::LIST_ONETIME);
    Hover(Day(14));
    EXPECT_EQ(Shown(), "weekly");
    EXPECT_EQ(m_pView->Engine().List(), CZeltoView::LIST_PERIODIC);
    Hover(Day(11)); // not yellow
    EXPECT_EQ(Shown(), "weekly");

    // Not in edit mode.
    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    ASSERT_EQ(m_pView->Mode(), EFormMode::Edit);
    Hover(Day(15));
    EXPECT_EQ(Shown(), "weekly");
    PressAction(); // finish editing

    // With Smart Calendar off, nothing.
    m_pFrame->Action(CMainFrame::ID_SMART_CALENDAR)->trigger();
    ASSERT_EQ(m_pView->SmartCalendar(), 0);
    Hover(Day(15));
    EXPECT_NE(Shown(), "fifteenth");
    m_pFrame->Action(CMainFrame::ID_SMART_CALENDAR)->trigger();
    Hover(Day(15));
    EXPECT_EQ(Shown(), "fifteenth");

    // Not in search mode (a search whose one hit is the shown event).
    const CFormEngine& engine = m_pView->Engine();
    ASSERT_TRUE(m_pView->StartSearch({static_cast<std::uint32_t>(
        2 * (engine.Position() - 1) + (engine.List() == CZeltoView::LIST_PERIODIC))}));
    Hover(Day(20));
    EXPECT_EQ(Shown(), "fifteenth");
}

TEST_F(CalendarDlgTest, DraggedByACellAndClosedByEscape) {
    StartWith();
    CalendarAction()->trigger();
    QDialog* pWnd = m_pCal->Window();
    const QPoint ptBefore = pWnd->pos();
    QWidget* pCell = Day(3);
    const QPoint ptGrab = pCell->mapToGlobal(QPoint(4, 4));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(ptGrab), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pCell, &press);
    const QPoint ptTo = ptGrab + QPoint(30, 12);
    QMouseEvent move(QEvent::MouseMove, QPointF(34, 16), QPointF(ptTo), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pCell, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(34, 16), QPointF(ptTo), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pCell, &release);
    EXPECT_EQ(pWnd->pos(), ptBefore + QPoint(30, 12));

    QTest::keyClick(pWnd->findChild<QWidget*>("monthSpin"), Qt::Key_Escape);
    EXPECT_FALSE(m_pCal->IsWindow());
    EXPECT_EQ(m_pView->IsCalendarShown(), 0);
    EXPECT_FALSE(CalendarAction()->isChecked());
    // The command shows it again at once, with no complaint.
    CalendarAction()->trigger();
    EXPECT_TRUE(m_pCal->IsWindow());
    EXPECT_TRUE(m_sink.m_arrMessages.empty());
}

TEST_F(CalendarDlgTest, RefilledAfterAnAdd) {
    StartWith("[autosave]\nadd=0\n");
    CalendarAction()->trigger();
    EXPECT_EQ(Colour(25), "");
    Enter(25, 5, 2024, "party");
    PressAction();
    ASSERT_EQ(m_pView->GetDocument().m_arrOneTime.size(), 5U);
    EXPECT_EQ(Colour(25), "yellow");
}

TEST_F(CalendarDlgTest, OpensOnceByTheSetting) {
    StartWith("[Default]\nCalendar=1\n");
    // The day field got the focus when the form opened in add mode.
    QTest::qWait(20);
    ASSERT_TRUE(m_pCal->IsWindow());
    EXPECT_EQ(m_pView->IsCalendarShown(), 1);
    EXPECT_TRUE(CalendarAction()->isChecked());
    CalendarAction()->trigger();
    Edit("monthEdit")->setFocus();
    Edit("dayEdit")->setFocus();
    EXPECT_FALSE(m_pCal->IsWindow()) << "only once per run";
}

TEST_F(CalendarDlgTest, AWindowLeftBehindIsReported) {
    StartWith();
    m_pCal->Create(); // a window the view does not know of
    CalendarAction()->trigger();
    EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{"Problems displaying calendar."});
    EXPECT_EQ(m_sink.m_arrMessages[0].icon, EMsgIcon::Exclamation);
    EXPECT_EQ(m_pView->IsCalendarShown(), 0);
    m_sink.Clear();
    m_pCal->OpenBySetting();
    EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{"Problems with calendar."});
}
