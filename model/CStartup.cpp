#include "CStartup.h"

#include "ProgramFolder.h"
#include "RegularFile.h"
#include "SettingsKeys.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string EventsFilePath(const std::string& strProgramFolder) {
    return ResolveInFolder(strProgramFolder, ZeltoFiles::kEventsFile);
}

std::string IniFilePath(const std::string& strProgramFolder) {
    return ResolveInFolder(strProgramFolder, ZeltoFiles::kIniFile);
}

std::string WhySettingsUnusable(const std::string& strIniPath) {
    std::string strWhy;
    const int fd = OpenRegularFile(strIniPath, O_RDONLY, strWhy);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    // No file (or a link to none) is the first start: every setting has its default, silently.
    struct stat st {};
    if (::stat(strIniPath.c_str(), &st) != 0 && errno == ENOENT)
        return {};
    return strWhy;
}

std::optional<std::string> StartupPrepare(const std::string& strProgramFolder, IMessageSink& sink,
                                          EMsgIcon emptyIcon) {
    // The settings are read with their defaults whatever stands at their name; the user learns why.
    const std::string strIni = IniFilePath(strProgramFolder);
    if (const std::string strWhy = WhySettingsUnusable(strIni); !strWhy.empty())
        sink.MessageBox("Settings file could not be read! " + strIni + ": " + strWhy +
                            ". The default settings are used.",
                        EMsgIcon::Exclamation);
    // "events.zlt" and "Events.zlt" are one file: resolve once and use that path for every step.
    std::string strPath = EventsFilePath(strProgramFolder);
    // A new file is the user's alone: its events name programs the notifier starts. An existing file keeps
    // the mode its user gave it.
    // A pipe, device or folder in its place is refused without blocking; a dangling link gets its file.
    std::string strWhy;
    const int fd = OpenRegularFile(strPath, O_WRONLY | O_CREAT, strWhy, 0600);
    if (fd < 0) {
        sink.MessageBox("Data file could not be opened! " + strPath + ": " + strWhy + ".",
                        EMsgIcon::Exclamation);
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
