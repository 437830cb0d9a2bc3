// The iCalendar side of the synchronizer: one event to one calendar resource and back.
#pragma once

#include "CEvent.h"

#include <string>
#include <string_view>

class IEventConverter {
public:
    virtual ~IEventConverter() = default;
    // A whole calendar object (VCALENDAR with one VEVENT) for ev, carrying strUid as its UID.
    virtual std::string ToICalendar(const CEvent& ev, const std::string& strUid) const = 0;
    // The event of a calendar resource and its UID; false, with strReason, when the resource holds
    // nothing that an event of this system can stand for (a task, a rule the events file cannot hold).
    // True with strReason saying what the event leaves out of the resource ("" when nothing): excluded
    // dates, changed occurrences, a span of days; the resource keeps them.
    virtual bool FromICalendar(std::string_view ics, CEvent& ev, std::string& strUid,
                               std::string& strReason) const = 0;

    // The object to write when ev, held as evBefore at the last pass, changed here and the server holds
    // server for it: by default the event's own object; a converter that can keeps what it does not
    // own of the server's object.
    virtual std::string UpdateICalendar(std::string_view server, const CEvent& evBefore, const CEvent& ev,
                                        const std::string& strUid) const {
        (void)server;
        (void)evBefore;
        return ToICalendar(ev, strUid);
    }

    // ev as the server will hold it and give it back (what iCalendar cannot carry left out), for telling
    // whether a server's version and a local one say the same. Only events compared across the sides
    // pass through it, so its cost stays off an unchanged pass.
    virtual CEvent AsSent(const CEvent& ev) const {
        CEvent back;
        std::string strUid, strReason;
        return FromICalendar(ToICalendar(ev, "zelto-compare"), back, strUid, strReason) ? back : ev;
    }
};
