// Starting programs and opening files, with the numeric results the messages are chosen by.
#pragma once

#include <string>

// Results of Execute; anything above 32 is success.
enum EShellResult : int {
    SE_ERR_FNF = 2,              // file not found
    SE_ERR_PNF = 3,              // path (folder) not found
    SE_ERR_OOM = 8,              // out of memory
    SE_ERR_ACCESSDENIED = 5,     // no permission (no message is defined for it)
    SE_ERR_SHARE = 26,           // file busy (text file busy)
    SE_ERR_ASSOCINCOMPLETE = 27, // the file's opener could not take it
    SE_ERR_NOASSOC = 31,         // nothing opens this kind of file
    SE_OK = 42
};

class IShell {
public:
    virtual ~IShell() = default;

    // An executable file is started directly (no shell, no arguments) in strWorkDir (empty or missing:
    // the current folder); any other file or a folder is handed to the desktop's default application.
    // strPath is one path whatever blanks, quotes or semicolons it holds. Returns an EShellResult.
    virtual int Execute(const std::string& strPath, const std::string& strWorkDir) = 0;

    // Starts an executable detached, without waiting and without arguments; false when it did not start.
    virtual bool StartDetached(const std::string& strExe) = 0;
};
