// File > Import... and File > Export...: the events out to an iCalendar file and the events of one in,
// through the same converter as zeltoctl. An import adds what is not in the lists yet, like new events
// (saved at once when "autosave after adding" is on), and the lists and the calendar show them.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class CMainFrame;

class CICalCommand : public QObject {
    Q_OBJECT
public:
    // Connects the frame's commands ID_FILE_IMPORT and ID_FILE_EXPORT; owned by the frame.
    explicit CICalCommand(CMainFrame& frame);

    void OnImport(); // a file dialog, then ImportFile
    void OnExport(); // a file dialog, then ExportFile
    // False when nothing was imported (form busy editing or searching, unreadable or damaged file), after
    // a message; otherwise a message tells what was added and skipped.
    bool ImportFile(const std::string& strPath);
    // False after a message when the file cannot be written.
    bool ExportFile(const std::string& strPath);

    // Tests replace the file dialogs; "" is Cancel.
    std::function<QString()> m_fnChooseImport;
    std::function<QString()> m_fnChooseExport;

private:
    CMainFrame& m_frame;
};
