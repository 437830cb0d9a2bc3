// Shared by the sounds, pictures and settings tests: a QApplication, a program folder of the test's
// own (ZELTO_HOME) with a "Sounds" folder, small picture files, and a way to act on a modal dialog.
#pragma once

#include "CEventDocument.h"
#include "CFormSettings.h"
#include "CMainFrame.h"
#include "CProfile.h"
#include "CStartup.h"
#include "CZeltoView.h"
#include "FakeMessageSink.h"
#include "FakeShell.h"
#include "FakeSoundService.h"
#include "FakeUpdateEvents.h"
#include "IClock.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline QApplication& TestApp() {
    if (auto* pApp = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *pApp;
    static int argc = 1;
    static char arg0[] = "manager_tests";
    static char* argv[] = {arg0, nullptr};
    static QApplication app(argc, argv);
    return app;
}

class CTestProgramFolder {
public:
    CTestProgramFolder() {
        TestApp();
        EXPECT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("Sounds");
        setenv("ZELTO_HOME", m_dir.path().toLocal8Bit().constData(), 1);
    }
    std::string Folder() const { return m_dir.path().toStdString() + "/"; }
    std::string Sounds() const { return Folder() + "Sounds/"; }
    std::string Ini() const { return Folder() + "Zelto.ini"; }

    void WriteFile(const std::string& strName, const std::string& strContent) const {
        std::ofstream(Sounds() + strName, std::ios::binary) << strContent;
    }
    // A real icon or bitmap file in "Sounds", filled with one colour.
    void WriteImage(const std::string& strName, const char* pszFormat, QColor color,
                    QSize size = {32, 32}) const {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(QString::fromStdString(Sounds() + strName), pszFormat));
    }
    void Remove(const std::string& strName) const {
        QFile::remove(QString::fromStdString(Sounds() + strName));
    }

    std::string IniText() const {
        std::ifstream in(Ini(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The file's "[section]" and "key=value" lines in order, blank lines left out.
    std::vector<std::string> IniLines() const {
        std::vector<std::string> arr;
        std::istringstream in(IniText());
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                arr.push_back(line);
        }
        return arr;
    }

private:
    QTemporaryDir m_dir;
};

// Runs `act` on the modal dialog of type T once it is up; a dialog the action left open is cancelled,
// so a failed test never hangs in exec().
template <class T> void WhenModal(std::function<void(T&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* pModal = QApplication::activeModalWidget();
        auto* pDlg = qobject_cast<T*>(pModal);
        EXPECT_NE(pDlg, nullptr) << "no modal dialog of the expected kind";
        if (pDlg != nullptr)
            act(*pDlg);
        if (pModal != nullptr && pModal->isVisible())
            QMetaObject::invokeMethod(pModal, "reject");
    });
}

// A click on a check box or radio button where the user aims: its box, at the left.
inline void ClickBox(QWidget* pButton) {
    ASSERT_NE(pButton, nullptr);
    QTest::mouseClick(pButton, Qt::LeftButton, {}, QPoint(6, pButton->height() / 2));
}

// The colour at the centre of what a picture control shows.
inline QColor CentreColour(const QPixmap& pm) {
    const QImage image = pm.toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// The manager's window on the test's program folder, with a fixed clock and recording services.
// Start() runs the program's start-up; Stop() destroys the window as the program's end does.
class CFrameHarness {
public:
    CFrameHarness() {
        struct tm t {};
        t.tm_year = 2024 - 1900;
        t.tm_mon = 4;
        t.tm_mday = 10;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        clock.Set(std::mktime(&t)); // 10 May 2024, noon
    }
    ~CFrameHarness() { Stop(); }

    void Start() {
        ASSERT_TRUE(StartupLoad(folder.Folder(), doc, sink, EMsgIcon::Information));
        sink.Clear();
        pProfile = std::make_unique<CProfile>(folder.Ini());
        const CZeltoServices svc{
            folder.Folder(), "/opt/zelto/bin/", *pProfile, clock, sink, sound, shell, bus};
        pFrame = std::make_unique<CMainFrame>(doc, svc);
        pFrame->InitialUpdateFrame();
        pFrame->show();
        pView = pFrame->GetView();
        pForm = CFormSettings::Of(*pView);
        ASSERT_NE(pForm, nullptr);
    }
    void Stop() {
        pFrame.reset();
        pView = nullptr;
        pForm = nullptr;
        doc.DeleteContents();
    }
    // The next dialog the form runs is handed to `act` shown, instead of running modally; `act` closes it.
    template <class T> void NextDialog(std::function<void(T&)> act) {
        pForm->m_fnRunDialog = [act = std::move(act)](QDialog& dlg) {
            auto* p = dynamic_cast<T*>(&dlg);
            EXPECT_NE(p, nullptr) << "another dialog than expected";
            dlg.show();
            if (p != nullptr)
                act(*p);
            if (dlg.isVisible())
                dlg.reject();
            return dlg.result();
        };
    }
    // A stored one-time event, shown in browse mode.
    CEvent& BrowseOneTime(const std::string& strWaveTag = "") {
        doc.m_arrOneTime.push_back(
            std::make_unique<CEvent>(2024, 5, 20, 4, "Dentist", FREQ_ONCE, true, "", strWaveTag, 0));
        pView->OnOneTimeEvents();
        return *doc.m_arrOneTime.back();
    }

    CTestProgramFolder folder;
    CFixedClock clock;
    FakeMessageSink sink;
    FakeSoundService sound;
    FakeShell shell;
    FakeUpdateEvents bus;
    CZeltoDoc doc;
    std::unique_ptr<CProfile> pProfile;
    std::unique_ptr<CMainFrame> pFrame;
    CZeltoView* pView = nullptr;
    CFormSettings* pForm = nullptr;
};
