// A calendar collection in memory, in place of a CalDAV server: objects by path with ETags, a sync token
// that is the count of changes so far, conditional writes as a server makes them (412 on a failed
// If-Match or If-None-Match), another client's writes, and a connection that drops after a chosen number
// of writes, for passes cut off at any step.
#pragma once

#include "ICalendarCollection.h"

#include <map>
#include <string>
#include <vector>

class CMemoryCollection final : public ICalendarCollection {
public:
    struct SObject {
        QByteArray etag;
        QByteArray data;
    };

    CMemoryCollection() : ICalendarCollection(QUrl("http://127.0.0.1:5232/alice/cal/")) {}

    bool List(const QString& strToken, SDavListing& listing, QString&) override {
        ++m_nRequests;
        listing = SDavListing();
        bool bNumber = false;
        const int nFrom = strToken.toInt(&bNumber);
        if (bNumber && nFrom >= 0 && nFrom <= m_nVersion) {
            std::map<QString, bool> mapSeen;
            for (const auto& [nVersion, strPath] : m_arrLog)
                if (nVersion > nFrom)
                    mapSeen[strPath] = true;
            for (const auto& [strPath, b] : mapSeen) {
                const auto it = m_mapObjects.find(strPath);
                if (it == m_mapObjects.end())
                    listing.arrRemoved.push_back(strPath);
                else
                    listing.arrChanged.push_back({strPath, it->second.etag});
            }
        } else {
            listing.bFull = true;
            for (const auto& [strPath, obj] : m_mapObjects)
                listing.arrChanged.push_back({strPath, obj.etag});
        }
        listing.strToken = QString::number(m_nVersion);
        return true;
    }

    bool Fetch(const std::vector<QString>& arrHrefs, std::vector<SDavResource>& arrOut, QString&) override {
        ++m_nRequests;
        for (const QString& strHref : arrHrefs) {
            const auto it = m_mapObjects.find(Resolve(strHref).path());
            if (it == m_mapObjects.end())
                arrOut.push_back({strHref, {}, {}, 404});
            else
                arrOut.push_back({strHref, it->second.etag, it->second.data, 200});
        }
        return true;
    }

    std::vector<SDavResponse> PutAll(const std::vector<SDavRequest>& arrReq) override {
        std::vector<SDavResponse> arrResp;
        for (const SDavRequest& req : arrReq) {
            SDavResponse r;
            if (m_nWritesLeft == 0) {
                r.strError = "The connection dropped";
                arrResp.push_back(r);
                continue;
            }
            if (m_nWritesLeft > 0)
                --m_nWritesLeft;
            ++m_nRequests;
            QByteArray ifMatch, ifNoneMatch;
            for (const auto& [name, value] : req.headers) {
                if (name == "If-Match")
                    ifMatch = value;
                else if (name == "If-None-Match")
                    ifNoneMatch = value;
            }
            const QString strPath = req.url.path();
            const auto it = m_mapObjects.find(strPath);
            if ((!ifNoneMatch.isEmpty() && it != m_mapObjects.end()) ||
                (!ifMatch.isEmpty() && (it == m_mapObjects.end() || it->second.etag != ifMatch))) {
                r.nStatus = 412;
            } else if (req.verb == "DELETE") {
                r.nStatus = it == m_mapObjects.end() ? 404 : 204;
                Delete(strPath);
            } else {
                r.nStatus = it == m_mapObjects.end() ? 201 : 204;
                r.etag = Put(strPath, req.body);
            }
            arrResp.push_back(r);
        }
        return arrResp;
    }

    // Another client's writes (and the synchronizer's, through PutAll).
    QByteArray Put(const QString& strPath, const QByteArray& data) {
        ++m_nVersion;
        const QByteArray etag = "\"" + QByteArray::number(m_nVersion) + "\"";
        m_mapObjects[strPath] = {etag, data};
        m_arrLog.emplace_back(m_nVersion, strPath);
        return etag;
    }
    void Delete(const QString& strPath) {
        if (m_mapObjects.erase(strPath)) {
            ++m_nVersion;
            m_arrLog.emplace_back(m_nVersion, strPath);
        }
    }

    std::map<QString, SObject> m_mapObjects; // by path
    int m_nWritesLeft = -1;                  // writes before the connection drops; -1: never
    int m_nRequests = 0;

private:
    int m_nVersion = 0;
    std::vector<std::pair<int, QString>> m_arrLog; // (version, path) of every change
};
