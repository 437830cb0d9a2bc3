// The synchronizer's converter: the iCalendar converter (libical) one resource at a time.
// The program of a task does not cross: a calendar shared with others must never make the notifier
// start a program, so tasks are neither sent nor taken.
#pragma once

#include "IClock.h"
#include "IEventConverter.h"

class CICalEventConverter final : public IEventConverter {
public:
    explicit CICalEventConverter(const IClock& clock) : m_clock(clock) {}

    // "" for an event with no iCalendar form.
    std::string ToICalendar(const CEvent& ev, const std::string& strUid) const override;
    // A resource that gives no event, or several (a rule split into several events here), is refused with
    // the converter's reason: it stays on the server untouched.
    bool FromICalendar(std::string_view ics, CEvent& ev, std::string& strUid,
                       std::string& strReason) const override;

    // The server's object with only what this converter writes changed (CICalMerge); "" when ev has no
    // iCalendar form.
    std::string UpdateICalendar(std::string_view server, const CEvent& evBefore, const CEvent& ev,
                                const std::string& strUid) const override;

private:
    const IClock& m_clock;
};
