#include "CStartup.h"

#include "ProgramFolder.h"
#include "SettingsKeys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string EventsFilePath(const std::string& strProgramFolder) {
    return ResolveInFolder(strProgramFolder, ZeltoFiles::kEventsFile);
}

std::string IniFilePath(const std::string& strProgramFolder) {
    return ResolveInFolder(strProgramFolder, ZeltoFiles::kIniFile);
}

std::optional<std::string> StartupPrepare(const std::string& strProgramFolder, IMessageSink& sink,
                                          EMsgIcon emptyIcon) {
    // "events.zlt" and "Events.zlt" are one file: resolve once and use that path for every step.
    std::string strPath = EventsFilePath(strProgramFolder);
    // A new file is the user's alone: its events name programs the notifier starts. An existing file keeps
    // the mode its user gave it.
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        sink.MessageBox("Data file could not be opened!", EMsgIcon::Exclamation);
        return std::nullopt;
    }
    struct stat st {};
    const bool bEmpty = ::fstat(fd, &st) == 0 && st.st_size == 0;
    ::close(fd);
    if (bEmpty)
        sink.MessageBox("Data File is Empty!", emptyIcon);
    return strPath;
}

bool StartupLoad(const std::string& strProgramFolder, CEventDocument& doc, IMessageSink& sink,
                 EMsgIcon emptyIcon) {
    doc.DeleteContents();
    const std::optional<std::string> strPath = StartupPrepare(strProgramFolder, sink, emptyIcon);
    return strPath && doc.OnOpenDocument(*strPath, sink);
}
