/*
 * Carries out the "zeltoctl sync" commands: a synchronization pass, setup, a listing of calendars,
 * status, and off. RunSyncTool chooses one from the arguments, and each returns one of the exit
 * codes below. A pass first checks the settings and takes the folder's lock, then gets the
 * password and builds the DAV client, collection, converter and synchronizer. It runs them, tells
 * running notifiers when the events file changed, prints the summary and writes the time and
 * result into the state file. Passwords are wiped as soon as the DAV client or the keyring has
 * been given them.
 */
#include "CSyncTool.h"

#include "CCalDavCollection.h"
#include "CICalEventConverter.h"
#include "CProfile.h"
#include "CStartup.h"
#include "CSyncLock.h"
#include "CSyncPassword.h"
#include "CSynchronizer.h"
#include "CUpdateEventsBus.h"
#include "ProgramFolder.h"
#include "SettingsKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>

#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>

namespace {

// Exit code 3 means the pass succeeded, but some items could not cross and were reported.
constexpr int kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitPartly = 3;
// Another pass held the program folder's lock for longer than a second pass waits: nothing was done.
constexpr int kExitBusy = 4;
// The guard against mass deletion held the pass: nothing was changed on either side.
constexpr int kExitHeld = 5;

// Computed at construction from the executable's directory. strFolder is used with a plain append,
// as the lock expects a folder ending in '/'.
struct SPaths {
    std::string strFolder = FindProgramFolder(ExecutableDir());
    std::string strIni = ResolveInFolder(strFolder, ZeltoFiles::kIniFile);
    std::string strEvents = ResolveInFolder(strFolder, ZeltoFiles::kEventsFile);
    std::string strState = strFolder + CSyncState::kFileName;
};

// Overwrites a password once it has been handed on, so that it lies in as few places as possible.
void WipePassword(QString& strPassword) {
    // Writing through data() on a shared string would first copy it and wipe only that copy. So
    // only a detached string is overwritten, and a shared one is just cleared.
    if (!strPassword.isEmpty() && strPassword.isDetached())
        explicit_bzero(strPassword.data(), size_t(strPassword.size()) * sizeof(QChar));
    strPassword.clear();
}

std::string S(const QString& s) {
    return s.toStdString();
}

// A password typed at the terminal (not echoed), or the first line of standard input.
QString ReadPassword(const QString& strUser) {
    // When input is not a terminal, there is no prompt and echo is left alone; the first line of
    // piped input is the password.
    const bool bTerminal = isatty(STDIN_FILENO);
    termios old{};
    if (bTerminal) {
        // The prompt goes to stderr, so standard output keeps only results.
        std::cerr << "Password for " << S(strUser) << ": " << std::flush;
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string strLine;
    std::getline(std::cin, strLine);
    if (bTerminal) {
        // Echo comes back before anything else is printed. The newline stands in for the Enter
        // key, which was not echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::cerr << '\n';
    }
    QString strPassword = QString::fromStdString(strLine);
    // The std::string's buffer is zeroed once the QString copy exists.
    explicit_bzero(strLine.data(), strLine.size());
    return strPassword;
}

bool Password(const CProfile& profile, QString& strPassword, QString& strError) {
    const QString strCommand =
        QString::fromStdString(profile.GetProfileString(ZeltoKeys::kSyncPasswordCommand));
    // A configured command takes precedence over the keyring. The keyring key is built from the
    // stored user and collection, as Setup wrote it.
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
    // The GetId round trip runs only when Broadcast reports success.
    if (bus.Broadcast())
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId"));
}

// The account a setup or a look at the calendars names: URL --user NAME [--password-command CMD]
// [--calendar NAME], and its password (from the command, else typed or the first line of the input).
struct SAccount {
    QString strUrl, strUser, strCommand, strCalendar, strPassword;
    bool bCommand = false;
};

int ReadAccount(const char* pszCommand, const QStringList& arrArgs, SAccount& acc, std::ostream& err) {
    for (qsizetype i = 0; i < arrArgs.size(); ++i) {
        const QString& a = arrArgs[i];
        // A flag needs a following value: "--user" as the last argument falls to the error branch.
        // The first bare word becomes the URL, and a second one is an error. A repeated flag keeps
        // its last value.
        const bool bHasValue = i + 1 < arrArgs.size();
        if (a == "--user" && bHasValue)
            acc.strUser = arrArgs[++i];
        else if (a == "--password-command" && bHasValue)
            acc.strCommand = arrArgs[++i], acc.bCommand = true;
        else if (a == "--calendar" && bHasValue)
            acc.strCalendar = arrArgs[++i];
        else if (!a.startsWith("--") && acc.strUrl.isEmpty())
            acc.strUrl = a;
        else {
            err << "zeltoctl sync " << pszCommand << ": unexpected \"" << S(a) << "\"\n";
            return kExitUsage;
        }
    }
    if (acc.strUrl.isEmpty() || acc.strUser.isEmpty()) {
        err << "usage: zeltoctl sync " << pszCommand
            << " URL --user NAME [--password-command CMD] [--calendar NAME]\n";
        return kExitUsage;
    }
    QString strError;
    // With a command, its failure is the error. Otherwise the password is read, and an empty one
    // sets "No password given" through the comma expression: pressing only Enter ends with exit
    // code 2.
    if (acc.bCommand ? !CSyncPassword::FromCommand(acc.strCommand, acc.strPassword, strError)
                     : (acc.strPassword = ReadPassword(acc.strUser)).isEmpty() &&
                           (strError = "No password given", true)) {
        err << "zeltoctl sync " << pszCommand << ": " << S(strError) << '\n';
        return kExitUsage;
    }
    return kExitOk;
}

int Setup(const QStringList& arrArgs, std::ostream& out, std::ostream& err) {
    SAccount acc;
    if (const int nExit = ReadAccount("setup", arrArgs, acc, err); nExit != kExitOk)
        return nExit;
    QString strError;
    CDavClient client(acc.strUser, acc.strPassword);
    client.SetOrigin(QUrl::fromUserInput(acc.strUrl));
    QUrl found;
    if (!CCalDavCollection::Discover(client, QUrl::fromUserInput(acc.strUrl), acc.strCalendar, found,
                                     strError)) {
        err << "zeltoctl sync setup: " << S(strError) << '\n';
        return kExitFailed;
    }
    // The keyring key uses the discovered collection URL, not the one typed. That is the URL
    // written below as kSyncCollection, which Password reads back to find the entry.
    const QString strCollection = found.toString();
    const bool bStored =
        acc.bCommand || CSyncPassword::ToKeyring(CSyncPassword::KeyFor(acc.strUser, strCollection),
                                                 acc.strPassword, strError);
    // Wiped before the result is checked, so it is dropped on both the success and the failure
    // path.
    WipePassword(acc.strPassword);
    if (!bStored) {
        err << "zeltoctl sync setup: " << S(strError)
            << "\nWithout a keyring, give a command that prints the password: --password-command \"pass show "
               "calendar\"\n";
        return kExitFailed;
    }
    const SPaths paths;
    CProfile profile(paths.strIni);
    // The command is written even when empty, which clears a previous one so later passes use the
    // keyring. The chain stops at the first write that fails.
    if (!profile.WriteProfileString(ZeltoKeys::kSyncCollection, S(strCollection)) ||
        !profile.WriteProfileString(ZeltoKeys::kSyncUser, S(acc.strUser)) ||
        !profile.WriteProfileString(ZeltoKeys::kSyncPasswordCommand, S(acc.strCommand))) {
        err << "zeltoctl sync setup: cannot write " << paths.strIni << '\n';
        return kExitFailed;
    }
    out << "Calendar: " << S(strCollection) << '\n'
        << "Password: " << (acc.bCommand ? "printed by " + S(acc.strCommand) : std::string("in the keyring"))
        << '\n'
        << "Run \"zeltoctl sync\" to synchronize.\n";
    return kExitOk;
}

// The calendars an address leads to, one a line: its name, a tab, its address. Nothing is written.
int Calendars(const QStringList& arrArgs, std::ostream& out, std::ostream& err) {
    SAccount acc;
    if (const int nExit = ReadAccount("calendars", arrArgs, acc, err); nExit != kExitOk)
        return nExit;
    CDavClient client(acc.strUser, acc.strPassword);
    // Wiped as soon as the client has been built from it; nothing after this needs the password.
    WipePassword(acc.strPassword);
    client.SetOrigin(QUrl::fromUserInput(acc.strUrl));
    std::vector<SDavCalendar> arrFound;
    QString strError;
    if (!CCalDavCollection::FindCalendars(client, QUrl::fromUserInput(acc.strUrl), false, arrFound,
                                          strError)) {
        err << "zeltoctl sync calendars: " << S(strError) << '\n';
        return kExitFailed;
    }
    for (const SDavCalendar& cal : arrFound)
        out << S(cal.strName) << '\t' << S(cal.url.toString()) << '\n';
    return kExitOk;
}

// Stored as the last result in the state file and shown by status.
std::string SummaryLine(const SSyncSummary& sum) {
    return "sent " + std::to_string(sum.nUpNew) + " new, " + std::to_string(sum.nUpChanged) + " changed, " +
           std::to_string(sum.nUpDeleted) + " deleted; received " + std::to_string(sum.nDownNew) + " new, " +
           std::to_string(sum.nDownChanged) + " changed, " + std::to_string(sum.nDownDeleted) + " deleted; " +
           std::to_string(sum.nConflicts) + " conflicts (both kept), " + std::to_string(sum.nSkipped) +
           " not crossing";
}

int Sync(bool bForceDelete, bool bDryRun, std::ostream& out, std::ostream& err) {
    const SPaths paths;
    // Its defaults would read as "not set up": the user learns the real reason.
    if (const std::string strWhy = WhySettingsUnusable(paths.strIni); !strWhy.empty()) {
        err << "zeltoctl sync: the settings file " << paths.strIni << " cannot be read: " << strWhy << '\n';
        return kExitFailed;
    }
    const CProfile profile(paths.strIni);
    const QString strCollection =
        QString::fromStdString(profile.GetProfileString(ZeltoKeys::kSyncCollection));
    if (strCollection.isEmpty()) {
        err << "Synchronization is not set up: zeltoctl sync setup URL --user NAME\n";
        return kExitUsage;
    }
    // Held to the end of the pass: a second pass at the same time would upload the same new events
    // again under new UIDs, since neither sees the other's state until it is saved.
    CSyncLock lock;
    bool bBusy = false;
    std::string strLockError;
    // The lock is taken before any password is fetched, so a second pass that finds it busy exits
    // with 4 without asking the keyring or a command.
    if (!lock.Acquire(paths.strFolder, CSyncLock::kWaitMs, bBusy, strLockError)) {
        err << "zeltoctl sync: " << strLockError << '\n';
        return bBusy ? kExitBusy : kExitFailed;
    }
    QString strPassword, strError;
    if (!Password(profile, strPassword, strError)) {
        err << "zeltoctl sync: " << S(strError) << '\n';
        return kExitFailed;
    }
    const QUrl url(strCollection);
    // A URL that CheckUrl refuses is a usage error (exit 2).
    if (const QString why = CDavClient::CheckUrl(url); !why.isEmpty()) {
        err << "zeltoctl sync: " << S(why) << '\n';
        return kExitUsage;
    }
    CDavClient client(QString::fromStdString(profile.GetProfileString(ZeltoKeys::kSyncUser)), strPassword);
    WipePassword(strPassword);
    client.SetOrigin(url);
    CCalDavCollection collection(client, url);
    CSystemClock clock;
    CICalEventConverter converter(clock);
    CSynchronizer sync(collection, converter, clock, paths.strEvents, paths.strState);
    sync.SetForceDelete(bForceDelete);
    sync.SetDryRun(bDryRun);
    const SSyncSummary sum = sync.Run();
    // Notifiers are told only when the pass changed the events file.
    if (sum.bFileChanged)
        TellNotifiers();
    if (bDryRun)
        out << "Dry run: what a pass would do now; nothing was sent or written.\n";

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

    // The state is loaded again after Run, so only the time and result are added to what the file
    // holds now. A dry run, or a state that fails to load, leaves the file untouched.
    CSyncState state;
    std::string strStateError;
    if (!bDryRun && state.Load(paths.strState, strStateError)) {
        state.m_nLastSync = QDateTime::currentSecsSinceEpoch();
        state.m_strLastResult = sum.bOk ? SummaryLine(sum) : "stopped: " + sum.strError;
        state.Save(paths.strState);
    }
    if (!sum.bOk) {
        err << "zeltoctl sync: " << sum.strError << '\n';
        // A pass held by the guard against mass deletion exits with 5, and any other stop with 1.
        return sum.bHeld ? kExitHeld : kExitFailed;
    }
    // Partial success (exit 3) is decided only after the state file has recorded the result.
    if (sum.nSkipped) {
        out << sum.nSkipped << " could not cross (see above); everything else went.\n";
        return kExitPartly;
    }
    return kExitOk;
}

// Forgets the account: the settings the setup wrote and the password it put in the keyring. The memory
// of the passes stays, so setting the same calendar up again goes on from where it was.
int Off(std::ostream& out, std::ostream& err) {
    const SPaths paths;
    CProfile profile(paths.strIni);
    const QString strCollection =
        QString::fromStdString(profile.GetProfileString(ZeltoKeys::kSyncCollection));
    const QString strUser = QString::fromStdString(profile.GetProfileString(ZeltoKeys::kSyncUser));
    // The keyring entry is removed only when setup used the keyring, that is, when no command is
    // set. A failure there is reported but does not stop the settings from being cleared.
    if (!strCollection.isEmpty() && profile.GetProfileString(ZeltoKeys::kSyncPasswordCommand).empty()) {
        QString strError;
        if (!CSyncPassword::DeleteFromKeyring(CSyncPassword::KeyFor(strUser, strCollection), strError))
            err << "zeltoctl sync off: the password could not be removed from the keyring: " << S(strError)
                << '\n';
    }
    // Settings are cleared by writing empty strings; the state file stays, as the comment above
    // says.
    for (const SStringKey& key :
         {ZeltoKeys::kSyncCollection, ZeltoKeys::kSyncUser, ZeltoKeys::kSyncPasswordCommand})
        if (!profile.WriteProfileString(key, "")) {
            err << "zeltoctl sync off: cannot write " << paths.strIni << '\n';
            return kExitFailed;
        }
    out << "Synchronization is off.\n";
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
        << "Password: " << (strCommand.empty() ? "in the keyring" : "printed by " + strCommand) << '\n'
        << "After each save in the event manager: "
        << (profile.GetProfileInt(ZeltoKeys::kSyncAfterSave) ? "on" : "off") << '\n';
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
    // all_of is true for an empty list, so a plain "zeltoctl sync" runs a pass. When it is false,
    // the list has at least one element, so the front() calls below have something to read.
    // "--force-delete setup" is not all flags, and its first word matches nothing, so it ends in
    // the usage text.
    if (std::all_of(arrArgs.begin(), arrArgs.end(),
                    [](const QString& a) { return a == "--force-delete" || a == "--dry-run"; }))
        return Sync(arrArgs.contains("--force-delete"), arrArgs.contains("--dry-run"), out, err);
    if (arrArgs.front() == "setup")
        return Setup(arrArgs.mid(1), out, err);
    if (arrArgs.front() == "calendars")
        return Calendars(arrArgs.mid(1), out, err);
    // status and off take no further arguments; anything extra gives the usage text.
    if (arrArgs.front() == "status" && arrArgs.size() == 1)
        return Status(out, err);
    if (arrArgs.front() == "off" && arrArgs.size() == 1)
        return Off(out, err);
    err << "usage: zeltoctl sync [[--force-delete] [--dry-run] | setup URL --user NAME [--password-command "
           "CMD] "
           "[--calendar NAME] | calendars URL --user NAME [--password-command CMD] | status | off]\n";
    return kExitUsage;
}
