// The entry form driven as a user drives it: checks and their messages, adding, editing, moving events
// between the lists, deleting, browsing, ordering, the animation.
#include "CAnimationFrames.h"
#include "ViewTestKit.h"

#include <QApplication>
#include <QImage>

namespace {

using Kind = FakeSoundService::EKind;

// Adds nothing to CViewFixture, whose clock, document, message sink, files and start-up the tests
// use; several tests rely on its day being 10 May 2024, as the fresh form's date shows.
class ZeltoViewForm : public CViewFixture {};

// One-time events A (2024-06-01), B (2024-06-02), C (2024-06-03), no periodic events.
std::string ThreeOneTime() {
    return EventsBytes({{2024, 6, 1, 4, "A", 0}, {2024, 6, 2, 4, "B", 0}, {2024, 6, 3, 4, "C", 0}}, {});
}

TEST_F(ZeltoViewForm, DateChecksRefuseWarnOrAccept) {
    struct SCase {
        int nDay, nMonth, nYear;
        const char* pszFrequency;
        std::vector<std::string> arrMessages; // in order
        bool bAdded;
    };
    const char* kRefused = "Please reconsider the date!";
    const char* kWarning =
        "WARNING: Some months do not have the specified day\nand notifications might be skipped!";
    // A date that does not exist is refused for a one-time event. A monthly event on the 30th or
    // 31st is still added, but with a warning, since some months lack that day. 29 February passes
    // in 2000 but not in 2001, and it passes yearly in 2004.
    const SCase arrCases[] = {
        {29, 2, 2001, "onceRadio", {kRefused}, false},   {29, 2, 2000, "onceRadio", {}, true},
        {29, 2, 2004, "annualyRadio", {}, true},         {31, 4, 2024, "onceRadio", {kRefused}, false},
        {31, 5, 2024, "monthlyRadio", {kWarning}, true}, {29, 1, 2025, "weeklyRadio", {}, true},
        {30, 6, 2024, "monthlyRadio", {kWarning}, true},
    };
    WriteIni("[autosave]\nadd=0\n"); // keep the file out of it: every add stays in memory
    Start();
    size_t nEvents = 0;
    for (const SCase& c : arrCases) {
        SCOPED_TRACE(testing::Message()
                     << c.nDay << "." << c.nMonth << "." << c.nYear << " " << c.pszFrequency);
        m_sink.Clear();
        Enter(c.nDay, c.nMonth, c.nYear, "Check", c.pszFrequency);
        PressAction();
        EXPECT_EQ(m_sink.Texts(), c.arrMessages);
        if (!c.arrMessages.empty()) {
            // The icon tells the outcomes apart: a stop icon for a refusal, an exclamation mark
            // for a warning after which the event is still added.
            EXPECT_EQ(m_sink.m_arrMessages[0].icon, c.bAdded ? EMsgIcon::Exclamation : EMsgIcon::Stop);
        }
        nEvents += c.bAdded ? 1 : 0;
        // Both lists are counted because the frequency decides which list an added event joins.
        EXPECT_EQ(m_doc.m_arrOneTime.size() + m_doc.m_arrPeriodic.size(), nEvents);
        EXPECT_EQ(ActionCaption(), "REMEMBER  IT");
        // While nothing has been added the mode pane keeps the today count, zero here; after the
        // first add it shows add mode.
        EXPECT_EQ(ModeText(), nEvents == 0 ? "   0 - TODAY" : "  ADD  MODE");
    }
}

TEST_F(ZeltoViewForm, EmptyNoteIsRefusedOnlyAfterTheDateCheck) {
    Start();
    Enter(31, 4, 2024, "");
    PressAction();
    // The date is checked before the note, so an empty note on 31 April brings only the date
    // message.
    ASSERT_EQ(m_sink.Texts(), std::vector<std::string>{"Please reconsider the date!"});

    m_sink.Clear();
    TypeInto("dayEdit", "30");
    PressAction();
    ASSERT_EQ(m_sink.m_arrMessages.size(), 1u);
    EXPECT_EQ(m_sink.m_arrMessages[0].strText, "Note is missing!");
    EXPECT_EQ(m_sink.m_arrMessages[0].icon, EMsgIcon::Information);
    EXPECT_TRUE(m_doc.m_arrOneTime.empty());
    EXPECT_EQ(EventsFile(), ""); // nothing saved: the file is still the empty one of the first start
}

TEST_F(ZeltoViewForm, OtherWithoutPeriodicityIsRefused) {
    Start();
    WithModalsClosed([&] { Enter(12, 5, 2024, "Every now and then", "otherRadio"); });
    auto* pLabel = Child("periodicityLabel");
    EXPECT_TRUE(pLabel->property("warning").toBool()) << "the label is yellow while no periodicity is chosen";
    PressAction();
    ASSERT_EQ(m_sink.m_arrMessages.size(), 1u);
    EXPECT_EQ(m_sink.m_arrMessages[0].strText, "Please specify the custom periodicity!");
    EXPECT_EQ(m_sink.m_arrMessages[0].icon, EMsgIcon::Information);
    EXPECT_TRUE(m_doc.m_arrPeriodic.empty());

    // With a periodicity (every 2 weeks) it goes in, and the label loses its warning colour.
    m_sink.Clear();
    m_pView->ApplyCustomPeriod(1022);
    EXPECT_FALSE(pLabel->property("warning").toBool());
    PressAction();
    EXPECT_TRUE(m_sink.Texts().empty());
    ASSERT_EQ(m_doc.m_arrPeriodic.size(), 1u);
    EXPECT_EQ(m_doc.m_arrPeriodic[0]->m_nCustomPeriod, 1022);
    EXPECT_EQ(m_doc.m_arrPeriodic[0]->m_nFrequency, FREQ_OTHER);
}

TEST_F(ZeltoViewForm, NumberFieldChecksStopTheReadAtTheFailingField) {
    struct SCase {
        const char* pszField;
        const char* pszText;
        const char* pszMessage;
    };
    // Each case spoils one field of an otherwise valid form; an out-of-range number names the
    // field's range, and an empty day gets the plain integer message.
    const SCase arrCases[] = {
        {"dayEdit", "32", "Please enter an integer between 1 and 31."},
        {"dayEdit", "", "Please enter an integer."},
        {"monthEdit", "13", "Please enter an integer between 1 and 12."},
        {"yearEdit", "2038", "Please enter an integer between 1997 and 2037."},
        {"advanceEdit", "100", "Please enter an integer between 0 and 99."},
    };
    Start();
    for (const SCase& c : arrCases) {
        SCOPED_TRACE(c.pszField + std::string("=") + c.pszText);
        // Enter refills the whole form with a valid date and note before the one bad value is
        // typed, so each case fails at its own field only.
        Enter(15, 5, 2024, "Field check");
        TypeInto(c.pszField, c.pszText);
        m_sink.Clear();
        PressAction();
        ASSERT_EQ(m_sink.m_arrMessages.size(), 1u);
        EXPECT_EQ(m_sink.m_arrMessages[0].strText, c.pszMessage);
        EXPECT_EQ(m_sink.m_arrMessages[0].icon, EMsgIcon::Exclamation);
        // The focus is put on the failing field so the user can correct it there.
        EXPECT_EQ(QApplication::focusWidget(), Edit(c.pszField));
        EXPECT_TRUE(m_doc.m_arrOneTime.empty());
        // Nothing is added, so the mode pane still shows the today count of zero.
        EXPECT_EQ(ModeText(), "   0 - TODAY");
    }
    // The note was read before the day: it keeps the new text, as the day keeps its out-of-range number.
    EXPECT_EQ(m_pView->Note(), "Field check");
}

TEST_F(ZeltoViewForm, AddingWritesTheFileAndResetsTheForm) {
    Start();
    Enter(20, 5, 2024, "Dentist", "onceRadio", 3);
    QTest::keyClick(Edit("advanceEdit"), Qt::Key_Return); // Enter outside the note presses the button
    EXPECT_TRUE(m_sink.Texts().empty());
    // No ini is written, so the add is saved at once. Traced against Enter: the fourth field is
    // the last value given to Enter, 3 here, and the last field is the frequency, 0 for a one-time
    // event.
    EXPECT_EQ(EventsFile(), EventsBytes({{2024, 5, 20, 3, "Dentist", 0}}, {}));
    EXPECT_FALSE(m_pView->Engine().IsModified());
    // A fresh form for the next event, dated today, in add mode after the new event's list.
    EXPECT_EQ(ModeText(), "  ADD  MODE");
    EXPECT_EQ(Edit("dayEdit")->text(), "10");
    EXPECT_EQ(Edit("monthEdit")->text(), "5");
    EXPECT_EQ(Child<QPlainTextEdit>("noteEdit")->toPlainText(), "");
    // Position 2 is one past the single event of the list just added to, which is the slot the
    // next new event takes.
    EXPECT_EQ(Edit("positionEdit")->text(), "2");
    EXPECT_EQ(QApplication::focusWidget(), Edit("dayEdit"));
}

TEST_F(ZeltoViewForm, WeeklyAddedWhileOneTimeListIsShownGoesToThePeriodicList) {
    WriteEvents(ThreeOneTime());
    Start();
    Click("oneTimeButton");
    EXPECT_EQ(ModeText(), "   ONE TIME");
    // Ctrl+N switches to add mode, and position 4 is one past the three events of the shown list.
    QTest::keyClick(m_pFrame.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(ModeText(), "  ADD  MODE");
    EXPECT_EQ(Edit("positionEdit")->text(), "4");
    Enter(13, 5, 2024, "Choir", "weeklyRadio", 2);
    PressAction();
    EXPECT_TRUE(m_sink.Texts().empty());
    ASSERT_EQ(Notes(m_doc.m_arrPeriodic), std::vector<std::string>{"Choir"});
    EXPECT_EQ(m_doc.m_arrOneTime.size(), 3u);
    // The shown list follows the new event from the one-time list to the periodic one, and
    // position 2 is again one past its single event.
    EXPECT_EQ(m_pView->Engine().List(), CZeltoView::LIST_PERIODIC);
    EXPECT_EQ(Edit("positionEdit")->text(), "2");
    // Saved before the date update: the file holds the date as entered (a Monday, weekly = 1).
    EXPECT_EQ(EventsFile(),
              EventsBytes({{2024, 6, 1, 4, "A", 0}, {2024, 6, 2, 4, "B", 0}, {2024, 6, 3, 4, "C", 0}},
                          {{2024, 5, 13, 2, "Choir", 1}}));
}

TEST_F(ZeltoViewForm, EditingOneTimeIntoWeeklyMovesItToThePeriodicList) {
    WriteEvents(EventsBytes({{2024, 6, 1, 4, "A", 0}, {2024, 6, 2, 4, "B", 0}},
                            {{2024, 5, 11, 4, "Market", 1}})); // a Saturday
    // Autosave after an edit is switched on, so the file shows the edited event at once.
    WriteIni("[autosave]\nedit=1\n");
    Start();
    Click("oneTimeButton");
    EXPECT_FALSE(Child("weeklyRadio")->isEnabled()) << "frequency buttons are locked while browsing";
    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    EXPECT_EQ(ModeText(), "  EDIT  MODE");
    EXPECT_EQ(ActionCaption(), "FINISH  EDITING");
    EXPECT_TRUE(Child("weeklyRadio")->isEnabled());
    // An edited event may lose its note.
    TypeNote("");
    Click("weeklyRadio");
    PressAction();
    EXPECT_TRUE(m_sink.Texts().empty());
    // The switch to weekly takes event A out of the one-time list, leaving B, and puts it in the
    // periodic list beside Market.
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), std::vector<std::string>{"B"});
    ASSERT_EQ(m_doc.m_arrPeriodic.size(), 2u);
    EXPECT_EQ(m_pView->Engine().List(), CZeltoView::LIST_PERIODIC);
    EXPECT_EQ(ModeText(), "   PERIODIC");
    EXPECT_EQ(ActionCaption(), "SEARCH...");
    // After the edit the view browses the periodic list from its first position instead of staying
    // in edit mode.
    EXPECT_EQ(Edit("positionEdit")->text(), "1");
    EXPECT_EQ(m_pView->Note(), m_doc.m_arrPeriodic[0]->m_strNote) << "the first periodic event is shown";
    // Saved right after the edit, before dates moved on and lists were ordered.
    EXPECT_EQ(EventsFile(), EventsBytes({{2024, 6, 2, 4, "B", 0}},
                                        {{2024, 5, 11, 4, "Market", 1}, {2024, 6, 1, 4, "", 1}}));
}

TEST_F(ZeltoViewForm, DeletingSecondLastAndOnlyEvent) {
    WriteEvents(ThreeOneTime());
    WriteIni("[autosave]\ndel=1\n");
    Start();
    Click("oneTimeButton");
    Browse("downArrow");
    EXPECT_EQ(Edit("positionEdit")->text(), "2");
    EXPECT_EQ(m_pView->Note(), "B");

    // The second of three: the former third now stands at position 2.
    m_pFrame->Action(CMainFrame::ID_DELETE_ACTIVE)->trigger();
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Edit("positionEdit")->text(), "2");
    EXPECT_EQ(Child<QPlainTextEdit>("noteEdit")->toPlainText(), "C");
    EXPECT_EQ(ModeText(), "   ONE TIME");
    // With del=1 in the ini each delete writes the file at once.
    EXPECT_EQ(EventsFile(), EventsBytes({{2024, 6, 1, 4, "A", 0}, {2024, 6, 3, 4, "C", 0}}, {}));

    // The last one: the list's first is shown.
    m_pFrame->Action(CMainFrame::ID_DELETE_ACTIVE)->trigger();
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), std::vector<std::string>{"A"});
    EXPECT_EQ(Edit("positionEdit")->text(), "1");
    EXPECT_EQ(m_pView->Note(), "A");

    // The only one: back to add mode with a fresh form.
    m_pFrame->Action(CMainFrame::ID_DELETE_ACTIVE)->trigger();
    EXPECT_TRUE(m_doc.m_arrOneTime.empty());
    EXPECT_EQ(ModeText(), "  ADD  MODE");
    EXPECT_EQ(ActionCaption(), "REMEMBER  IT");
    EXPECT_FALSE(m_pFrame->Action(CMainFrame::ID_DELETE_ACTIVE)->isEnabled());
    // After the last delete the file is rewritten, not emptied: four zero bytes remain.
    EXPECT_EQ(EventsFile(), std::string(4, '\0'));
    EXPECT_TRUE(m_sink.Texts().empty()) << "no question is asked";
}

TEST_F(ZeltoViewForm, BrowsingBeforeAnyListAndAtTheEnds) {
    WriteEvents(ThreeOneTime());
    Start();
    for (const char* pszArrow : {"upArrow", "downArrow"}) {
        m_sink.Clear();
        // Before a list is chosen, both arrows give the same hint instead of moving.
        Browse(pszArrow);
        ASSERT_EQ(m_sink.m_arrMessages.size(), 1u);
        EXPECT_EQ(m_sink.m_arrMessages[0].strText, "Please choose between 'Periodic' and 'One Time' Events.");
        EXPECT_EQ(m_sink.m_arrMessages[0].icon, EMsgIcon::Information);
    }
    m_sink.Clear();
    Click("periodicButton");
    EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{"No 'Periodic Events' present."});
    // An empty periodic list is refused, and the view stays on no list.
    EXPECT_EQ(m_pView->Engine().List(), CZeltoView::LIST_NONE);

    m_sink.Clear();
    Click("oneTimeButton");
    Browse("upArrow"); // already first: stays
    EXPECT_EQ(m_pView->Note(), "A");
    // The keyboard works on the focused spinner: Down, Down, Down (no further than the last).
    Child("browseSpin")->setFocus();
    // With three events in the list, the third press finds nothing beyond C and stays there
    // without a message.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(Child("browseSpin"), Qt::Key_Down);
    EXPECT_EQ(m_pView->Note(), "C");
    EXPECT_EQ(Edit("positionEdit")->text(), "3");
    EXPECT_TRUE(m_sink.Texts().empty());

    // From add mode at the end of the list the up arrow shows the last event and leaves add mode.
    QTest::keyClick(m_pFrame.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(ModeText(), "  ADD  MODE");
    Browse("upArrow");
    EXPECT_EQ(m_pView->Note(), "C");
    EXPECT_EQ(ModeText(), "   ONE TIME");
    EXPECT_EQ(ActionCaption(), "SEARCH...");
    // Going back to browsing locks the date spinners again.
    EXPECT_FALSE(Child("daySpin")->isEnabled());
}

TEST_F(ZeltoViewForm, BrowseModeKeepsTheFieldsFromTyping) {
    WriteEvents(ThreeOneTime());
    Start();
    EXPECT_EQ(Edit("yearEdit")->cursor().shape(), Qt::IBeamCursor);
    Click("oneTimeButton");
    EXPECT_EQ(Edit("yearEdit")->cursor().shape(), Qt::ArrowCursor) << "an arrow everywhere while browsing";
    QTest::mouseClick(Edit("yearEdit"), Qt::LeftButton);
    // A click on a field while browsing hands the focus to the browse spinner, so typed digits
    // never reach the year.
    EXPECT_EQ(QApplication::focusWidget(), Child("browseSpin"));
    QTest::keyClicks(QApplication::focusWidget(), "1999");
    EXPECT_EQ(Edit("yearEdit")->text(), "2024");
    // "Notify me" clicks are undone.
    auto* pNotify = Child<QAbstractButton>("notifyCheck");
    ASSERT_TRUE(pNotify->isChecked());
    QTest::mouseClick(pNotify, Qt::LeftButton);
    EXPECT_TRUE(pNotify->isChecked());
    // The stored event's year is untouched as well.
    EXPECT_EQ(m_doc.m_arrOneTime[0]->m_nYear, 2024);
}

TEST_F(ZeltoViewForm, DateSpinnersStepTheirFieldsWithinRange) {
    struct SCase {
        const char* pszField;
        const char* pszSpin;
        const char* pszStart;
        const char* pszArrow;
        int nClicks;
        const char* pszEnd;
    };
    // Each spinner stops at its field's bound, as the range messages above give them: day 1 to 31,
    // month up to 12, year 1997 to 2037. Extra clicks past a bound leave the field at that bound.
    const SCase arrCases[] = {
        {"dayEdit", "daySpin", "30", "upArrow", 3, "31"},
        {"dayEdit", "daySpin", "2", "downArrow", 3, "1"},
        {"monthEdit", "monthSpin", "11", "upArrow", 1, "12"},
        {"yearEdit", "yearSpin", "2036", "upArrow", 2, "2037"},
        {"yearEdit", "yearSpin", "1998", "downArrow", 5, "1997"},
    };
    Start();
    for (const SCase& c : arrCases) {
        TypeInto(c.pszField, c.pszStart);
        // The arrows are found as named children of each spinner widget.
        QWidget* pArrow = Child(c.pszSpin)->findChild<QWidget*>(c.pszArrow);
        for (int i = 0; i < c.nClicks; ++i)
            QTest::mouseClick(pArrow, Qt::LeftButton);
        EXPECT_EQ(Edit(c.pszField)->text(), c.pszEnd) << c.pszField << " from " << c.pszStart;
    }
    // The arrow keys step the field that has the focus.
    TypeInto("monthEdit", "5");
    QTest::keyClick(Edit("monthEdit"), Qt::Key_Up);
    EXPECT_EQ(Edit("monthEdit")->text(), "6");
}

TEST_F(ZeltoViewForm, OldOneTimeEventsArePurgedAtStartWhenAsked) {
    struct SCase {
        const char* pszIni;
        int nHour;
        std::vector<std::string> arrKept;
    };
    // Today is 10 May 2024; 9 April lies 31 days back, 10 April 30 days.
    const SCase arrCases[] = {
        {"[Auto Delete]\nDelete=1\nPeriod=30\n", 13, {"Apr10", "May"}},
        {"[Auto Delete]\nDelete=0\nPeriod=30\n", 13, {"Apr9", "Apr10", "May"}},
        {"[Auto Delete]\nDelete=1\nPeriod=30\n", 11, {"Apr9", "Apr10", "May"}}, // before noon: 30 days
        {"[Auto Delete]\nDelete=1\nPeriod=40\n", 13, {"Apr9", "Apr10", "May"}},
    };
    // Each round the frame is closed and the document cleared, so that every case starts from its
    // own ini, file and hour.
    for (const SCase& c : arrCases) {
        SCOPED_TRACE(c.pszIni);
        if (m_pFrame) {
            m_pFrame->close();
            m_pFrame.reset();
        }
        m_doc.DeleteContents();
        WriteIni(c.pszIni);
        WriteEvents(EventsBytes(
            {{2024, 4, 9, 0, "Apr9", 0}, {2024, 4, 10, 0, "Apr10", 0}, {2024, 5, 20, 0, "May", 0}}, {}));
        // The hour matters: at 13:00 a 30-day period drops the event 31 days back, while at 11:00
        // it is kept.
        m_clock.Set(LocalTime(2024, 5, 10, c.nHour));
        Start();
        EXPECT_EQ(Notes(m_doc.m_arrOneTime), c.arrKept);
        EXPECT_FALSE(m_pView->Engine().IsModified()) << "the purge is no unsaved change";
        EXPECT_EQ(
            EventsFile().size(),
            EventsBytes(
                {{2024, 4, 9, 0, "Apr9", 0}, {2024, 4, 10, 0, "Apr10", 0}, {2024, 5, 20, 0, "May", 0}}, {})
                .size())
            << "and it is not saved at once";
    }
}

TEST_F(ZeltoViewForm, ListsAreOrderedAtStartUp) {
    WriteEvents(EventsBytes(
        {{2000, 5, 1, 0, "May", 0}, {1999, 12, 31, 0, "Eve", 0}, {2000, 1, 15, 0, "Jan", 0}}, {}));
    Start();
    Click("oneTimeButton");
    std::vector<std::string> arrSeen;
    for (int i = 0; i < 3; ++i) {
        arrSeen.push_back(m_pView->Note() + " " + Edit("yearEdit")->text().toStdString() + "-" +
                          Edit("monthEdit")->text().toStdString() + "-" +
                          Edit("dayEdit")->text().toStdString());
        Browse("downArrow");
    }
    // Browsing shows them sorted by date, and the month and day fields carry no leading zero.
    EXPECT_EQ(arrSeen, (std::vector<std::string>{"Eve 1999-12-31", "Jan 2000-1-15", "May 2000-5-1"}));
}

TEST_F(ZeltoViewForm, AnimationShowsUnsavedChangesInTwoFrames) {
    WriteIni("[autosave]\nadd=0\n");
    Start();
    // turn calls the timer handler six times and notes the frame shown after each call, which is
    // one full cycle of the animation.
    auto turn = [&] {
        std::vector<int> arr;
        for (int i = 0; i < 6; ++i) {
            m_pView->OnTimer();
            arr.push_back(m_pView->AnimationFrame());
        }
        return arr;
    };
    // With nothing unsaved the same six frames run in order.
    EXPECT_EQ(turn(), (std::vector<int>{178, 179, 180, 181, 182, 177}));
    Enter(20, 5, 2024, "Unsaved");
    PressAction();
    ASSERT_TRUE(m_pView->Engine().IsModified());
    // With an unsaved change, the second and fifth frames of the cycle are swapped for two other
    // frames, and the rest stay the same.
    EXPECT_EQ(turn(), (std::vector<int>{178, 183, 180, 181, 184, 177}));
    // What the icon control shows is the frame's picture, and the unsaved frames look different.
    const QImage shown = Child<QLabel>("animationIcon")->pixmap().toImage();
    // After a full turn the label shows the cycle's last frame.
    EXPECT_EQ(shown, CAnimationFrames::Frame(177).toImage());
    EXPECT_NE(CAnimationFrames::Frame(183).toImage(), CAnimationFrames::Frame(179).toImage());
    EXPECT_NE(CAnimationFrames::Frame(184).toImage(), CAnimationFrames::Frame(182).toImage());

    // Ctrl+S saves, which clears the flag and brings back the plain cycle.
    QTest::keyClick(m_pFrame.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(m_pView->Engine().IsModified());
    EXPECT_EQ(turn(), (std::vector<int>{178, 179, 180, 181, 182, 177}));
}

TEST_F(ZeltoViewForm, StatusTextsFollowTheShownEvent) {
    struct SCase {
        const char* pszTimeTag;
        const char* pszTime;
    };
    // Traced: an empty tag means all day. An active alarm's time is marked with '*', one that also
    // runs a program with '>', and an inactive one with spaces. The hour loses its leading zero.
    const SCase arrCases[] = {
        {"", " ALL  DAY"},
        {"[Time=07:30AM;010-x.wav]0", "* 7:30 AM"},
        {"[Time=11:05PM;000#]0", "  11:05 PM"},
        {"[Time=12:00PM;005-bell.wav]Task=/usr/bin/true]1", "> 12:00 PM"},
    };
    Start();
    for (const SCase& c : arrCases) {
        m_pView->ApplyTimeTag(c.pszTimeTag);
        EXPECT_EQ(m_pFrame->TimePane()->text(), c.pszTime) << c.pszTimeTag;
    }
    EXPECT_EQ(m_pFrame->SoundPane()->text(), "  NONE");
    m_pView->ApplyWaveTag("[Wave=bell.wav");
    EXPECT_EQ(m_pFrame->SoundPane()->text(), " SOUND");
    EXPECT_FALSE(m_pView->Engine().IsModified()) << "tags given to a new event change no stored event";
}

TEST_F(ZeltoViewForm, TodayCountInTheModePane) {
    // Today is Friday 10 May 2024: a one-time event today, a weekly one on Fridays, a monthly one on
    // the 10th count; an OTHER daily event and one on another day do not.
    WriteEvents(EventsBytes(
        {{2024, 5, 10, 0, "Today", 0}, {2024, 5, 11, 0, "Tomorrow", 0}},
        {{2024, 5, 3, 0, "Fridays", 1}, {2024, 4, 10, 0, "Tenth", 2}, {2024, 5, 10, 0, "Daily", 4 + 10}}));
    Start();
    // Three of the five events fall on today, so the mode pane shows that count instead of add
    // mode.
    EXPECT_EQ(ModeText(), "   3 - TODAY");
    EXPECT_EQ(ActionCaption(), "REMEMBER  IT");
    EXPECT_EQ(Edit("dayEdit")->text(), "10");
}

} // namespace
