// The manager's synchronization commands through its real window against a real Radicale: Settings >
// Synchronization... (calendars found, the account checked and stored, the password in a real keyring),
// File > Synchronize now (unsaved changes saved first, the pass's changes read back in), the pass after
// each save, and the messages for a refused password, an unreachable server and a refused certificate.
#include "CICalEventConverter.h"
#include "CProfile.h"
#include "CRadicale.h"
#include "CSecretService.h"
#include "CSyncCommand.h"
#include "CSyncSettingsDlg.h"
#include "SettingsKeys.h"
#include "ViewTestKit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>

namespace {

class ManagerSync : public CViewFixture {
protected:
    ManagerSync() {
        m_strExeFolder = std::string(ZELTO_BIN_DIR) + "/";
        m_clock.Set(LocalTime(2026, 12, 16, 9, 30));
    }
    void SetUp() override { ASSERT_EQ(m_server.Start(), ""); }

    CSyncCommand* Command() const { return m_pFrame->findChild<CSyncCommand*>("syncCommand"); }
    // Runs the event loop until fn() holds, at most the synchronizer's own bound for a request.
    template <class F> static bool WaitFor(F fn) {
        QElapsedTimer t;
        t.start();
        while (!fn() && t.elapsed() < 130000)
            QTest::qWait(20);
        return fn();
    }
    void WriteSyncIni(const QString& strCollection, const std::string& strMore = "") const {
        WriteIni(strMore + "[Sync]\nCollection=" + strCollection.toStdString() +
                 "\nUser=alice\nPasswordCommand=printf secret\n");
    }
    std::string Stored(const SStringKey& key) const {
        return CProfile(Folder() + "Zelto.ini").GetProfileString(key);
    }
    // The notes of the events a calendar of the server holds (read from its storage), sorted.
    std::vector<std::string> ServerNotes(const QString& strCalendarUrl) const {
        const QString strFolder = QString::fromStdString(m_server.Path("collections/collection-root")) +
                                  QUrl(strCalendarUrl).path();
        std::vector<std::string> arr;
        for (const QString& strName : QDir(strFolder).entryList({"*.ics"}, QDir::Files)) {
            CEvent ev;
            std::string strUid, strReason;
            if (m_converter.FromICalendar(ReadFile((strFolder + strName).toStdString()), ev, strUid,
                                          strReason))
                arr.push_back(ev.m_strNote);
        }
        std::sort(arr.begin(), arr.end());
        return arr;
    }
    std::vector<std::string> SortedNotes(const EventList& list) const {
        std::vector<std::string> arr = Notes(list);
        std::sort(arr.begin(), arr.end());
        return arr;
    }
    CSyncSettingsDlg* OpenSettings() {
        m_pFrame->Action(CMainFrame::ID_SYNC_SETTINGS)->trigger();
        CSyncSettingsDlg* pDlg = Command()->SettingsDialog();
        EXPECT_TRUE(pDlg && pDlg->isVisible());
        return pDlg;
    }
    static void Fill(CSyncSettingsDlg* pDlg, const QString& strUrl, const QString& strPassword,
                     const QString& strCommand = "") {
        pDlg->findChild<QLineEdit*>("addressEdit")->setText(strUrl);
        pDlg->findChild<QLineEdit*>("userEdit")->setText("alice");
        pDlg->findChild<QLineEdit*>("passwordEdit")->setText(strPassword);
        pDlg->findChild<QLineEdit*>("passwordCommandEdit")->setText(strCommand);
    }
    static void PressOk(CSyncSettingsDlg* pDlg) {
        QTest::mouseClick(pDlg->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    }
    void SyncNow() {
        m_pFrame->Action(CMainFrame::ID_FILE_SYNC)->trigger();
        ASSERT_TRUE(WaitFor([&] { return !Command()->IsRunning(); }));
    }

    CRadicale m_server;
    CICalEventConverter m_converter{m_clock};
};

TEST_F(ManagerSync, WithoutSetUpTheCommandsOfferTheSettingsAndSavesRunNothing) {
    WriteEvents("");
    Start();
    QStringList arrFile, arrSettings;
    for (QAction* p : m_pFrame->menuBar()->actions()[0]->menu()->actions())
        arrFile << p->text();
    for (QAction* p : m_pFrame->menuBar()->actions()[3]->menu()->actions())
        arrSettings << p->text();
    EXPECT_TRUE(arrFile.contains("S&ynchronize now")) << arrFile.join('|').toStdString();
    EXPECT_TRUE(arrSettings.contains("Synchronization...")) << arrSettings.join('|').toStdString();

    m_sink.Answer(IDNO);
    m_pFrame->Action(CMainFrame::ID_FILE_SYNC)->trigger();
    EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{
                                  "Synchronization with a calendar server is not set up.\nSet it up now?"});
    EXPECT_EQ(Command()->SettingsDialog(), nullptr);
    m_pFrame->Action(CMainFrame::ID_FILE_SYNC)->trigger(); // answered Yes
    ASSERT_NE(Command()->SettingsDialog(), nullptr);
    EXPECT_TRUE(Command()->SettingsDialog()->isVisible());
    Command()->SettingsDialog()->reject();

    Enter(20, 1, 2027, "Dentist");
    PressAction(); // saved at once (autosave after adding)
    QTest::qWait(50);
    EXPECT_NE(EventsFile().find("Dentist"), std::string::npos);
    EXPECT_FALSE(Command()->IsRunning());
    EXPECT_TRUE(ServerNotes(m_server.CalendarUrl()).empty());
}

// The typed password goes into a real Secret Service (GNOME Keyring on a private bus), never into a file;
// the pass after a save finds it there.
TEST_F(ManagerSync,
       TheDialogFindsTheCalendarsStoresTheChoiceThePassAfterASaveUsesTheKeyringAndStopForgetsIt) {
    CSecretService keyring;
    if (const std::string why = keyring.Start(); !why.empty())
        GTEST_SKIP() << why;
    keyring.Apply(); // zelto-sync, the window's child, talks to it
    const QString strWork = m_server.ServerUrl().resolved(QUrl("/alice/work/")).toString();
    ASSERT_EQ(m_server.Curl({"-X", "MKCALENDAR", strWork}), 201);
    WriteEvents("");
    Start();

    CSyncSettingsDlg* pDlg = OpenSettings();
    ASSERT_NE(pDlg, nullptr);
    Fill(pDlg, m_server.ServerUrl().toString(), "secret");
    QTest::mouseClick(pDlg->findChild<QPushButton*>("findButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !pDlg->IsBusy(); }));
    auto* pList = pDlg->findChild<QListWidget*>("calendarList");
    ASSERT_EQ(pList->count(), 2) << pDlg->Message().toStdString();
    EXPECT_EQ(pDlg->Message(), "Found 2 calendars. Choose one; OK synchronizes with it.");
    const QList<QListWidgetItem*> arrWork = pList->findItems("   " + strWork, Qt::MatchEndsWith);
    ASSERT_EQ(arrWork.size(), 1) << pList->item(0)->text().toStdString() << " | "
                                 << pList->item(1)->text().toStdString();
    pList->setCurrentItem(arrWork.front());
    pDlg->findChild<QCheckBox*>("afterSaveCheck")->setChecked(true);
    QPointer<CSyncSettingsDlg> pWatch(pDlg);
    PressOk(pDlg);
    ASSERT_TRUE(WaitFor([&] { return !pWatch || !pWatch->isVisible(); }));

    EXPECT_EQ(Stored(ZeltoKeys::kSyncCollection), strWork.toStdString());
    EXPECT_EQ(Stored(ZeltoKeys::kSyncUser), "alice");
    EXPECT_EQ(Stored(ZeltoKeys::kSyncPasswordCommand), "");
    EXPECT_EQ(CProfile(Folder() + "Zelto.ini").GetProfileInt(ZeltoKeys::kSyncAfterSave), 1);

    Enter(20, 1, 2027, "Dentist");
    PressAction(); // saved at once, then the pass
    EXPECT_TRUE(Command()->IsRunning());
    ASSERT_TRUE(WaitFor([&] { return !Command()->IsRunning(); }));
    EXPECT_EQ(ServerNotes(strWork), std::vector<std::string>{"Dentist"});
    EXPECT_TRUE(ServerNotes(m_server.CalendarUrl()).empty());
    EXPECT_EQ(Command()->LastResult(), "Synchronized: To 127.0.0.1: 1 new, 0 changed, 0 deleted; From "
                                       "127.0.0.1: 0 new, 0 changed, 0 deleted");
    EXPECT_EQ(m_pFrame->statusBar()->currentMessage(), Command()->LastResult());
    for (const QString& strName : QDir(m_dir.path()).entryList(QDir::Files))
        EXPECT_EQ(ReadFile(Folder() + strName.toStdString()).find("secret"), std::string::npos)
            << strName.toStdString();

    // Opened again: the account as stored; unticking the option needs no password and checks nothing.
    pDlg = OpenSettings();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_EQ(pDlg->findChild<QLineEdit*>("addressEdit")->text(), strWork);
    EXPECT_TRUE(pDlg->findChild<QCheckBox*>("afterSaveCheck")->isChecked());
    pDlg->findChild<QCheckBox*>("afterSaveCheck")->setChecked(false);
    PressOk(pDlg);
    EXPECT_FALSE(pDlg->isVisible());
    EXPECT_EQ(CProfile(Folder() + "Zelto.ini").GetProfileInt(ZeltoKeys::kSyncAfterSave), 0);

    // Stop Synchronizing: the account is forgotten, its password gone from the keyring.
    pDlg = OpenSettings();
    ASSERT_NE(pDlg, nullptr);
    QTest::mouseClick(pDlg->findChild<QPushButton*>("turnOffButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !pDlg->IsBusy(); }));
    EXPECT_EQ(pDlg->Message(), "Synchronization is off.");
    EXPECT_EQ(Stored(ZeltoKeys::kSyncCollection), "");
    PressOk(pDlg);
    EXPECT_FALSE(pDlg->isVisible());
    m_sink.Answer(IDNO);
    m_pFrame->Action(CMainFrame::ID_FILE_SYNC)->trigger();
    EXPECT_EQ(m_sink.Texts().back(), "Synchronization with a calendar server is not set up.\nSet it up now?");
    CProfile(Folder() + "Zelto.ini").WriteProfileString(ZeltoKeys::kSyncCollection, strWork.toStdString());
    CProfile(Folder() + "Zelto.ini").WriteProfileString(ZeltoKeys::kSyncUser, "alice");
    m_sink.Clear();
    SyncNow();
    ASSERT_EQ(m_sink.Texts().size(), 1u);
    EXPECT_NE(m_sink.Texts().front().find("The keyring"), std::string::npos) << m_sink.Texts().front();
}

TEST_F(ManagerSync, SyncNowSavesFirstThenShowsWhatThePassBroughtAndAnOldIniSyncsNoSave) {
    // Autosave after adding off; a [Sync] section from before the after-save option.
    WriteSyncIni(m_server.CalendarUrl(), "[autosave]\nadd=0\n");
    WriteEvents("");
    Start();
    Enter(20, 1, 2027, "Dentist");
    PressAction();
    ASSERT_TRUE(m_pView->Engine().IsModified());
    ASSERT_EQ(m_server.Put("phone-1.ics", m_converter.ToICalendar(CEvent(2027, 2, 3, 2, "From the phone",
                                                                         FREQ_ONCE, true, "", "", 0),
                                                                  "p1@phone")),
              201);

    // Declining the save leaves everything as it was.
    m_sink.Answer(IDNO);
    m_pFrame->Action(CMainFrame::ID_FILE_SYNC)->trigger();
    EXPECT_FALSE(Command()->IsRunning());
    EXPECT_EQ(m_sink.Texts(),
              std::vector<std::string>{"Your changes are saved before synchronizing.\nSave them now?"});
    EXPECT_TRUE(m_pView->Engine().IsModified());
    EXPECT_EQ(EventsFile(), "");

    // Yes: saved, the pass runs behind a window-modal progress box, the file it changed is read back.
    m_sink.Clear();
    m_pFrame->Action(CMainFrame::ID_FILE_SYNC)->trigger();
    ASSERT_TRUE(Command()->IsRunning());
    auto* pProgress = m_pFrame->findChild<QProgressDialog*>("syncProgress");
    ASSERT_NE(pProgress, nullptr);
    EXPECT_TRUE(pProgress->isVisible());
    EXPECT_EQ(pProgress->windowModality(), Qt::WindowModal);
    ASSERT_TRUE(WaitFor([&] { return !Command()->IsRunning(); }));
    EXPECT_FALSE(m_pView->Engine().IsModified());
    EXPECT_EQ(SortedNotes(m_doc.m_arrOneTime), (std::vector<std::string>{"Dentist", "From the phone"}));
    EXPECT_FALSE(m_doc.IsChangedOnDisk());
    EXPECT_EQ(ServerNotes(m_server.CalendarUrl()), (std::vector<std::string>{"Dentist", "From the phone"}));
    ASSERT_EQ(m_sink.Texts().size(), 2u); // the save question, the result
    EXPECT_EQ(m_sink.Texts().back(), "Synchronized.\n\nTo 127.0.0.1: 1 new, 0 changed, 0 deleted\n"
                                     "From 127.0.0.1: 1 new, 0 changed, 0 deleted");

    // Without "AfterSave" in the settings file, a save is only a save.
    Enter(21, 1, 2027, "Plumber");
    PressAction();
    m_pFrame->Action(CMainFrame::ID_FILE_SAVE)->trigger();
    QTest::qWait(50);
    EXPECT_FALSE(Command()->IsRunning());
    EXPECT_EQ(ServerNotes(m_server.CalendarUrl()).size(), 2u);

    // A form in the middle of an edit is not thrown away by a pass.
    m_pView->OnOneTimeEvents();
    m_pFrame->Action(CMainFrame::ID_EDIT_ACTIVE)->trigger();
    ASSERT_EQ(m_pView->Mode(), EFormMode::Edit);
    m_sink.Clear();
    m_pFrame->Action(CMainFrame::ID_FILE_SYNC)->trigger();
    EXPECT_FALSE(Command()->IsRunning());
    EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{
                                  "Please finish editing or exit the Search Mode\nbefore synchronizing!"});

    // Closed with the option on: the last save's pass finishes after the window has gone.
    CProfile(Folder() + "Zelto.ini").WriteProfileInt(ZeltoKeys::kSyncAfterSave, 1);
    TypeNote("Dentist, moved");
    PressAction(); // the edit finished, not saved (no autosave after edits)
    ASSERT_TRUE(m_pView->Engine().IsModified());
    m_sink.Answer(IDYES);
    m_pFrame->close();
    EXPECT_FALSE(m_pFrame->isVisible());
    const std::vector<std::string> arrAll{"Dentist, moved", "From the phone", "Plumber"};
    EXPECT_TRUE(WaitFor([&] { return ServerNotes(m_server.CalendarUrl()) == arrAll; }));
}

TEST_F(ManagerSync, RefusedPasswordUnreachableServerAndRefusedCertificateAreSaidAndStoreNothing) {
    CRadicale tls;
    ASSERT_EQ(tls.Start(true), "");
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString strNobody = QString("http://127.0.0.1:%1/").arg(probe.serverPort());
    probe.close();
    WriteEvents("");
    Start();
    const struct {
        QString strUrl;
        const char* pszCommand;
        const char* pszMessage;
    } arrCases[] = {
        {m_server.ServerUrl().toString(), "printf wrong",
         "The server 127.0.0.1 refused the user name or password (HTTP 401)"},
        {strNobody, "printf secret", "Cannot reach the server 127.0.0.1"},
        {tls.ServerUrl().toString(), "printf secret", "The certificate of 127.0.0.1 was refused"},
    };
    CSyncSettingsDlg* pDlg = OpenSettings();
    ASSERT_NE(pDlg, nullptr);
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.strUrl.toStdString());
        Fill(pDlg, c.strUrl, "", c.pszCommand);
        PressOk(pDlg);
        ASSERT_TRUE(WaitFor([&] { return !pDlg->IsBusy(); }));
        EXPECT_TRUE(pDlg->Message().startsWith(c.pszMessage)) << pDlg->Message().toStdString();
        EXPECT_TRUE(pDlg->isVisible());
        EXPECT_EQ(Stored(ZeltoKeys::kSyncCollection), "");
    }
    pDlg->reject();

    // A server that never answers: Stop in the progress box ends the pass, and says so.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    WriteSyncIni(QString("http://127.0.0.1:%1/alice/cal/").arg(silent.serverPort()));
    m_sink.Clear();
    m_pFrame->Action(CMainFrame::ID_FILE_SYNC)->trigger();
    auto* pProgress = m_pFrame->findChild<QProgressDialog*>("syncProgress");
    ASSERT_NE(pProgress, nullptr);
    ASSERT_TRUE(WaitFor([&] { return silent.hasPendingConnections(); }));
    QTest::mouseClick(pProgress->findChild<QPushButton*>(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !Command()->IsRunning(); }));
    EXPECT_EQ(m_sink.Texts(),
              std::vector<std::string>{"Synchronization stopped.\n\nWhat was done before the stop "
                                       "stays done; the next synchronization goes on."});

    // A pass that cannot reach its server says so and leaves the events alone.
    WriteSyncIni(strNobody + "alice/cal/");
    Enter(20, 1, 2027, "Dentist");
    PressAction();
    const std::string bytes = EventsFile();
    m_sink.Clear();
    SyncNow();
    ASSERT_EQ(m_sink.Texts().size(), 1u);
    EXPECT_TRUE(
        m_sink.Texts().front().starts_with("Synchronization stopped:\nCannot reach the server 127.0.0.1"))
        << m_sink.Texts().front();
    EXPECT_EQ(EventsFile(), bytes);
    EXPECT_EQ(Notes(m_doc.m_arrOneTime), std::vector<std::string>{"Dentist"});
}

TEST_F(ManagerSync, AMissingSynchronizerIsSaidNotHidden) {
    m_strExeFolder = Folder(); // no zelto-sync beside this "zelto"
    WriteSyncIni(m_server.CalendarUrl());
    WriteEvents("");
    Start();
    SyncNow();
    EXPECT_EQ(m_sink.Texts(), std::vector<std::string>{
                                  "Synchronization stopped:\nThe synchronizer is not installed: " + Folder() +
                                  "zelto-sync is missing\n\nWhat was done before "
                                  "the stop stays done; the next synchronization goes on."});
}

} // namespace
