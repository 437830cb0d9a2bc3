#include "CEventDocument.h"

#include "AtomicFile.h"
#include "CArchive.h"
#include "EventWalk.h"
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kUnexpectedFormat[] = "Unexpected file format.";
constexpr char kFailedToOpen[] = "Failed to open document.";
constexpr char kFailedToSave[] = "Failed to save document.";

void StoreList(CArchive& ar, const EventList& arr) {
    ar.WriteCount(static_cast<std::uint32_t>(arr.size()));
    WalkEvents(arr, [&ar](std::size_t, CEvent& ev) {
        ar.WriteEventTag();
        ev.Serialize(ar);
    });
}

// Reads one list, handing each event to fnEvent in file order.
template <class F> void ReadList(CArchive& ar, F&& fnEvent) {
    const std::uint32_t nCount = ar.ReadCount();
    // Every event takes at least a tag and a minimal record: a larger count is damage, not a reason to
    // allocate.
    if (nCount > ar.Remaining() / (2 + CArchive::kMinRecordBytes))
        throw CArchiveException("count larger than the file");
    std::unique_ptr<CEvent> pEvent;
    for (std::uint32_t i = 0; i < nCount; ++i) {
        ar.ReadEventTag();
        // An event fnEvent left behind is loaded over (a load sets every field): a pass that keeps few
        // events does not allocate and free one for each.
        if (!pEvent)
            pEvent = std::make_unique<CEvent>();
        pEvent->Serialize(ar);
        fnEvent(pEvent, nCount);
    }
}

EventList LoadList(CArchive& ar) {
    EventList arr;
    ReadList(ar, [&arr](std::unique_ptr<CEvent>& pEvent, std::uint32_t nCount) {
        if (arr.empty())
            arr.reserve(nCount);
        arr.push_back(std::move(pEvent));
    });
    return arr;
}

// "Failed to open document." or "Failed to save document." with the file and the reason.
std::string FileFailure(const char* pszWhat, const std::string& strPath, const std::string& strWhy) {
    return std::string(pszWhat) + " " + strPath + ": " + strWhy + ".";
}

// Opens the file and runs fnRead on an archive over it; the message of a failure, or "". pStamp, when
// given, receives the stamp of the file read.
template <class F>
std::string ReadWithArchive(const std::string& strPath, F&& fnRead, CFileStamp* pStamp = nullptr) {
    // Anything but a regular file is refused: a pipe would block the program, a device has no end.
    std::string strWhy;
    const int fd = OpenRegularFile(strPath, O_RDONLY, strWhy);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) {
            strWhy = SystemReason(errno);
            ::close(fd);
        }
        if (pStamp)
            *pStamp = CFileStamp::OfPath(strPath);
        return FileFailure(kFailedToOpen, strPath, strWhy);
    }
    // Taken from the descriptor read: a replacement of the path meanwhile must show as a change.
    if (pStamp)
        *pStamp = CFileStamp::OfDescriptor(fd);
    // Read through a small buffer, so that the file's bytes are never held whole beside the events.
    std::string strFailure;
    try {
        CArchive ar(CArchive::load, fd, static_cast<std::uint64_t>(st.st_size));
        fnRead(ar);
    } catch (const CArchiveReadError& e) {
        strFailure = FileFailure(kFailedToOpen, strPath, SystemReason(e.Errno()));
    } catch (const CArchiveException&) {
        strFailure = kUnexpectedFormat;
    }
    ::close(fd);
    return strFailure;
}

} // namespace

void CEventDocument::DeleteContents() {
    m_arrOneTime.clear();
    m_arrPeriodic.clear();
}

bool CEventDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    m_fileStamp = CFileStamp();
    SetModifiedFlag(false);
    return true;
}

void CEventDocument::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreList(ar, m_arrOneTime);
        StoreList(ar, m_arrPeriodic);
    } else {
        // Built aside and swapped in at the end, so that a damaged file never leaves a partial list.
        EventList arrOneTime = LoadList(ar);
        EventList arrPeriodic = LoadList(ar);
        // The writer never leaves bytes after the lists: more bytes mean a damaged count, and loading the
        // shorter list would lose the rest at the next save.
        if (!ar.AtEnd())
            throw CArchiveException("bytes after the last event");
        m_arrOneTime = std::move(arrOneTime);
        m_arrPeriodic = std::move(arrPeriodic);
    }
}

bool CEventDocument::LoadBytes(std::string_view bytes) {
    DeleteContents();
    if (bytes.empty())
        return true;
    try {
        CArchive ar(bytes);
        Serialize(ar);
        return true;
    } catch (const CArchiveException&) {
        DeleteContents();
        return false;
    }
}

namespace {

// Rough size of the stored lists: the record's fixed part is 31 bytes with its tag; notes grow only for a
// few 8-bit characters.
size_t EstimateBytes(const EventList& arrOneTime, const EventList& arrPeriodic) {
    size_t nEstimate = 64;
    for (const EventList* pList : {&arrOneTime, &arrPeriodic})
        for (const auto& p : *pList)
            nEstimate += 31 + p->m_strNote.size() + p->m_strTimeTag.size() + p->m_strWaveTag.size();
    return nEstimate;
}

} // namespace

std::string CEventDocument::SaveBytes() const {
    CArchive ar;
    ar.Reserve(EstimateBytes(m_arrOneTime, m_arrPeriodic));
    StoreList(ar, m_arrOneTime);
    StoreList(ar, m_arrPeriodic);
    return ar.ReleaseBuffer();
}

bool CEventDocument::OnOpenDocument(const std::string& strPath, IMessageSink& sink) {
    DeleteContents();
    CFileStamp stamp;
    const std::string strFailure = ReadWithArchive(
        strPath,
        [this](CArchive& ar) {
            if (!ar.AtEnd()) // an empty file is two empty lists
                Serialize(ar);
        },
        &stamp);
    if (!strFailure.empty()) {
        DeleteContents();
        sink.MessageBox(strFailure, EMsgIcon::Exclamation);
        return false;
    }
    m_strPathName = strPath;
    m_fileStamp = stamp;
    SetModifiedFlag(false);
    return true;
}

bool CEventDocument::ReadEvents(const std::string& strPath, IMessageSink& sink, const FEventReader& fnEvent) {
    const std::string strFailure = ReadWithArchive(strPath, [&fnEvent](CArchive& ar) {
        if (ar.AtEnd())
            return;
        ReadList(ar, [&fnEvent](std::unique_ptr<CEvent>& p, std::uint32_t) { fnEvent(p, false); });
        ReadList(ar, [&fnEvent](std::unique_ptr<CEvent>& p, std::uint32_t) { fnEvent(p, true); });
        if (!ar.AtEnd())
            throw CArchiveException("bytes after the last event");
    });
    if (!strFailure.empty()) {
        sink.MessageBox(strFailure, EMsgIcon::Exclamation);
        return false;
    }
    return true;
}

bool CEventDocument::OnSaveDocument(const std::string& strPath, IMessageSink& sink) {
    // Streamed to the temporary file through the archive's buffer: the whole output never exists at once.
    const auto fnWrite = [this](int fd) {
        CArchive ar(CArchive::store, fd);
        StoreList(ar, m_arrOneTime);
        StoreList(ar, m_arrPeriodic);
        return ar.Flush();
    };
    CFileStamp written;
    std::string strWhy;
    if (!ReplaceFileAtomically(strPath, fnWrite, &written, &strWhy)) {
        sink.MessageBox(FileFailure(kFailedToSave, strPath, strWhy), EMsgIcon::Exclamation);
        return false;
    }
    m_strPathName = strPath;
    m_fileStamp = written;
    SetModifiedFlag(false);
    return true;
}
