// Shared by the sounds, pictures and settings tests: a QApplication, a program folder of the test's
// own (ZELTO_HOME) with a "Sounds" folder, small picture files, and a way to act on a modal dialog.
#pragma once

#include "CProfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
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

// The colour at the centre of what a picture control shows.
inline QColor CentreColour(const QPixmap& pm) {
    const QImage image = pm.toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}
