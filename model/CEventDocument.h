// The document of both programs: the one-time and the periodic list, loaded from and saved to "Events.zlt".
#pragma once

#include "CEvent.h"
#include "CFileStamp.h"
#include "IMessageSink.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CArchive;

class CEventDocument {
public:
    CEventDocument() = default;
    CEventDocument(const CEventDocument&) = delete;
    CEventDocument& operator=(const CEventDocument&) = delete;
    virtual ~CEventDocument() = default;

    // Deletes every event of both lists.
    virtual void DeleteContents();
    // Empties the document for a new start (the notifier's reload runs it before opening again).
    virtual bool OnNewDocument();

    // One-time list, then periodic list. Loading throws CArchiveException on damaged bytes.
    virtual void Serialize(CArchive& ar);

    // Loads the whole file or nothing: on a damaged file (cut short, a foreign tag, a count or length beyond
    // the end, bytes left after the lists) "Unexpected file format." is shown, both lists
    // stay empty and the result is false; an empty file is two empty lists. A file that cannot be read,
    // or anything but a regular file at the path (refused at once, never waited on), gives
    // "Failed to open document. PATH: REASON." ("a named pipe, not a regular file", "Permission denied").
    // Remembers the path and the stamp of the file read.
    bool OnOpenDocument(const std::string& strPath, IMessageSink& sink);
    // Writes a temporary file beside strPath, flushes it to disk and renames it over strPath; on any
    // failure the old file is left whole, "Failed to save document. PATH: REASON." is shown (the system's
    // reason, "No space left on device", or what stands at the path) and the result is false.
    // Remembers the path and the stamp of the file written. It does not look at the stamp first: a writer
    // that must not overwrite another program's change asks IsChangedOnDisk before.
    bool OnSaveDocument(const std::string& strPath, IMessageSink& sink);

    // Reads the file event by event without building the lists, for a pass that keeps only a few: each
    // event goes to fnEvent in file order (the one-time list first, bPeriodic false), which may take it
    // out of the pointer. The same checks and messages as OnOpenDocument; on a failure some events may
    // already have been handed out, and the result is false.
    using FEventReader = std::function<void(std::unique_ptr<CEvent>& pEvent, bool bPeriodic)>;
    static bool ReadEvents(const std::string& strPath, IMessageSink& sink, const FEventReader& fnEvent);

    // The same without files or messages: for tools, tests and benchmarks.
    // LoadBytes replaces both lists only when the bytes parse; it returns false and leaves them empty
    // otherwise.
    bool LoadBytes(std::string_view bytes);
    std::string SaveBytes() const;

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& strPath) { m_strPathName = strPath; }
    bool IsModified() const { return m_bModified; }

    // The file at the path as this document last read or wrote it (the "no file" stamp after
    // OnNewDocument or before any file). A loader that reads the file itself (LoadBytes) sets it.
    const CFileStamp& GetFileStamp() const { return m_fileStamp; }
    void SetFileStamp(const CFileStamp& stamp) { m_fileStamp = stamp; }
    // True when the file at GetPathName() is no longer the one this document read or wrote: another
    // program replaced, rewrote, removed or created it since.
    bool IsChangedOnDisk() const { return m_fileStamp.ChangedOnDisk(m_strPathName); }
    void SetModifiedFlag(bool bModified = true) { m_bModified = bModified; }

    EventList m_arrOneTime;
    EventList m_arrPeriodic;

private:
    std::string m_strPathName;
    CFileStamp m_fileStamp;
    bool m_bModified = false;
};

// The manager's and the notifier's documents are this one class.
using CZeltoDoc = CEventDocument;
using CPirkoDoc = CEventDocument;
