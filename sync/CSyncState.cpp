/*
 * Reads and writes what the synchronizer keeps between passes as one JSON object. That object
 * holds the collection, sync token, time and result of the last pass, and an array of entries;
 * each entry may carry the event as it was last synced. Load resets the object and records the
 * exact bytes and path it read. Save serializes compactly and skips the write when the result
 * matches those bytes; otherwise it replaces the file through ReplaceFileAtomically and records
 * the new bytes.
 */
#include "CSyncState.h"

#include "AtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString Str(const std::string& s) {
    return QString::fromStdString(s);
}

std::string Std(const QJsonValue& v) {
    return v.toString().toStdString();
}

// Short keys, with the event's byte strings stored as UTF-8 JSON strings.
QJsonObject EventToJson(const CEvent& ev) {
    QJsonObject o;
    o["y"] = ev.m_nYear;
    o["m"] = ev.m_nMonth;
    o["d"] = ev.m_nDay;
    o["advance"] = ev.m_nAdvanceDays;
    o["frequency"] = ev.m_nFrequency;
    o["notify"] = ev.m_bNotify;
    o["custom"] = ev.m_nCustomPeriod;
    o["note"] = QString::fromUtf8(ev.m_strNote.data(), qsizetype(ev.m_strNote.size()));
    o["time"] = QString::fromUtf8(ev.m_strTimeTag.data(), qsizetype(ev.m_strTimeTag.size()));
    o["wave"] = QString::fromUtf8(ev.m_strWaveTag.data(), qsizetype(ev.m_strWaveTag.size()));
    return o;
}

// A missing key reads as 0 or an empty string, through the defaults of toInt and toString.
CEvent EventFromJson(const QJsonObject& o) {
    CEvent ev;
    ev.m_nYear = o["y"].toInt();
    ev.m_nMonth = o["m"].toInt();
    ev.m_nDay = o["d"].toInt();
    ev.m_nAdvanceDays = o["advance"].toInt();
    ev.m_nFrequency = o["frequency"].toInt();
    ev.m_bNotify = o["notify"].toInt();
    ev.m_nCustomPeriod = o["custom"].toInt();
    ev.m_strNote = Std(o["note"]);
    ev.m_strTimeTag = Std(o["time"]);
    ev.m_strWaveTag = Std(o["wave"]);
    return ev;
}

} // namespace

bool CSyncState::Load(const std::string& strPath, std::string& strError) {
    *this = CSyncState();
    QFile file(Str(strPath));
    // A missing file is an empty state. m_strFileBytes stays empty, so the next Save writes the
    // file.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        strError =
            "Cannot read the synchronization state " + strPath + ": " + file.errorString().toStdString();
        return false;
    }
    QJsonParseError err;
    const QByteArray bytes = file.readAll();
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    // Valid JSON that is not an object, such as an array, is also refused.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        strError = "The synchronization state " + strPath + " is damaged (" +
                   err.errorString().toStdString() + "); move it away to start afresh";
        return false;
    }
    const QJsonObject root = doc.object();
    m_strCollection = Std(root["collection"]);
    m_strSyncToken = Std(root["syncToken"]);
    m_nLastSync = root["lastSync"].toInteger();
    m_strLastResult = Std(root["lastResult"]);
    const QJsonArray arr = root["entries"].toArray();
    m_arrEntries.reserve(size_t(arr.size()));
    // The bytes are kept exactly as read. A file whose layout differs from Save's compact output
    // is written once even when its content is equal.
    m_strFileBytes.assign(bytes.constData(), size_t(bytes.size()));
    m_strFilePath = strPath;
    for (const QJsonValue& v : arr) {
        const QJsonObject o = v.toObject();
        SSyncEntry e;
        e.strHref = Std(o["href"]);
        e.strUid = Std(o["uid"]);
        e.strEtag = Std(o["etag"]);
        // An entry without "event" keeps ev empty: the resource has no event standing for it.
        if (o.contains("event"))
            e.ev = EventFromJson(o["event"].toObject());
        e.bLocalGone = o["localGone"].toBool();
        e.strLeftOut = Std(o["leftOut"]);
        m_arrEntries.push_back(std::move(e));
    }
    return true;
}

bool CSyncState::Save(const std::string& strPath) const {
    QJsonObject root;
    root["version"] = 1;
    root["collection"] = Str(m_strCollection);
    root["syncToken"] = Str(m_strSyncToken);
    root["lastSync"] = qint64(m_nLastSync);
    root["lastResult"] = Str(m_strLastResult);
    QJsonArray arr;
    for (const SSyncEntry& e : m_arrEntries) {
        QJsonObject o;
        o["href"] = Str(e.strHref);
        o["uid"] = Str(e.strUid);
        o["etag"] = Str(e.strEtag);
        // Optional fields are left out when they hold their defaults, which are exactly the values
        // Load falls back to.
        if (e.ev)
            o["event"] = EventToJson(*e.ev);
        if (e.bLocalGone)
            o["localGone"] = true;
        if (!e.strLeftOut.empty())
            o["leftOut"] = Str(e.strLeftOut);
        arr.append(o);
    }
    root["entries"] = arr;
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    std::string strBytes(bytes.constData(), size_t(bytes.size()));
    // The existence check means a file deleted since the last load or save is written again even
    // when the bytes are equal.
    if (strBytes == m_strFileBytes && strPath == m_strFilePath &&
        QFile::exists(QString::fromStdString(strPath)))
        return true;
    if (!ReplaceFileAtomically(strPath, strBytes))
        return false;
    // The remembered bytes change only after a successful write. After a failure the next Save
    // compares against the old bytes and tries again.
    m_strFileBytes = std::move(strBytes);
    m_strFilePath = strPath;
    return true;
}
