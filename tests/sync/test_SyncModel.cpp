// The whole synchronizer against a model: random histories of changes here and by another client on an
// in-memory collection, passes (some cut off at a random write), a lost state file; then two quiet
// passes. Afterwards both sides hold the same events, nothing is doubled, nothing is gone that nobody
// deleted, and the other client's objects keep what this system does not own.
#include "CEventDocument.h"
#include "CICalEventConverter.h"
#include "CMemoryCollection.h"
#include "CSynchronizer.h"
#include "DateMath.h"
#include "SyncKey.h"

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr int kMaxOps = 14; // operations in one history

enum class EOp {
    LocalAdd,
    LocalEdit,
    LocalDelete,
    LocalDateUpdate,
    RemoteAdd,
    RemoteEdit,
    RemoteDelete,
    Pass,
    CutPass,
    LoseState
};

struct SOp {
    EOp op;
    int nWhich; // which event or object (modulo how many there are)
    int nKind;  // what to add: one-time, weekly, multi-day (another client only)
};

// What the model knows of each event it made: which side deleted or edited it.
struct SIdentity {
    bool bByOther = false; // made by the other client: its object carries what this system does not own
    bool bLocalDeleted = false, bRemoteDeleted = false;
    bool bLocalEdited = false, bRemoteEdited = false;
    std::string strLocalNote, strRemoteNote; // the latest note each side gave it
};

int IdentityOf(const std::string& strNote) {
    int nId = -1;
    return std::sscanf(strNote.c_str(), "E%dv", &nId) == 1 ? nId : -1;
}

std::string Read(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string OtherObject(int nId, int nKind, const std::string& strNote) {
    const std::string strUid = "r" + std::to_string(nId) + "@other";
    std::string s =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Client//EN\r\nBEGIN:VEVENT\r\nUID:" + strUid +
        "\r\nDTSTAMP:20261201T000000Z\r\n";
    if (nKind == 0)
        s += "DTSTART;VALUE=DATE:202702" + std::to_string(10 + nId % 18) + "\r\n";
    else if (nKind == 1)
        s += "DTSTART:20261202T090000\r\nDTEND:20261202T100000\r\nRRULE:FREQ=WEEKLY\r\nEXDATE:"
             "20270106T090000\r\n";
    else
        s += "DTSTART;VALUE=DATE:202703" + std::to_string(10 + nId % 18) + "\r\nDTEND;VALUE=DATE:202703" +
             std::to_string(13 + nId % 18) + "\r\n";
    s += "SUMMARY:" + strNote + "\r\nX-OTHER-PROP:keep-" + std::to_string(nId) +
         "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nDESCRIPTION:x\r\nEND:VALARM\r\nEND:"
         "VEVENT\r\n";
    if (nKind == 1)
        s += "BEGIN:VEVENT\r\nUID:" + strUid +
             "\r\nDTSTAMP:20261201T000000Z\r\nRECURRENCE-ID:20270113T090000\r\nDTSTART:20270113T110000\r\n"
             "SUMMARY:moved\r\nEND:VEVENT\r\n";
    return s + "END:VCALENDAR\r\n";
}

class CModelRun {
public:
    CModelRun() : m_converter(m_clock) {
        m_strEvents = m_dir.path().toStdString() + "/Events.zlt";
        m_strState = m_dir.path().toStdString() + "/ZeltoSync.json";
        std::ofstream(m_strEvents, std::ios::binary) << CEventDocument().SaveBytes();
    }

    void Apply(const SOp& o) {
        switch (o.op) {
        case EOp::LocalAdd: {
            const int nId = NewIdentity(false);
            const std::string strNote = Note(nId);
            m_arrIds[size_t(nId)].strLocalNote = strNote;
            EditFile([&](CEventDocument& doc) {
                if (o.nKind % 2 == 0)
                    doc.m_arrOneTime.push_back(std::make_unique<CEvent>(
                        2027, 1 + nId % 12, 1 + nId % 28, 2, strNote.c_str(), FREQ_ONCE, true, "", "", 0));
                else
                    doc.m_arrPeriodic.push_back(std::make_unique<CEvent>(
                        2026, 12, 1 + nId % 10, 0, strNote.c_str(), FREQ_WEEKLY, true, "", "", 0));
            });
            break;
        }
        case EOp::LocalEdit:
        case EOp::LocalDelete:
        case EOp::LocalDateUpdate:
            EditFile([&](CEventDocument& doc) {
                std::vector<std::pair<EventList*, size_t>> arr;
                for (EventList* pList : {&doc.m_arrOneTime, &doc.m_arrPeriodic})
                    for (size_t i = 0; i < pList->size(); ++i)
                        arr.emplace_back(pList, i);
                if (arr.empty())
                    return;
                auto [pList, i] = arr[size_t(o.nWhich) % arr.size()];
                CEvent& ev = *(*pList)[i];
                const int nId = IdentityOf(ev.m_strNote);
                if (nId < 0)
                    return;
                SIdentity& id = m_arrIds[size_t(nId)];
                if (o.op == EOp::LocalDelete) {
                    id.bLocalDeleted = true;
                    pList->erase(pList->begin() + std::ptrdiff_t(i));
                } else if (o.op == EOp::LocalEdit) {
                    id.bLocalEdited = true;
                    id.strLocalNote = Note(nId);
                    ev.m_strNote = id.strLocalNote;
                } else if (ev.m_nFrequency == FREQ_WEEKLY) {
                    // The start's date update: a past date moves to the next occurrence; not an edit.
                    const SDate today = LocalDate(m_clock.Now());
                    std::int64_t n = DayNumber(ev.m_nYear, ev.m_nMonth, ev.m_nDay);
                    for (int k = 0; k < 60 && n < DayNumber(today.nYear, today.nMonth, today.nDay); ++k)
                        n += 7;
                    const SDate d = DateOfDayNumber(n);
                    ev.m_nYear = d.nYear, ev.m_nMonth = d.nMonth, ev.m_nDay = d.nDay;
                }
            });
            break;
        case EOp::RemoteAdd: {
            const int nId = NewIdentity(true);
            const std::string strNote = Note(nId);
            m_arrIds[size_t(nId)].strRemoteNote = strNote;
            m_server.Put("/alice/cal/r" + QString::number(nId) + ".ics",
                         QByteArray::fromStdString(OtherObject(nId, o.nKind % 3, strNote)));
            break;
        }
        case EOp::RemoteEdit:
        case EOp::RemoteDelete: {
            if (m_server.m_mapObjects.empty())
                return;
            auto it = m_server.m_mapObjects.begin();
            std::advance(it, o.nWhich % int(m_server.m_mapObjects.size()));
            const QString strPath = it->first;
            std::string data = it->second.data.toStdString();
            CEvent ev;
            std::string strUid, strReason;
            if (!m_converter.FromICalendar(data, ev, strUid, strReason))
                return;
            const int nId = IdentityOf(ev.m_strNote);
            if (nId < 0)
                return;
            SIdentity& id = m_arrIds[size_t(nId)];
            if (o.op == EOp::RemoteDelete) {
                id.bRemoteDeleted = true;
                m_server.Delete(strPath);
                return;
            }
            // Another client's edit: the main summary (and description) only, everything else kept.
            id.bRemoteEdited = true;
            id.strRemoteNote = Note(nId);
            for (const char* pszName : {"SUMMARY:", "DESCRIPTION:"}) {
                const size_t nAt = data.find(std::string("\n") + pszName);
                if (nAt == std::string::npos)
                    continue;
                const size_t nFrom = nAt + 1 + std::strlen(pszName);
                const size_t nEnd = data.find("\r\n", nFrom);
                data.replace(nFrom, nEnd - nFrom, id.strRemoteNote);
            }
            m_server.Put(strPath, QByteArray::fromStdString(data));
            break;
        }
        case EOp::Pass:
            Pass();
            break;
        case EOp::CutPass:
            m_server.m_nWritesLeft = o.nWhich % 4;
            Pass();
            m_server.m_nWritesLeft = -1;
            break;
        case EOp::LoseState:
            m_bStateLost = true;
            std::remove(m_strState.c_str());
            break;
        }
    }

    SSyncSummary Pass() {
        CSynchronizer sync(m_server, m_converter, m_clock, m_strEvents, m_strState);
        sync.SetWriteChunk(2);
        sync.SetForceDelete(true); // the guard has its own tests; here deletes by either side go through
        return sync.Run();
    }

    void Check() {
        std::multiset<std::string> setLocal, setServer;
        std::map<std::string, int> mapNotes;
        CEventDocument doc;
        RC_ASSERT(doc.LoadBytes(Read(m_strEvents)));
        for (EventList* pList : {&doc.m_arrOneTime, &doc.m_arrPeriodic})
            for (auto& p : *pList) {
                setLocal.insert(SyncKey(m_converter.AsSent(*p), m_clock.Now()));
                ++mapNotes[p->m_strNote];
            }
        for (const auto& [strPath, obj] : m_server.m_mapObjects) {
            CEvent ev;
            std::string strUid, strReason;
            RC_ASSERT(m_converter.FromICalendar(obj.data.toStdString(), ev, strUid, strReason));
            setServer.insert(SyncKey(ev, m_clock.Now()));
            const int nId = IdentityOf(ev.m_strNote);
            // The other client's object keeps what this system does not own.
            if (strUid == "r" + std::to_string(nId) + "@other") {
                RC_ASSERT(obj.data.contains("X-OTHER-PROP:keep-" + QByteArray::number(nId)));
                RC_ASSERT(obj.data.contains("TRIGGER:-PT10M"));
                if (obj.data.contains("RRULE"))
                    RC_ASSERT(obj.data.contains("EXDATE:20270106T090000") &&
                              obj.data.contains("RECURRENCE-ID"));
            }
        }
        RC_ASSERT(setLocal == setServer); // both sides hold the same
        for (const auto& [strNote, n] : mapNotes)
            RC_ASSERT(n == 1); // nothing doubled: every version's note is unique
        for (size_t nId = 0; nId < m_arrIds.size(); ++nId) {
            const SIdentity& id = m_arrIds[nId];
            bool bAny = false;
            for (const auto& [strNote, n] : mapNotes)
                bAny |= IdentityOf(strNote) == int(nId);
            if (!id.bLocalDeleted && !id.bRemoteDeleted) {
                RC_ASSERT(bAny); // nothing gone that nobody deleted
                if (id.bLocalEdited && !id.bRemoteEdited)
                    RC_ASSERT(mapNotes.count(id.strLocalNote) == 1u);
                if (id.bRemoteEdited && !id.bLocalEdited)
                    RC_ASSERT(mapNotes.count(id.strRemoteNote) == 1u);
            } else if (!m_bStateLost &&
                       ((id.bLocalDeleted && !id.bRemoteEdited) || (id.bRemoteDeleted && !id.bLocalEdited))) {
                RC_ASSERT(!bAny); // deleted on one side, unchanged on the other: gone from both
            }
        }
    }

    CMemoryCollection m_server;

private:
    int NewIdentity(bool bByOther) {
        m_arrIds.push_back({});
        m_arrIds.back().bByOther = bByOther;
        return int(m_arrIds.size()) - 1;
    }
    std::string Note(int nId) { return "E" + std::to_string(nId) + "v" + std::to_string(++m_nVersion); }
    template <class F> void EditFile(F fn) {
        CEventDocument doc;
        doc.LoadBytes(Read(m_strEvents));
        fn(doc);
        std::ofstream(m_strEvents, std::ios::binary | std::ios::trunc) << doc.SaveBytes();
    }

    QTemporaryDir m_dir;
    CFixedClock m_clock{NoonOf(2026, 12, 16)};
    CICalEventConverter m_converter;
    std::string m_strEvents, m_strState;
    std::vector<SIdentity> m_arrIds;
    int m_nVersion = 0;
    bool m_bStateLost = false;
};

} // namespace

RC_GTEST_PROP(SyncModel, AnyHistoryEndsWithBothSidesAlikeNothingDoubledOrLost, ()) {
    const auto arrOps = *rc::gen::container<std::vector<SOp>>(
        size_t(*rc::gen::inRange(1, kMaxOps + 1)),
        rc::gen::build<SOp>(
            rc::gen::set(&SOp::op, rc::gen::element(EOp::LocalAdd, EOp::LocalAdd, EOp::LocalEdit,
                                                    EOp::LocalDelete, EOp::LocalDateUpdate, EOp::RemoteAdd,
                                                    EOp::RemoteAdd, EOp::RemoteEdit, EOp::RemoteDelete,
                                                    EOp::Pass, EOp::Pass, EOp::CutPass, EOp::LoseState)),
            rc::gen::set(&SOp::nWhich, rc::gen::inRange(0, 50)),
            rc::gen::set(&SOp::nKind, rc::gen::inRange(0, 6))));
    CModelRun run;
    // A start both sides share: the other client's three kinds of object and two events here, synced,
    // so that the random part edits and deletes them as often as it makes new ones.
    for (const SOp& o : {SOp{EOp::RemoteAdd, 0, 0}, SOp{EOp::RemoteAdd, 0, 1}, SOp{EOp::RemoteAdd, 0, 2},
                         SOp{EOp::LocalAdd, 0, 0}, SOp{EOp::LocalAdd, 0, 1}, SOp{EOp::Pass, 0, 0}})
        run.Apply(o);
    for (const SOp& o : arrOps)
        run.Apply(o);
    for (int i = 0; i < 2; ++i) {
        const SSyncSummary sum = run.Pass();
        RC_ASSERT(sum.bOk);
    }
    run.Check();
    // A third pass finds nothing to do.
    const SSyncSummary sum = run.Pass();
    RC_ASSERT(sum.nUpNew + sum.nUpChanged + sum.nUpDeleted + sum.nDownNew + sum.nDownChanged +
                  sum.nDownDeleted ==
              0);
}
