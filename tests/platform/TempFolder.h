// A fresh folder under the system's temp dir, removed with everything in it at the end of the test.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

class TempFolder {
public:
    TempFolder() { EXPECT_TRUE(m_dir.isValid()); }
    std::string Path() const { return m_dir.path().toStdString(); }
    // Path of a name inside the folder.
    std::string operator/(const std::string& strName) const { return Path() + "/" + strName; }
    // Writes a file (and the folders before it); returns its path.
    std::string Write(const std::string& strName, const QByteArray& content,
                      QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner) const {
        const std::string strPath = *this / strName;
        QDir().mkpath(QFileInfo(QString::fromStdString(strPath)).absolutePath());
        QFile f(QString::fromStdString(strPath));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        f.setPermissions(perms);
        return strPath;
    }

private:
    QTemporaryDir m_dir;
};
