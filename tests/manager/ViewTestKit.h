// The manager's main window on a program folder of the test's own, with a fixed clock and recording
// services, and helpers that drive the form with the mouse and the keyboard.
#pragma once

#include "CEventDocument.h"
#include "CMainFrame.h"
#include "CProfile.h"
#include "CStartup.h"
#include "CZeltoView.h"
#include "FakeMessageSink.h"
#include "FakeShell.h"
#include "FakeSoundService.h"
#include "FakeUpdateEvents.h"
#include "IClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline QApplication& ViewTestApp() {
    if (auto* pApp = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *pApp;
    static int argc = 1;
    static char arg0[] = "manager_tests";
    static char* argv[] = {arg0, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Local noon of a day, as the clock of a test.
inline std::time_t LocalTime(int nYear, int nMonth, int nDay, int nHour = 12, int nMinute = 0) {
    struct tm t {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMinute;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Bytes of the events file, written here by hand so that the program's writer is checked against
// an independent encoder: an event record and the list framing.
struct SRecord {
    int nYear, nMonth, nDay, nAdvance;
    std::string strStoredNote; // 8-bit, shorter than 255
    int nPackedFrequency;
    int bNotify = 1;
};

inline void PutInt(std::string& s, std::uint32_t n, int nBytes) {
    for (int i = 0; i < nBytes; ++i)
        s.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

inline std::string EventsBytes(const std::vector<SRecord>& arrOneTime,
                               const std::vector<SRecord>& arrPeriodic) {
    std::string s;
    bool bClassWritten = false;
    for (const auto* pList : {&arrOneTime, &arrPeriodic}) {
        PutInt(s, static_cast<std::uint32_t>(pList->size()), 2);
        for (const SRecord& r : *pList) {
            if (!bClassWritten) {
                s += std::string("\xFF\xFF\x00\x00\x06\x00", 6) + "CEvent";
                bClassWritten = true;
            } else {
                s += std::string("\x01\x80", 2);
            }
            PutInt(s, static_cast<std::uint32_t>(r.nYear), 4);
            PutInt(s, static_cast<std::uint32_t>(r.nMonth), 4);
            PutInt(s, static_cast<std::uint32_t>(r.nDay), 4);
            PutInt(s, static_cast<std::uint32_t>(r.nAdvance), 4);
            s.push_back(static_cast<char>(r.strStoredNote.size()));
            s += r.strStoredNote;
            PutInt(s, static_cast<std::uint32_t>(r.nPackedFrequency), 4);
            PutInt(s, static_cast<std::uint32_t>(r.bNotify), 4);
        }
    }
    return s;
}

class CViewFixture : public ::testing::Test {
protected:
    CViewFixture() {
        ViewTestApp();
        EXPECT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("Sounds");
        QDir(m_dir.path()).mkpath("Help");
        setenv("ZELTO_HOME", m_dir.path().toLocal8Bit().constData(), 1);
        m_clock.Set(LocalTime(2024, 5, 10, 9, 30)); // a Friday morning
    }
    ~CViewFixture() override {
        if (m_pFrame) {
            // Closing by the window's own path, answering the save question (if any) with No.
            m_sink.Answer(IDNO);
            m_pFrame->close();
        }
    }

    std::string Folder() const { return m_dir.path().toStdString() + "/"; }
    std::string EventsPath() const { return Folder() + "Events.zlt"; }

    void WriteIni(const std::string& strText) const { std::ofstream(Folder() + "Zelto.ini") << strText; }
    void WriteEvents(const std::string& strBytes) const {
        std::ofstream(EventsPath(), std::ios::binary) << strBytes;
    }
    std::string ReadFile(const std::string& strPath) const {
        std::ifstream in(strPath, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string EventsFile() const { return ReadFile(EventsPath()); }

    // The start-up of the program: load, create the window, its first update, show it.
    void Start() {
        ASSERT_TRUE(StartupLoad(Folder(), m_doc, m_sink, EMsgIcon::Information));
        m_sink.Clear();
        m_pProfile = std::make_unique<CProfile>(Folder() + "Zelto.ini");
        const CZeltoServices svc{Folder(), m_strExeFolder, *m_pProfile, m_clock,
                                 m_sink,   m_sound,        m_shell,     m_bus};
        m_pFrame = std::make_unique<CMainFrame>(m_doc, svc);
        m_pFrame->InitialUpdateFrame();
        m_pFrame->show();
        QApplication::setActiveWindow(m_pFrame.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
        m_pView = m_pFrame->GetView();
    }

    template <class T = QWidget> T* Child(const char* pszName) const {
        T* p = m_pFrame->findChild<T*>(pszName);
        EXPECT_NE(p, nullptr) << pszName;
        return p;
    }
    QLineEdit* Edit(const char* pszName) const { return Child<QLineEdit>(pszName); }

    void Click(const char* pszName) const { QTest::mouseClick(Child(pszName), Qt::LeftButton); }
    // A click on a browse arrow: "upArrow" (previous) or "downArrow" (next).
    void Browse(const char* pszArrow) const {
        QWidget* pSpin = Child("browseSpin");
        QTest::mouseClick(pSpin->findChild<QWidget*>(pszArrow), Qt::LeftButton);
    }
    // Clicks into a number field and replaces its text by typing.
    void TypeInto(const char* pszName, const QString& strText) const {
        QLineEdit* p = Edit(pszName);
        QTest::mouseClick(p, Qt::LeftButton);
        p->selectAll();
        QTest::keyClick(p, Qt::Key_Backspace);
        QTest::keyClicks(p, strText);
    }
    void TypeNote(const QString& strText) const {
        auto* p = Child<QPlainTextEdit>("noteEdit");
        QTest::mouseClick(p->viewport(), Qt::LeftButton);
        p->selectAll();
        QTest::keyClick(p, Qt::Key_Backspace);
        QTest::keyClicks(p, strText);
    }
    // The whole entry by hand: date, note, frequency (radio button name), days in advance.
    void Enter(int nDay, int nMonth, int nYear, const QString& strNote,
               const char* pszFrequency = "onceRadio", int nAdvance = 4) const {
        TypeInto("dayEdit", QString::number(nDay));
        TypeInto("monthEdit", QString::number(nMonth));
        TypeInto("yearEdit", QString::number(nYear));
        TypeNote(strNote);
        TypeInto("advanceEdit", QString::number(nAdvance));
        Click(pszFrequency);
    }
    // The action button, pressed with the mouse.
    void PressAction() const { Click("rememberButton"); }
    QString ActionCaption() const { return Child<QAbstractButton>("rememberButton")->text(); }
    QString ModeText() const { return m_pFrame->ModePane()->text(); }
    std::vector<std::string> Notes(const EventList& list) const {
        std::vector<std::string> arr;
        for (const auto& p : list)
            arr.push_back(p->m_strNote);
        return arr;
    }
    // Answers any modal dialog that opens while `act` runs by closing it, so a dialog wired to a
    // control never blocks a test that does not look at it.
    template <class F> void WithModalsClosed(F act) const {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget* p = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(p, "reject");
        });
        timer.start(20);
        act();
    }

    QTemporaryDir m_dir;
    std::string m_strExeFolder = "/opt/zelto/bin/"; // where the window finds its helper programs
    CFixedClock m_clock;
    FakeMessageSink m_sink;
    FakeSoundService m_sound;
    FakeShell m_shell;
    FakeUpdateEvents m_bus;
    CZeltoDoc m_doc;
    std::unique_ptr<CProfile> m_pProfile;
    std::unique_ptr<CMainFrame> m_pFrame;
    CZeltoView* m_pView = nullptr;
};
