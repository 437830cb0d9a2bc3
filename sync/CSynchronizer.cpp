#include "CSynchronizer.h"

#include "CEventDocument.h"
#include "SyncKey.h"

#include <QUuid>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace {

class CCollectingSink final : public IMessageSink {
public:
    int MessageBox(const std::string& strText, EMsgIcon, EMsgButtons) override {
        m_strText += (m_strText.empty() ? "" : "; ") + strText;
        return IDOK;
    }
    std::string m_strText;
};

std::string Snippet(const CEvent& ev) {
    std::string s(ev.m_strNote.substr(0, 40));
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return std::to_string(ev.m_nYear) + "-" + std::to_string(ev.m_nMonth) + "-" + std::to_string(ev.m_nDay) +
           " \"" + s + "\"";
}

QString Path(const QUrl& url) {
    return url.path(QUrl::FullyDecoded);
}

struct SRemote {
    QString strHref;
    QByteArray etag;
    std::optional<CEvent> ev;
    std::string strUid;
    std::string strReason;
};

// A local event of this pass.
struct SLocal {
    CEvent* p = nullptr;
    std::string strKey;
    int nEntry = -1; // the state entry it is, or -1: new here
};

std::string NewUid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + "@zelto";
}

// The state without the entries whose resources were deleted (their indices stay valid in state).
bool SaveWithout(const CSyncState& state, const std::vector<bool>& arrGone, const std::string& strPath) {
    if (std::find(arrGone.begin(), arrGone.end(), true) == arrGone.end())
        return state.Save(strPath);
    CSyncState saved;
    saved.m_strCollection = state.m_strCollection;
    saved.m_strSyncToken = state.m_strSyncToken;
    saved.m_nLastSync = state.m_nLastSync;
    saved.m_strLastResult = state.m_strLastResult;
    for (size_t e = 0; e < state.m_arrEntries.size(); ++e)
        if (!arrGone[e])
            saved.m_arrEntries.push_back(state.m_arrEntries[e]);
    return saved.Save(strPath);
}

} // namespace

CSynchronizer::CSynchronizer(ICalendarCollection& collection, const IEventConverter& converter,
                             const IClock& clock, std::string strEventsPath, std::string strStatePath)
    : m_collection(collection), m_converter(converter), m_clock(clock),
      m_strEventsPath(std::move(strEventsPath)), m_strStatePath(std::move(strStatePath)) {}

bool CSynchronizer::IsMassDeletion(size_t nDeletes, size_t nEvents) {
    return nDeletes > 0 && (nDeletes >= nEvents || (nEvents >= kGuardMinEvents && 2 * nDeletes > nEvents));
}

SSyncSummary CSynchronizer::Run() {
    SSyncSummary sum;
    EPass result = EPass::Again;
    for (int i = 0; i < kMaxPasses && result == EPass::Again; ++i)
        result = Pass(sum);
    if (result == EPass::Again) {
        sum.strError = "The server kept changing during the sync; run it again";
        result = EPass::Failed;
    }
    sum.bOk = result == EPass::Done;
    if (sum.bOk)
        ListLeftOut(sum);
    return sum;
}

void CSynchronizer::ListLeftOut(SSyncSummary& sum) const {
    // From the state as the pass left it, so that every pass says the same, not only the one that
    // first read the resource.
    CSyncState state;
    std::string strError;
    if (!state.Load(m_strStatePath, strError))
        return;
    for (const SSyncEntry& entry : state.m_arrEntries) {
        if (!entry.ev) {
            ++sum.nSkipped;
            sum.arrNotes.push_back("Left on the server (" + entry.strLeftOut + "): " + entry.strHref);
        } else if (!entry.bLocalGone && !entry.strLeftOut.empty()) {
            sum.arrNotes.push_back("Here in part, kept whole on the server (" + entry.strLeftOut +
                                   "): " + Snippet(*entry.ev));
        }
    }
}

CSynchronizer::EPass CSynchronizer::Pass(SSyncSummary& sum) {
    const std::time_t now = m_clock.Now();
    auto Fail = [&](const QString& strWhy) {
        sum.strError = strWhy.toStdString();
        return EPass::Failed;
    };

    // What earlier passes did: all a pass whose save of the events file fails may report.
    const SSyncSummary sumBefore = sum;

    // --- Read both sides; nothing is written before both are known.
    CSyncState state;
    std::string strStateError;
    if (!state.Load(m_strStatePath, strStateError))
        return Fail(QString::fromStdString(strStateError));
    const std::string strCollection = m_collection.Url().toString().toStdString();
    if (state.m_strCollection != strCollection) {
        // Another calendar: what was remembered of the old one says nothing about this one.
        const long long nLastSync = state.m_nLastSync;
        state = CSyncState();
        state.m_strCollection = strCollection;
        state.m_nLastSync = nLastSync;
    }

    // The events file as it was read: written back only when nobody changed it meanwhile.
    const CFileStamp stamp = CFileStamp::OfPath(m_strEventsPath);
    CEventDocument doc;
    if (stamp.Exists()) {
        CCollectingSink sink;
        if (!doc.OnOpenDocument(m_strEventsPath, sink))
            return Fail(QString::fromStdString("Cannot read the events file " + m_strEventsPath + ": " +
                                               sink.m_strText));
    }

    QString strError;
    SDavListing listing;
    if (!m_collection.List(QString::fromStdString(state.m_strSyncToken), listing, strError))
        return Fail(strError);

    std::unordered_map<QString, int> mapHref; // decoded path -> entry
    for (size_t i = 0; i < state.m_arrEntries.size(); ++i)
        mapHref[Path(m_collection.Resolve(QString::fromStdString(state.m_arrEntries[i].strHref)))] = int(i);

    std::vector<QString> arrFetch;
    std::unordered_set<int> setRemovedEntries;
    std::unordered_set<QString> setListed;
    for (const SDavChange& ch : listing.arrChanged) {
        const QString strPath = Path(m_collection.Resolve(ch.strHref));
        setListed.insert(strPath);
        const auto it = mapHref.find(strPath);
        if (it != mapHref.end() && !ch.etag.isEmpty() &&
            state.m_arrEntries[size_t(it->second)].strEtag == ch.etag.toStdString())
            continue;
        arrFetch.push_back(ch.strHref);
    }
    for (const QString& strHref : listing.arrRemoved) {
        const auto it = mapHref.find(Path(m_collection.Resolve(strHref)));
        if (it != mapHref.end())
            setRemovedEntries.insert(it->second);
    }
    for (const QString& strHref : listing.arrRefused) {
        ++sum.nSkipped;
        sum.arrNotes.push_back("Refused, the server names it outside the calendar: " + strHref.toStdString());
    }
    // What a complete listing leaves out is gone; with members refused it is not complete.
    if (listing.bFull && listing.arrRefused.empty())
        for (const auto& [strPath, nEntry] : mapHref)
            if (!setListed.count(strPath))
                setRemovedEntries.insert(nEntry);

    std::vector<SDavResource> arrFetched;
    if (!arrFetch.empty() && !m_collection.Fetch(arrFetch, arrFetched, strError))
        return Fail(strError);
    std::unordered_map<int, SRemote> mapChangedEntries; // entry -> its new content
    std::vector<SRemote> arrRemoteNew;
    for (SDavResource& res : arrFetched) {
        const auto it = mapHref.find(Path(m_collection.Resolve(res.strHref)));
        if (res.nStatus == 404) {
            if (it != mapHref.end())
                setRemovedEntries.insert(it->second);
            continue;
        }
        if (res.nStatus != 200)
            continue; // not readable now: left for the next pass, its entry untouched
        SRemote remote{res.strHref, res.etag, std::nullopt, {}, {}};
        CEvent ev;
        if (m_converter.FromICalendar(std::string_view(res.data.constData(), size_t(res.data.size())), ev,
                                      remote.strUid, remote.strReason))
            remote.ev = std::move(ev);
        if (it != mapHref.end())
            mapChangedEntries[it->second] = std::move(remote);
        else
            arrRemoteNew.push_back(std::move(remote));
    }

    // --- The local side against the remembered one.
    std::vector<SLocal> arrLocal;
    for (EventList* pList : {&doc.m_arrOneTime, &doc.m_arrPeriodic})
        for (auto& p : *pList)
            arrLocal.push_back({p.get(), SyncKey(*p, now), -1});
    std::unordered_multimap<std::string, size_t> mapLocalByKey;
    for (size_t i = 0; i < arrLocal.size(); ++i)
        mapLocalByKey.emplace(arrLocal[i].strKey, i);

    const size_t nEntries = state.m_arrEntries.size();
    std::vector<int> arrLocalOf(nEntries, -1); // entry -> local event, -1 none
    std::vector<bool> arrEdited(nEntries, false);
    std::vector<size_t> arrUnmatched;
    for (size_t e = 0; e < nEntries; ++e) {
        const SSyncEntry& entry = state.m_arrEntries[e];
        if (!entry.ev || entry.bLocalGone)
            continue;
        const std::string strKey = SyncKey(*entry.ev, now);
        auto range = mapLocalByKey.equal_range(strKey);
        if (range.first != range.second) {
            arrLocalOf[e] = int(range.first->second);
            arrLocal[range.first->second].nEntry = int(e);
            mapLocalByKey.erase(range.first);
        } else {
            arrUnmatched.push_back(e);
        }
    }
    // An unmatched remembered event and an unmatched local one are one edited event when they keep the
    // same note (another field edited) or everything but the note; anything else is a delete and an add.
    auto PairBy = [&](auto fnSame) {
        for (size_t e : arrUnmatched) {
            if (arrLocalOf[e] >= 0)
                continue;
            for (size_t i = 0; i < arrLocal.size(); ++i) {
                if (arrLocal[i].nEntry >= 0 || !fnSame(*state.m_arrEntries[e].ev, *arrLocal[i].p))
                    continue;
                arrLocalOf[e] = int(i);
                arrLocal[i].nEntry = int(e);
                arrEdited[e] = true;
                break;
            }
        }
    };
    if (!arrUnmatched.empty()) {
        PairBy([](const CEvent& a, const CEvent& b) { return a.m_strNote == b.m_strNote; });
        PairBy([now](const CEvent& a, const CEvent& b) {
            CEvent c(a);
            c.m_strNote = b.m_strNote;
            return SyncKey(c, now) == SyncKey(b, now);
        });
    }
    // Local events not in the state, by content as the server would hold them, so that a server resource
    // with the same content is paired with them instead of copied (a pass cut short between its upload and
    // its state save). Made at the first need: an unchanged pass never needs it.
    std::unordered_multimap<std::string, size_t> mapNewLocalByKey;
    std::vector<bool> arrIsNewLocal(arrLocal.size(), false);
    for (size_t i = 0; i < arrLocal.size(); ++i)
        arrIsNewLocal[i] = arrLocal[i].nEntry < 0;
    bool bNewLocalKeys = false;
    auto AdoptLocal = [&](const CEvent& ev) -> int {
        if (!bNewLocalKeys) {
            for (size_t i = 0; i < arrLocal.size(); ++i)
                if (arrIsNewLocal[i])
                    mapNewLocalByKey.emplace(SyncKey(m_converter.AsSent(*arrLocal[i].p), now), i);
            bNewLocalKeys = true;
        }
        const auto it = mapNewLocalByKey.find(SyncKey(ev, now));
        if (it == mapNewLocalByKey.end())
            return -1;
        const int i = int(it->second);
        mapNewLocalByKey.erase(it);
        arrIsNewLocal[size_t(i)] = false;
        return i;
    };
    // Whether the server's version says what the local one says.
    auto SameAcross = [&](const CEvent& remote, const CEvent& local) {
        return SyncKey(remote, now) == SyncKey(m_converter.AsSent(local), now);
    };

    // --- Decide. Local changes of the file are gathered first and written in one save.
    std::unordered_set<const CEvent*> setRemoveLocal;
    std::vector<std::pair<CEvent*, CEvent>> arrReplaceLocal;
    std::vector<CEvent> arrAddLocal;
    std::vector<SSyncEntry> arrNewEntries;
    std::vector<bool> arrDropEntry(nEntries, false);
    struct SWrite {
        int nEntry; // -1: a new resource
        int nLocal; // the local event to send; -1 for a delete
    };
    std::vector<SWrite> arrWrites;

    auto Note = [&](const std::string& s) { sum.arrNotes.push_back(s); };
    for (size_t e = 0; e < nEntries; ++e) {
        SSyncEntry& entry = state.m_arrEntries[e];
        const auto itChanged = mapChangedEntries.find(int(e));
        const bool bRemoteChanged = itChanged != mapChangedEntries.end();
        const bool bRemoteRemoved = setRemovedEntries.count(int(e)) > 0;
        const int nLocal = arrLocalOf[e];
        if (bRemoteChanged)
            entry.strLeftOut = itChanged->second.strReason;

        if (!entry.ev || entry.bLocalGone) {
            // Not in the file: a foreign resource, or one the manager purged.
            if (bRemoteRemoved) {
                arrDropEntry[e] = true;
            } else if (bRemoteChanged) {
                SRemote& r = itChanged->second;
                entry.strEtag = r.etag.toStdString();
                if (r.ev) {
                    entry.ev = *r.ev;
                    entry.bLocalGone = false;
                    if (AdoptLocal(*r.ev) < 0) {
                        arrAddLocal.push_back(*r.ev);
                        ++sum.nDownNew;
                    }
                } else {
                    entry.ev.reset();
                }
            }
            continue;
        }
        const bool bLocalDeleted = nLocal < 0;
        const bool bLocalEdited = arrEdited[e];
        if (bRemoteChanged && !itChanged->second.ev) {
            // The server's version is nothing this system can hold: it stays there, the local event
            // goes up beside it as a resource of its own.
            entry.strEtag = itChanged->second.etag.toStdString();
            entry.ev.reset();
            if (nLocal >= 0) {
                arrLocal[size_t(nLocal)].nEntry = -1;
                arrWrites.push_back({-1, nLocal});
            }
            continue;
        }
        if (bRemoteRemoved) {
            arrDropEntry[e] = true;
            if (bLocalDeleted)
                continue;
            if (bLocalEdited) {
                Note("Deleted on the server, changed here: kept and sent again " +
                     Snippet(*arrLocal[size_t(nLocal)].p));
                ++sum.nKept;
                arrLocal[size_t(nLocal)].nEntry = -1;
                arrWrites.push_back({-1, nLocal});
            } else {
                setRemoveLocal.insert(arrLocal[size_t(nLocal)].p);
                ++sum.nDownDeleted;
            }
            continue;
        }
        if (bRemoteChanged) {
            const CEvent& r = *itChanged->second.ev;
            const std::string strEtag = itChanged->second.etag.toStdString();
            if (bLocalDeleted) {
                if (IsPastOneTime(*entry.ev, now) && SameAcross(r, *entry.ev)) {
                    // Only the server's spelling changed; still purged here.
                    entry.strEtag = strEtag;
                    entry.bLocalGone = true;
                    continue;
                }
                Note("Deleted here, changed on the server: the change is kept " + Snippet(r));
                ++sum.nKept;
                if (AdoptLocal(r) < 0)
                    arrAddLocal.push_back(r);
                entry.ev = r;
                entry.strEtag = strEtag;
                continue;
            }
            CEvent* pLocal = arrLocal[size_t(nLocal)].p;
            if (SameAcross(r, *pLocal)) {
                entry.ev = *pLocal; // both sides hold the same: nothing to carry
                entry.strEtag = strEtag;
                continue;
            }
            if (bLocalEdited) {
                Note("Changed on both sides: both versions kept " + Snippet(*pLocal) + " and " + Snippet(r));
                ++sum.nConflicts;
                arrAddLocal.push_back(r);
                entry.ev = r;
                entry.strEtag = strEtag;
                arrLocal[size_t(nLocal)].nEntry = -1;
                arrWrites.push_back({-1, nLocal});
                continue;
            }
            arrReplaceLocal.emplace_back(pLocal, r);
            entry.ev = r;
            entry.strEtag = strEtag;
            ++sum.nDownChanged;
            continue;
        }
        // The server kept its version.
        if (bLocalDeleted) {
            if (IsPastOneTime(*entry.ev, now)) {
                entry.bLocalGone = true;
                ++sum.nHousekeeping;
            } else {
                arrWrites.push_back({int(e), -1});
            }
        } else if (bLocalEdited) {
            arrWrites.push_back({int(e), nLocal});
        }
    }
    for (SRemote& r : arrRemoteNew) {
        SSyncEntry entry{r.strHref.toStdString(), r.strUid, r.etag.toStdString(), r.ev, false, r.strReason};
        if (!r.ev) {
            // Left on the server; listed at the end of the pass with every other.
        } else if (const int i = AdoptLocal(*r.ev); i >= 0) {
            arrLocal[size_t(i)].nEntry = int(nEntries + arrNewEntries.size());
        } else {
            arrAddLocal.push_back(*r.ev);
            ++sum.nDownNew;
        }
        arrNewEntries.push_back(std::move(entry));
    }
    // Local events still unpaired after the server's new resources are new here.
    for (size_t i = 0; i < arrLocal.size(); ++i)
        if (arrIsNewLocal[i])
            arrWrites.push_back({-1, int(i)});

    // --- The guard: a pass that would take out most of one side is held before anything is written, its
    // sync token not stored, so that the next pass sees the same again.
    std::string strHeld;
    {
        size_t nLinked = 0, nServerDeletes = 0;
        for (size_t e = 0; e < nEntries; ++e)
            nLinked += state.m_arrEntries[e].ev && !state.m_arrEntries[e].bLocalGone;
        for (const SWrite& w : arrWrites)
            nServerDeletes += w.nLocal < 0;
        if (IsMassDeletion(setRemoveLocal.size(), arrLocal.size()))
            strHeld = "The server no longer lists " + std::to_string(setRemoveLocal.size()) + " of the " +
                      std::to_string(arrLocal.size()) + " events here, which the pass would delete here";
        else if (IsMassDeletion(nServerDeletes, nLinked))
            strHeld = std::to_string(nServerDeletes) + " of the " + std::to_string(nLinked) +
                      " events on the server were deleted here, which the pass would delete there";
        if (!strHeld.empty())
            strHeld += "; nothing was deleted or changed. If that is what you want, run "
                       "\"zeltoctl sync --force-delete\"";
    }
    if (m_bDryRun) {
        // The plan, and nothing written: not the file, not the state, nothing to the server.
        for (const CEvent* p : setRemoveLocal)
            Note("Would delete here: " + Snippet(*p));
        for (const auto& [p, ev] : arrReplaceLocal)
            Note("Would change here: " + Snippet(*p) + " to " + Snippet(ev));
        for (const CEvent& ev : arrAddLocal)
            Note("Would add here: " + Snippet(ev));
        for (const SWrite& w : arrWrites) {
            if (w.nLocal < 0) {
                ++sum.nUpDeleted;
                const SSyncEntry& entry = state.m_arrEntries[size_t(w.nEntry)];
                Note("Would delete on the server: " + (entry.ev ? Snippet(*entry.ev) : entry.strHref));
            } else if (w.nEntry < 0) {
                ++sum.nUpNew;
                Note("Would send: " + Snippet(*arrLocal[size_t(w.nLocal)].p));
            } else {
                ++sum.nUpChanged;
                Note("Would send the change: " + Snippet(*arrLocal[size_t(w.nLocal)].p));
            }
        }
        if (!strHeld.empty() && !m_bForceDelete)
            Note("The guard would hold this pass: " + strHeld);
        return EPass::Done;
    }
    if (!strHeld.empty() && !m_bForceDelete) {
        sum.bHeld = true;
        return Fail(QString::fromStdString(strHeld));
    }

    // --- Step 1: the server's changes into the file, then the state that says so.
    if (!setRemoveLocal.empty() || !arrReplaceLocal.empty() || !arrAddLocal.empty()) {
        for (auto& [p, ev] : arrReplaceLocal) {
            if ((p->m_nFrequency == FREQ_ONCE) == (ev.m_nFrequency == FREQ_ONCE)) {
                *p = ev;
            } else {
                // The event moves between the lists: the new version goes to the end of the other one.
                setRemoveLocal.insert(p);
                arrAddLocal.push_back(ev);
            }
        }
        for (EventList* pList : {&doc.m_arrOneTime, &doc.m_arrPeriodic})
            std::erase_if(
                *pList, [&](const std::unique_ptr<CEvent>& p) { return setRemoveLocal.count(p.get()) > 0; });
        for (CEvent& ev : arrAddLocal)
            (ev.m_nFrequency == FREQ_ONCE ? doc.m_arrOneTime : doc.m_arrPeriodic)
                .push_back(std::make_unique<CEvent>(ev));
        // Nothing of this pass reached the file or the server: its counts and notes would claim it did.
        if (stamp.ChangedOnDisk(m_strEventsPath)) {
            sum = sumBefore;
            return Fail(
                QString::fromStdString("The events file " + m_strEventsPath +
                                       " changed during the sync; nothing was written, run the sync again"));
        }
        CCollectingSink sink;
        if (!doc.OnSaveDocument(m_strEventsPath, sink)) {
            sum = sumBefore;
            return Fail(QString::fromStdString(sink.m_strText +
                                               " Nothing was written; the sync brings it at its next run."));
        }
        sum.bFileChanged = true;
        // Pointers into the lists stay valid for the writes below: unique_ptrs moved, events did not.
    }
    std::vector<SSyncEntry> arrKept;
    std::vector<int> arrNewIndex(nEntries, -1);
    for (size_t e = 0; e < nEntries; ++e)
        if (!arrDropEntry[e]) {
            arrNewIndex[e] = int(arrKept.size());
            arrKept.push_back(std::move(state.m_arrEntries[e]));
        }
    for (SSyncEntry& entry : arrNewEntries)
        arrKept.push_back(std::move(entry));
    for (SWrite& w : arrWrites)
        if (w.nEntry >= 0)
            w.nEntry = arrNewIndex[size_t(w.nEntry)]; // writes name only entries that were there before
    state.m_arrEntries = std::move(arrKept);
    state.m_strSyncToken = listing.strToken.toStdString();
    if (!state.Save(m_strStatePath))
        return Fail(QString::fromStdString("Cannot write the synchronization state " + m_strStatePath));

    // --- Step 2: this machine's changes to the server, a chunk at a time, the state saved after each.
    bool bAgain = false;
    std::vector<bool> arrGone(state.m_arrEntries.size(), false);
    for (size_t nFrom = 0; nFrom < arrWrites.size(); nFrom += m_nWriteChunk) {
        const size_t nTo = std::min(arrWrites.size(), nFrom + m_nWriteChunk);
        // Updates start from the server's own object, read afresh: what this system does not own of it
        // stays as it is. One request for the chunk's updates.
        std::vector<QString> arrUpdateHrefs;
        for (size_t k = nFrom; k < nTo; ++k)
            if (arrWrites[k].nEntry >= 0 && arrWrites[k].nLocal >= 0)
                arrUpdateHrefs.push_back(
                    QString::fromStdString(state.m_arrEntries[size_t(arrWrites[k].nEntry)].strHref));
        std::unordered_map<QString, SDavResource> mapServerObject; // decoded path -> the server's object
        if (!arrUpdateHrefs.empty()) {
            std::vector<SDavResource> arrObjects;
            if (!m_collection.Fetch(arrUpdateHrefs, arrObjects, strError))
                return Fail(strError);
            for (SDavResource& res : arrObjects)
                mapServerObject[Path(m_collection.Resolve(res.strHref))] = std::move(res);
        }
        std::vector<SDavRequest> arrReq;
        std::vector<bool> arrChangedMeanwhile(nTo - nFrom, false);
        std::vector<std::string> arrUid(nTo - nFrom);
        for (size_t k = nFrom; k < nTo; ++k) {
            const SWrite& w = arrWrites[k];
            if (w.nLocal < 0) {
                const SSyncEntry& entry = state.m_arrEntries[size_t(w.nEntry)];
                arrReq.push_back({"DELETE",
                                  m_collection.Resolve(QString::fromStdString(entry.strHref)),
                                  {{"If-Match", QByteArray::fromStdString(entry.strEtag)}},
                                  {}});
                continue;
            }
            const CEvent& ev = *arrLocal[size_t(w.nLocal)].p;
            const SSyncEntry* pEntry = w.nEntry < 0 ? nullptr : &state.m_arrEntries[size_t(w.nEntry)];
            arrUid[k - nFrom] = pEntry ? pEntry->strUid : NewUid();
            std::string ics;
            if (pEntry) {
                const auto it =
                    mapServerObject.find(Path(m_collection.Resolve(QString::fromStdString(pEntry->strHref))));
                if (it == mapServerObject.end() || it->second.nStatus != 200 ||
                    (!pEntry->strEtag.empty() && it->second.etag.toStdString() != pEntry->strEtag)) {
                    // Changed or gone on the server meanwhile: the next pass sees it and decides.
                    arrChangedMeanwhile[k - nFrom] = true;
                    arrReq.push_back({});
                    continue;
                }
                ics = m_converter.UpdateICalendar(
                    std::string_view(it->second.data.constData(), size_t(it->second.data.size())),
                    *pEntry->ev, ev, arrUid[k - nFrom]);
            } else {
                ics = m_converter.ToICalendar(ev, arrUid[k - nFrom]);
            }
            if (ics.empty()) {
                // No iCalendar form (a damaged frequency): it stays here only, said at each pass.
                arrReq.push_back({});
            } else if (!pEntry) {
                arrReq.push_back(
                    m_collection.PutRequest(m_collection.HrefFor(QString::fromStdString(arrUid[k - nFrom])),
                                            QByteArray::fromStdString(ics), true, {}));
            } else {
                arrReq.push_back(m_collection.PutRequest(QString::fromStdString(pEntry->strHref),
                                                         QByteArray::fromStdString(ics), false,
                                                         QByteArray::fromStdString(pEntry->strEtag)));
            }
        }
        std::vector<SDavRequest> arrSend;
        for (const SDavRequest& req : arrReq)
            if (!req.verb.isEmpty())
                arrSend.push_back(req);
        std::vector<SDavResponse> arrSent = m_collection.PutAll(arrSend);
        std::vector<SDavResponse> arrResp(arrReq.size());
        for (size_t k = 0, j = 0; k < arrReq.size(); ++k)
            if (!arrReq[k].verb.isEmpty())
                arrResp[k] = std::move(arrSent[j++]);
        QString strFailure;
        for (size_t k = nFrom; k < nTo; ++k) {
            const SWrite& w = arrWrites[k];
            const SDavResponse& r = arrResp[k - nFrom];
            if (arrChangedMeanwhile[k - nFrom]) {
                bAgain = true;
                continue;
            }
            if (arrReq[k - nFrom].verb.isEmpty()) {
                ++sum.nSkipped;
                Note("Not sent (it has no calendar form): " + Snippet(*arrLocal[size_t(w.nLocal)].p));
                continue;
            }
            if (r.nStatus == 412) {
                bAgain = true; // changed on the server meanwhile: the next pass sees it and decides
                continue;
            }
            if (w.nLocal < 0) {
                if (r.Ok() || r.nStatus == 404 || r.nStatus == 410) {
                    arrGone[size_t(w.nEntry)] = true;
                    ++sum.nUpDeleted;
                } else if (strFailure.isEmpty()) {
                    strFailure = CDavClient::Describe(r, arrReq[k - nFrom].url);
                }
                continue;
            }
            if (!r.Ok()) {
                if (strFailure.isEmpty())
                    strFailure = CDavClient::Describe(r, arrReq[k - nFrom].url);
                continue;
            }
            const CEvent& ev = *arrLocal[size_t(w.nLocal)].p;
            if (w.nEntry < 0) {
                const QString strHref = m_collection.HrefFor(QString::fromStdString(arrUid[k - nFrom]));
                state.m_arrEntries.push_back(
                    {strHref.toStdString(), arrUid[k - nFrom], r.etag.toStdString(), ev, false, {}});
                arrGone.push_back(false);
                ++sum.nUpNew;
            } else {
                SSyncEntry& entry = state.m_arrEntries[size_t(w.nEntry)];
                entry.ev = ev;
                entry.strEtag = r.etag.toStdString();
                ++sum.nUpChanged;
            }
        }
        // Deleted entries leave the state at its next save; their indices stay valid until then.
        if (!SaveWithout(state, arrGone, m_strStatePath))
            return Fail(QString::fromStdString("Cannot write the synchronization state " + m_strStatePath));
        if (!strFailure.isEmpty())
            return Fail(strFailure);
    }
    return bAgain ? EPass::Again : EPass::Done;
}
