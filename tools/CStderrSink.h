// Messages of the command-line tool: the programs' texts, one line each on standard error.
#pragma once

#include "IMessageSink.h"

#include <iostream>

class CStderrSink final : public IMessageSink {
public:
    int MessageBox(const std::string& strText, EMsgIcon = EMsgIcon::Exclamation,
                   EMsgButtons buttons = EMsgButtons::Ok) override {
        std::cerr << "zeltoctl: " << strText << '\n';
        // Nobody can answer: questions take the cautious answer.
        return buttons == EMsgButtons::Ok ? IDOK : (buttons == EMsgButtons::OkCancel ? IDCANCEL : IDNO);
    }
};
