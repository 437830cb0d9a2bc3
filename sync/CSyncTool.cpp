#include "CSyncTool.h"

#include "CCalDavCollection.h"
#include "CICalEventConverter.h"
#include "CProfile.h"
#include "CSyncPassword.h"
#include "CSynchronizer.h"
#include "CUpdateEventsBus.h"
#include "ProgramFolder.h"
#include "SettingsKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace {

constexpr int kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitPartly = 3;

struct SPaths {
    std::string strFolder = FindProgramFolder(ExecutableDir());
    std::string strIni = ResolveInFolder(strFolder, ZeltoFiles::kIniFile);
    std::string strEvents = ResolveInFolder(strFolder, ZeltoFiles::kEventsFile);
    std::string strState = strFolder + CSyncState::kFileName;
};

std::string S(const QString& s) {
    return s.toStdString();
}

// A password typed at the terminal (not echoed), or the first line of standard input.
QString ReadPassword(const QString& strUser) {
    const bool bTerminal = isatty(STDIN_FILENO);
    termios old{};
    if (bTerminal) {
        std::cerr << "Password for " << S(strUser) << ": " << std::flush;
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string strLine;
    std::getline(std::cin, strLine);
    if (bTerminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::cerr << '\n';
    }
    return QString::fromStdString(strLine);
}

bool Password(const CProfile& profile, QString& strPassword, QString& strError) {
    const QString strCommand =
        QString::fromStdString(profile.GetProfileString(ZeltoKeys::kSyncPasswordCommand));
    if (!strCommand.isEmpty())
        return CSyncPassword::FromCommand(strCommand, strPassword, strError);
    return CSyncPassword::FromKeyring(
        CSyncPassword::KeyFor(QString::fromStdString(profile.GetProfileString(ZeltoKeys::kSyncUser)),
                              QString::fromStdString(profile.GetProfileString(ZeltoKeys::kSyncCollection))),
        strPassword, strError);
}

// The notice the manager sends after a save, so that running notifiers read the file again. The bus
// is asked for its id afterwards: its answer comes after the signal went out, before this process ends.
void TellNotifiers() {
    CUpdateEventsBus bus;
    if (bus.Broadcast())
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId"));
}

int Setup(const QStringList& arrArgs, std::ostream& out, std::ostream& err) {
    QString strUrl, strUser, strCommand, strCalendar;
    bool bCommand = false;
    for (qsizetype i = 0; i < arrArgs.size(); ++i) {
        const QString& a = arrArgs[i];
        const bool bHasValue = i + 1 < arrArgs.size();
        if (a == "--user" && bHasValue)
            strUser = arrArgs[++i];
        else if (a == "--password-command" && bHasValue)
            strCommand = arrArgs[++i], bCommand = true;
        else if (a == "--calendar" && bHasValue)
            strCalendar = arrArgs[++i];
        else if (!a.startsWith("--") && strUrl.isEmpty())
            strUrl = a;
        else {
            err << "zeltoctl sync setup: unexpected \"" << S(a) << "\"\n";
            return kExitUsage;
        }
    }
    if (strUrl.isEmpty() || strUser.isEmpty()) {
        err << "usage: zeltoctl sync setup URL --user NAME [--password-command CMD] [--calendar NAME]\n";
        return kExitUsage;
    }
    QString strPassword, strError;
    if (bCommand
            ? !CSyncPassword::FromCommand(strCommand, strPassword, strError)
            : (strPassword = ReadPassword(strUser)).isEmpty() && (strError = "No password given", true)) {
        err << "zeltoctl sync setup: " << S(strError) << '\n';
        return kExitUsage;
    }
    CDavClient client(strUser, strPassword);
    QUrl found;
    if (!CCalDavCollection::Discover(client, QUrl::fromUserInput(strUrl), strCalendar, found, strError)) {
        err << "zeltoctl sync setup: " << S(strError) << '\n';
        return kExitFailed;
    }
    const QString strCollection = found.toString();
    if (!bCommand &&
        !CSyncPassword::ToKeyring(CSyncPassword::KeyFor(strUser, strCollection), strPassword, strError)) {
        err << "zeltoctl sync setup: " << S(strError)
            << "\nWithout a keyring, give a command that prints the password: --password-command \"pass show "
               "calendar\"\n";
        return kExitFailed;
    }
    const SPaths paths;
    CProfile profile(paths.strIni);
    if (!profile.WriteProfileString(ZeltoKeys::kSyncCollection, S(strCollection)) ||
        !profile.WriteProfileString(ZeltoKeys::kSyncUser, S(strUser)) ||
        !profile.WriteProfileString(ZeltoKeys::kSyncPasswordCommand, S(strCommand))) {
        err << "zeltoctl sync setup: cannot write " << paths.strIni << '\n';
        return kExitFailed;
    }
    out << "Calendar: " << S(strCollection) << '\n'
        << "Password: " << (bCommand ? "printed by " + S(strCommand) : std::string("in the keyring")) << '\n'
        << "Run \"zeltoctl sync\" to synchronize.\n";
    return kExitOk;
}

std::string SummaryLine(const SSyncSummary& sum) {
    return "sent " + std::to_string(sum.nUpNew) + " new, " + std::to_string(sum.nUpChanged) + " changed, " +
           std::to_string(sum.nUpDeleted) + " deleted; received " + std::to_string(sum.nDownNew) + " new, " +
           std::to_string(sum.nDownChanged) + " changed, " + std::to_string(sum.nDownDeleted) + " deleted; " +
           std::to_string(sum.nConflicts) + " conflicts (both kept), " + std::to_string(sum.nSkipped) +
           " not crossing";
}

int Sync(std::ostream& out, std::ostream& err) {
    const SPaths paths;
    const CProfile profile(paths.strIni);
    const QString strCollection =
        QString::fromStdString(profile.GetProfileString(ZeltoKeys::kSyncCollection));
    if (strCollection.isEmpty()) {
        err << "Synchronization is not set up: zeltoctl sync setup URL --user NAME\n";
        return kExitUsage;
    }
    QString strPassword, strError;
    if (!Password(profile, strPassword, strError)) {
        err << "zeltoctl sync: " << S(strError) << '\n';
        return kExitFailed;
    }
    const QUrl url(strCollection);
    if (const QString why = CDavClient::CheckUrl(url); !why.isEmpty()) {
        err << "zeltoctl sync: " << S(why) << '\n';
        return kExitUsage;
    }
    CDavClient client(QString::fromStdString(profile.GetProfileString(ZeltoKeys::kSyncUser)), strPassword);
    CCalDavCollection collection(client, url);
    CSystemClock clock;
    CICalEventConverter converter(clock);
    CSynchronizer sync(collection, converter, clock, paths.strEvents, paths.strState);
    const SSyncSummary sum = sync.Run();
    if (sum.bFileChanged)
        TellNotifiers();

    out << "To " << url.host().toStdString() << ": " << sum.nUpNew << " new, " << sum.nUpChanged
        << " changed, " << sum.nUpDeleted << " deleted\n"
        << "From " << url.host().toStdString() << ": " << sum.nDownNew << " new, " << sum.nDownChanged
        << " changed, " << sum.nDownDeleted << " deleted\n";
    if (sum.nConflicts)
        out << "Changed on both sides, both versions kept: " << sum.nConflicts << '\n';
    if (sum.nKept)
        out << "Deleted on one side, changed on the other, the change kept: " << sum.nKept << '\n';
    if (sum.nHousekeeping)
        out << "Past events removed here by the manager, kept on the server: " << sum.nHousekeeping << '\n';
    for (const std::string& strNote : sum.arrNotes)
        out << "  " << strNote << '\n';

    CSyncState state;
    std::string strStateError;
    if (state.Load(paths.strState, strStateError)) {
        state.m_nLastSync = QDateTime::currentSecsSinceEpoch();
        state.m_strLastResult = sum.bOk ? SummaryLine(sum) : "stopped: " + sum.strError;
        state.Save(paths.strState);
    }
    if (!sum.bOk) {
        err << "zeltoctl sync: " << sum.strError << '\n';
        return kExitFailed;
    }
    if (sum.nSkipped) {
        out << sum.nSkipped << " could not cross (see above); everything else went.\n";
        return kExitPartly;
    }
    return kExitOk;
}

int Status(std::ostream& out, std::ostream& err) {
    const SPaths paths;
    const CProfile profile(paths.strIni);
    const std::string strCollection = profile.GetProfileString(ZeltoKeys::kSyncCollection);
    if (strCollection.empty()) {
        out << "Synchronization: not set up\n";
        return kExitOk;
    }
    const std::string strCommand = profile.GetProfileString(ZeltoKeys::kSyncPasswordCommand);
    out << "Calendar: " << strCollection << '\n'
        << "User: " << profile.GetProfileString(ZeltoKeys::kSyncUser) << '\n'
        << "Password: " << (strCommand.empty() ? "in the keyring" : "printed by " + strCommand) << '\n';
    CSyncState state;
    std::string strError;
    if (!state.Load(paths.strState, strError)) {
        err << strError << '\n';
        return kExitFailed;
    }
    size_t nLinked = 0, nOnlyThere = 0;
    for (const SSyncEntry& e : state.m_arrEntries)
        (e.ev && !e.bLocalGone ? nLinked : nOnlyThere)++;
    out << "Events linked to the calendar: " << nLinked << " (and " << nOnlyThere
        << " kept on the server only)\n"
        << "Last sync: "
        << (state.m_nLastSync
                ? S(QDateTime::fromSecsSinceEpoch(state.m_nLastSync).toString("yyyy-MM-dd HH:mm:ss")) + ", " +
                      state.m_strLastResult
                : std::string("never"))
        << '\n';
    return kExitOk;
}

} // namespace

int RunSyncTool(const QStringList& arrArgs, std::ostream& out, std::ostream& err) {
    if (arrArgs.isEmpty())
        return Sync(out, err);
    if (arrArgs.front() == "setup")
        return Setup(arrArgs.mid(1), out, err);
    if (arrArgs.front() == "status" && arrArgs.size() == 1)
        return Status(out, err);
    err << "usage: zeltoctl sync [setup URL --user NAME [--password-command CMD] [--calendar NAME] | "
           "status]\n";
    return kExitUsage;
}
