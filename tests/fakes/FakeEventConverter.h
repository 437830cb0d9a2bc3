// A stand-in for the iCalendar converter in the synchronizer's tests: a valid calendar object that
// carries the whole event in one test property, read back from that property alone. It knows nothing
// of iCalendar beyond that; resources without the property are refused as a converter refuses tasks.
#pragma once

#include "IEventConverter.h"

#include <cstdio>
#include <string>

// Turns an event into a calendar object whose VEVENT carries every field in one X-ZELTO-TEST line,
// and reads an event back from that line alone. Encode writes ten semicolon-separated fields with
// the three texts hex-coded, so no semicolon or line break can enter them; FromICalendar unfolds
// the lines, takes the UID and the test property with Value, and Decode splits the fields back.
class FakeEventConverter final : public IEventConverter {
public:
    std::string ToICalendar(const CEvent& ev, const std::string& strUid) const override {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//zelto tests//EN\r\nBEGIN:VEVENT\r\nUID:" +
               strUid +
               "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260101\r\nSUMMARY:test\r\n"
               "X-ZELTO-TEST:" +
               Encode(ev) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    }
    bool FromICalendar(std::string_view ics, CEvent& ev, std::string& strUid,
                       std::string& strReason) const override {
        std::string s;
        // Example: "X-ZELTO-TEST:12\r\n 34" becomes "X-ZELTO-TEST:1234", since the break and the
        // one blank after it are dropped; a break at the very end is kept.
        for (size_t i = 0; i < ics.size(); ++i) { // unfold: a line break before a blank continues the line
            if ((ics[i] == '\r' || ics[i] == '\n') && i + 1 < ics.size()) {
                size_t j = i + (ics[i] == '\r' && ics[i + 1] == '\n' ? 2 : 1);
                if (j < ics.size() && (ics[j] == ' ' || ics[j] == '\t')) {
                    i = j;
                    continue;
                }
            }
            s.push_back(ics[i]);
        }
        // A missing UID leaves strUid empty; a missing property, or one with fewer than ten
        // fields, refuses the resource.
        strUid = Value(s, "UID:");
        const std::string strData = Value(s, "X-ZELTO-TEST:");
        if (strData.empty() || !Decode(strData, ev)) {
            strReason = "not made by the test";
            return false;
        }
        return true;
    }

    static std::string Encode(const CEvent& ev) {
        // The order is date, notice days, frequency, notify, custom period, note, time tag and
        // wave tag; Decode passes them in the constructor's own order.
        std::string s = std::to_string(ev.m_nYear) + ";" + std::to_string(ev.m_nMonth) + ";" +
                        std::to_string(ev.m_nDay) + ";" + std::to_string(ev.m_nAdvanceDays) + ";" +
                        std::to_string(ev.m_nFrequency) + ";" + std::to_string(ev.m_bNotify) + ";" +
                        std::to_string(ev.m_nCustomPeriod) + ";" + Hex(ev.m_strNote.view()) + ";" +
                        Hex(ev.m_strTimeTag.view()) + ";" + Hex(ev.m_strWaveTag.view());
        return s;
    }

private:
    static std::string Hex(std::string_view s) {
        std::string out;
        char buf[3];
        for (unsigned char c : s) {
            std::snprintf(buf, sizeof buf, "%02x", c);
            out += buf;
        }
        return out;
    }
    static std::string Unhex(const std::string& s) {
        std::string out;
        // Two hex digits make one character; an odd last digit is dropped.
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            out.push_back(char(std::stoi(s.substr(i, 2), nullptr, 16)));
        return out;
    }
    static std::string Value(const std::string& s, const std::string& strName) {
        // Matches only at a line start, so a name at the very start of the text is not found; the
        // value runs to the next line break or the end.
        const size_t i = s.find("\n" + strName);
        if (i == std::string::npos)
            return {};
        const size_t nFrom = i + 1 + strName.size();
        return s.substr(nFrom, s.find_first_of("\r\n", nFrom) - nFrom);
    }
    static bool Decode(const std::string& s, CEvent& ev) {
        std::string arr[10];
        size_t nFrom = 0;
        for (int k = 0; k < 10; ++k) {
            // The tenth field takes the rest of the text, so fewer than nine semicolons fail.
            const size_t nTo = k < 9 ? s.find(';', nFrom) : s.size();
            if (nTo == std::string::npos)
                return false;
            arr[k] = s.substr(nFrom, nTo - nFrom);
            nFrom = nTo + 1;
        }
        ev = CEvent(std::stoi(arr[0]), std::stoi(arr[1]), std::stoi(arr[2]), std::stoi(arr[3]), Unhex(arr[7]),
                    std::stoi(arr[4]), std::stoi(arr[5]) != 0, Unhex(arr[8]), Unhex(arr[9]),
                    std::stoi(arr[6]));
        return true;
    }
};
