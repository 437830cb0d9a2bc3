// Records every message box and answers from a script (IDOK/IDYES by default).
#pragma once

#include "IMessageSink.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class FakeMessageSink final : public IMessageSink {
public:
    struct SMessage {
        std::string strText;
        EMsgIcon icon;
        EMsgButtons buttons;
    };

    int MessageBox(const std::string& strText, EMsgIcon icon = EMsgIcon::Exclamation,
                   EMsgButtons buttons = EMsgButtons::Ok) override {
        m_arrMessages.push_back({strText, icon, buttons});
        // What the event loop of a modal box would run meanwhile (once per box; it may open another).
        if (m_fnWhileOpen) {
            const std::function<void()> fn = m_fnWhileOpen;
            fn();
        }
        if (!m_arrAnswers.empty()) {
            const int nAnswer = m_arrAnswers.front();
            m_arrAnswers.pop_front();
            return nAnswer;
        }
        return buttons == EMsgButtons::YesNo || buttons == EMsgButtons::YesNoCancel ? IDYES : IDOK;
    }

    // Answers given to the next boxes, in order; afterwards the default answer.
    void Answer(int nResult) { m_arrAnswers.push_back(nResult); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> arr;
        for (const auto& m : m_arrMessages)
            arr.push_back(m.strText);
        return arr;
    }
    void Clear() { m_arrMessages.clear(); }

    std::vector<SMessage> m_arrMessages;
    std::deque<int> m_arrAnswers;
    std::function<void()> m_fnWhileOpen;
};
