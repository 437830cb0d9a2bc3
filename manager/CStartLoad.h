// The manager's start work that needs no window, done before the window is built: the events file
// checked and loaded (the shared start-up sequence), then the lists made ready for the form
// (PrepareLists) and today's count. It runs on the main thread: on a
// thread of its own its page faults slowed the window's thread by about as much as the overlap saved.
//
// The work shows nothing itself. Its messages are all notices with an OK button (no answer changes the
// work); they are kept in order and shown through the caller's sink when the results are collected: the
// load's by LoadResult, the list work's by ListsResult, so each can be shown where the program showed it
// before (the load's before the window exists, the list work's over the window before it is shown).
#pragma once

#include "CEventDocument.h"
#include "IMessageSink.h"

#include <string>
#include <vector>

class CProfile;
class IClock;

// How the form's lists are made ready at start: "Auto Delete"/"Delete", "Auto Delete"/"Period" (days)
// and "Default"/"Ordering".
struct SListRules {
    int bAutoDelete = 0;
    int nAutoDeleteDays = 30;
    int bOrdering = 1;

    static SListRules Read(const CProfile& profile);
};

// Purges one-time events older than the period when asked, orders the one-time list when asked, brings
// periodic dates up to date (ordering them after when asked); returns today's count over both lists.
int PrepareLists(CEventDocument& doc, const SListRules& rules, const IClock& clock, IMessageSink& sink);

// A sink that keeps messages for later instead of showing them.
class CMessageQueue final : public IMessageSink {
public:
    // Keeps the message and answers IDOK: only for work whose messages ask nothing.
    int MessageBox(const std::string& strText, EMsgIcon icon = EMsgIcon::Exclamation,
                   EMsgButtons buttons = EMsgButtons::Ok) override;
    // Shows the kept messages through sink in the order they came, then forgets them.
    void ShowThrough(IMessageSink& sink);
    bool Empty() const { return m_arrMessages.empty(); }

private:
    struct SMessage {
        std::string strText;
        EMsgIcon icon;
        EMsgButtons buttons;
    };
    std::vector<SMessage> m_arrMessages;
};

class CStartLoad {
public:
    // Does the work at once, keeping its messages.
    CStartLoad(const std::string& strProgramFolder, CEventDocument& doc, const SListRules& rules,
               const IClock& clock);
    CStartLoad(const CStartLoad&) = delete;
    CStartLoad& operator=(const CStartLoad&) = delete;

    // Shows the load's messages through sink. False when the events file could not be opened or loaded:
    // both lists are then empty and no list work was done.
    bool LoadResult(IMessageSink& sink);
    // Shows the list work's messages through sink (those of the load belong to LoadResult, asked first)
    // and gives today's count (0 after a failed load).
    int ListsResult(IMessageSink& sink);

private:
    CMessageQueue m_loadMessages;
    CMessageQueue m_listMessages;
    bool m_bLoaded = false;
    int m_nTodayCount = 0;
};
