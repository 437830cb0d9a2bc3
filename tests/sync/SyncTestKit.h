// A program folder, a running Radicale and a synchronizer between them, for the synchronizer's tests.
#pragma once

#include "CCalDavCollection.h"
#include "CDavClient.h"
#include "CEventDocument.h"
#include "CICalEventConverter.h"
#include "CRadicale.h"
#include "CSynchronizer.h"
#include "DateMath.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <sstream>

class SyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_EQ(m_server.Start(), "");
    }

    std::string EventsPath() const { return m_folder.path().toStdString() + "/Events.zlt"; }
    std::string StatePath() const { return m_folder.path().toStdString() + "/" + CSyncState::kFileName; }

    SSyncSummary Sync(const QString& strPassword = CRadicale::kPassword, size_t nChunk = 256,
                      std::function<void(int)> fnAfterEach = {}, bool bForceDelete = false) {
        CDavClient client(CRadicale::kUser, strPassword);
        client.SetAfterEachRequest(std::move(fnAfterEach));
        CCalDavCollection collection(client,
                                     m_collection.isEmpty() ? QUrl(m_server.CalendarUrl()) : m_collection);
        CSynchronizer sync(collection, m_converter, m_clock, EventsPath(), StatePath());
        sync.SetWriteChunk(nChunk);
        sync.SetForceDelete(bForceDelete);
        SSyncSummary sum = sync.Run();
        m_nRequests = client.RequestCount();
        return sum;
    }

    SSyncSummary SyncForced() { return Sync(CRadicale::kPassword, 256, {}, true); }

    void WriteEvents(const std::vector<CEvent>& arr) {
        CEventDocument doc;
        for (const CEvent& ev : arr)
            (ev.m_nFrequency == FREQ_ONCE ? doc.m_arrOneTime : doc.m_arrPeriodic)
                .push_back(std::make_unique<CEvent>(ev));
        WriteBytes(EventsPath(), doc.SaveBytes());
    }
    // Loads the file, lets fn change the document, saves it: what the manager does.
    template <class F> void EditEvents(F fn) {
        CEventDocument doc;
        ASSERT_TRUE(doc.LoadBytes(ReadBytes(EventsPath())));
        fn(doc);
        WriteBytes(EventsPath(), doc.SaveBytes());
    }
    // The file's events, each as one text, sorted; the file must also save back to its own bytes.
    std::vector<std::string> LocalEvents() {
        const std::string bytes = ReadBytes(EventsPath());
        CEventDocument doc;
        EXPECT_TRUE(doc.LoadBytes(bytes));
        EXPECT_EQ(doc.SaveBytes(), bytes);
        std::vector<std::string> arr;
        for (EventList* pList : {&doc.m_arrOneTime, &doc.m_arrPeriodic})
            for (auto& p : *pList)
                arr.push_back(Text(*p));
        std::sort(arr.begin(), arr.end());
        return arr;
    }
    // The server's events the same way, read by the second device.
    std::vector<std::string> ServerEvents() {
        std::vector<std::string> arr;
        for (const QString& strName : m_server.Names()) {
            const QByteArray body = m_server.Get(strName);
            CEvent ev;
            std::string strUid, strReason;
            EXPECT_TRUE(m_converter.FromICalendar(body.toStdString(), ev, strUid, strReason))
                << body.toStdString();
            arr.push_back(Text(ev));
        }
        std::sort(arr.begin(), arr.end());
        return arr;
    }
    // The resource on the server that holds ev (as the second device finds it).
    QString NameOf(const CEvent& ev) {
        for (const QString& strName : m_server.Names()) {
            CEvent there;
            std::string strUid, strReason;
            if (m_converter.FromICalendar(m_server.Get(strName).toStdString(), there, strUid, strReason) &&
                there == ev)
                return strName;
        }
        ADD_FAILURE() << "not on the server: " << Text(ev);
        return "missing.ics"; // never the collection itself
    }
    // A new resource, or a changed one that keeps its UID, as a calendar program writes it.
    int PutFromElsewhere(const QString& strName, const CEvent& ev) {
        std::string strUid = strName.toStdString() + "@phone", strReason;
        CEvent there;
        if (const QByteArray body = m_server.Get(strName); !body.isEmpty())
            m_converter.FromICalendar(body.toStdString(), there, strUid, strReason);
        return m_server.Put(strName, m_converter.ToICalendar(ev, strUid));
    }

    static std::vector<std::string> Texts(const std::vector<CEvent>& arr) {
        std::vector<std::string> out;
        for (const CEvent& ev : arr)
            out.push_back(Text(ev));
        std::sort(out.begin(), out.end());
        return out;
    }

public:
    // Every field of an event in one line, for comparing sets of events.
    static std::string Text(const CEvent& ev) {
        std::string s;
        for (const int n : {ev.m_nYear, ev.m_nMonth, ev.m_nDay, ev.m_nAdvanceDays, ev.m_nFrequency,
                            ev.m_bNotify, ev.m_nCustomPeriod})
            s += std::to_string(n) + ";";
        return s + std::string(ev.m_strNote) + ";" + std::string(ev.m_strTimeTag) + ";" +
               std::string(ev.m_strWaveTag);
    }
    static CEvent Once(int y, int m, int d, const char* pszNote) {
        return CEvent(y, m, d, 2, pszNote, FREQ_ONCE, true, "", "", 0);
    }
    static CEvent Periodic(int y, int m, int d, int nFrequency, const char* pszNote, int nCustom = 0) {
        return CEvent(y, m, d, 3, pszNote, nFrequency, true, "", "", nCustom);
    }

protected:
    static std::string ReadBytes(const std::string& strPath) {
        std::ifstream in(strPath, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void WriteBytes(const std::string& strPath, const std::string& bytes) {
        std::ofstream(strPath, std::ios::binary | std::ios::trunc) << bytes;
    }

    QTemporaryDir m_folder;
    CRadicale m_server;
    CFixedClock m_clock{NoonOf(2026, 12, 16)};
    CICalEventConverter m_converter{m_clock};
    int m_nRequests = 0;
    QUrl m_collection; // where Sync() goes when not straight to the server's calendar
};
