// A note stored with the CR LF of the Windows programs is shown by the notifier's form in two lines.
#include "CMainFrame.h"
#include "EngineFixture.h"
#include "FakeScreenSaver.h"
#include "FakeTrayIcon.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

class NoteLinesTest : public EngineTest {};

TEST_F(NoteLinesTest, ACrLfNoteShowsAsTwoLines) {
    Add(2026, 9, 30, 0, "Line one\r\nLine two");
    FakeTrayIcon tray;
    FakeScreenSaver screenSaver;
    m_clock.Set(LocalAt(2026, 9, 30, 8));
    CMainFrame frame(SPirkoContext{m_doc, *m_profile, m_clock, m_messages, m_sounds, m_shell, tray,
                                   screenSaver, m_strFolder, "/opt/zelto/bin/", nullptr});
    frame.InitialUpdateFrame();
    auto* pNote = frame.findChild<QPlainTextEdit*>("noteEdit");
    ASSERT_NE(pNote, nullptr);
    ASSERT_EQ(pNote->document()->blockCount(), 2);
    EXPECT_EQ(pNote->document()->firstBlock().text(), "Line one");
    EXPECT_EQ(pNote->document()->lastBlock().text(), "Line two");
}

} // namespace
