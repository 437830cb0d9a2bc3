#include "CEventDocument.h"

#include "AtomicFile.h"
#include "CArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kUnexpectedFormat[] = "Unexpected file format.";
constexpr char kFailedToOpen[] = "Failed to open document.";
constexpr char kFailedToSave[] = "Failed to save document.";

void StoreList(CArchive& ar, const EventList& arr) {
    ar.WriteCount(static_cast<std::uint32_t>(arr.size()));
    for (const auto& pEvent : arr) {
        ar.WriteEventTag();
        pEvent->Serialize(ar);
    }
}

EventList LoadList(CArchive& ar) {
    const std::uint32_t nCount = ar.ReadCount();
    // Every event takes at least a tag and a minimal record: a larger count is damage, not a reason to
    // allocate.
    if (nCount > ar.Remaining() / (2 + CArchive::kMinRecordBytes))
        throw CArchiveException("count larger than the file");
    EventList arr;
    arr.reserve(nCount);
    for (std::uint32_t i = 0; i < nCount; ++i) {
        ar.ReadEventTag();
        auto pEvent = std::make_unique<CEvent>();
        pEvent->Serialize(ar);
        arr.push_back(std::move(pEvent));
    }
    return arr;
}

// Reads the whole file; false when it cannot be opened or read.
bool ReadFile(const std::string& strPath, std::string& out) {
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    out.clear();
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace

void CEventDocument::DeleteContents() {
    m_arrOneTime.clear();
    m_arrPeriodic.clear();
}

bool CEventDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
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

std::string CEventDocument::SaveBytes() const {
    CArchive ar;
    // The record's fixed part is 31 bytes with its tag; notes grow only for a few 8-bit characters.
    size_t nEstimate = 64;
    for (const EventList* pList : {&m_arrOneTime, &m_arrPeriodic})
        for (const auto& p : *pList)
            nEstimate += 31 + p->m_strNote.size() + p->m_strTimeTag.size() + p->m_strWaveTag.size();
    ar.Reserve(nEstimate);
    StoreList(ar, m_arrOneTime);
    StoreList(ar, m_arrPeriodic);
    return ar.Buffer();
}

bool CEventDocument::OnOpenDocument(const std::string& strPath, IMessageSink& sink) {
    DeleteContents();
    std::string bytes;
    if (!ReadFile(strPath, bytes)) {
        sink.MessageBox(kFailedToOpen, EMsgIcon::Exclamation);
        return false;
    }
    if (!LoadBytes(bytes)) {
        sink.MessageBox(kUnexpectedFormat, EMsgIcon::Exclamation);
        return false;
    }
    m_strPathName = strPath;
    SetModifiedFlag(false);
    return true;
}

bool CEventDocument::OnSaveDocument(const std::string& strPath, IMessageSink& sink) {
    if (!ReplaceFileAtomically(strPath, SaveBytes())) {
        sink.MessageBox(kFailedToSave, EMsgIcon::Exclamation);
        return false;
    }
    m_strPathName = strPath;
    SetModifiedFlag(false);
    return true;
}
