// Modal messages with a fixed text; the program supplies the caption ("Vessamo" or "Pirko").
#pragma once

#include <string>

enum class EMsgIcon { Exclamation, Information, Question, Stop };
enum class EMsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

// Results as the framework numbers them.
enum EMsgResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    virtual int MessageBox(const std::string& strText, EMsgIcon icon = EMsgIcon::Exclamation,
                           EMsgButtons buttons = EMsgButtons::Ok) = 0;
};
