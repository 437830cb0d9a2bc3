// Where the synchronizer's password comes from: the desktop's keyring (Secret Service or KWallet through
// QtKeychain), or, on machines without one, a command that prints it (e.g. "pass show calendar").
// Never from a file of the program folder.
#pragma once

#include <QString>

class CSyncPassword {
public:
    static constexpr const char* kService = "zelto-sync";
    static constexpr int kCommandTimeoutMs = 30000; // a command may ask the user to unlock something

    // Runs strCommand split like a shell's words but without a shell; the password is its output's
    // first line. False with strError when it cannot start, fails, times out or prints nothing.
    static bool FromCommand(const QString& strCommand, QString& strPassword, QString& strError);
    // The keyring entry of this account (key: user and collection URL).
    static bool FromKeyring(const QString& strKey, QString& strPassword, QString& strError);
    static bool ToKeyring(const QString& strKey, const QString& strPassword, QString& strError);
    static bool DeleteFromKeyring(const QString& strKey, QString& strError);
    static QString KeyFor(const QString& strUser, const QString& strUrl) { return strUser + " " + strUrl; }
};
