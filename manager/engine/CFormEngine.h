// The form's rules that need no widget: its one mode, the current list and position, the search hits,
// and the operations on the stored events (add, finish an edit, delete, step, choose a list, search):
// which event is shown afterwards, when the document has unsaved changes, when a notifier must be told
// and when the file is saved at once. The view reads and writes its controls and calls these; the engine
// calls back IEntryForm to show, save and refill. Qt-free, so tables of cases test it.
#pragma once

#include "CEvent.h"
#include "CEventDocument.h"
#include "IEntryForm.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IClock;
class IMessageSink;

// Exactly one holds at a time. Add: a new event is typed; Edit: the shown stored event is changed;
// Browse: a stored event is shown; Search: the hits of a search are stepped through.
enum class EFormMode { Add, Edit, Browse, Search };

// Copies of the settings that the operations follow.
struct SFormRules {
    bool bSaveOnAdd = true;
    bool bSaveOnDelete = false;
    bool bSaveOnEdit = false;
    bool bOrdering = true; // lists kept in date order after an add or an edit
    bool operator==(const SFormRules&) const = default;
};

class CFormEngine {
public:
    enum EList : int { LIST_PERIODIC = 0, LIST_ONETIME = 1, LIST_NONE = 2 };

    CFormEngine(CZeltoDoc& doc, const IClock& clock, IMessageSink& sink, IEntryForm& form, SFormRules rules);
    CFormEngine(const CFormEngine&) = delete;
    CFormEngine& operator=(const CFormEngine&) = delete;

    EFormMode Mode() const { return m_mode; }
    int List() const { return m_nList; }
    // 1-based: in the current list; in add mode the list's count + 1 (1 with no list); in search mode
    // the hit number.
    int Position() const { return m_nPosition; }
    // The position in the current list of the event the form shows (in search mode that of the hit).
    int EventPosition() const;
    const std::vector<std::uint32_t>& Hits() const { return m_arrHits; }
    bool IsModified() const { return m_bModified; }
    bool MustTellNotifier() const { return m_bTellNotifier; }
    const SFormRules& Rules() const { return m_rules; }
    void SetRules(const SFormRules& rules) { m_rules = rules; }
    bool IsDue(const CEvent& event) const; // inside its notice window today
    // The status bar's mode text; before a list is chosen it counts today's events (nTodayCount).
    std::string ModeText(int nTodayCount) const;
    EventList* CurrentList(); // nullptr before a list is chosen
    // The stored event the form shows in browse or edit mode; nullptr in add or search mode.
    CEvent* ShownEvent();

    // A document just read: no list, a new event at position 1, no search.
    void Restart();
    // "One-Time Events" / "Periodic Events": the list's first event (a message when the list is empty).
    void ChooseList(EList nList);
    void Previous(); // browse spinner up; in search mode the previous hit
    void Next();     // browse spinner down; in search mode the next hit
    // "&New": a new event after the current list's last one. Nothing in edit or search mode.
    void NewEvent();
    bool CanEditActive() const;   // a stored event is browsed
    bool CanDeleteActive() const; // the same
    void BeginEdit();             // "Edit Active Event"
    // The checks of the form read for "REMEMBER  IT" or "FINISH  EDITING", each with its message: the
    // date (refused, or accepted after a warning), the note in add mode ("Note is missing!"), a code
    // for OTHER. A frequency other than OTHER drops the event's custom code. False when refused.
    bool CheckEntry(CEvent& event);
    // "REMEMBER  IT" with a checked form: the event joins the list of its frequency; a new event follows.
    void Add(std::unique_ptr<CEvent> pEvent);
    // "FINISH  EDITING" with a checked form: pEvent replaces the edited event, or moves to the other list
    // when its frequency changed lists. bWasDue: the event as it stood before the edit was due today.
    void FinishEdit(std::unique_ptr<CEvent> pEvent, bool bWasDue);
    void DeleteActive(); // "Delete Active Event": no question; nothing in add, edit or search mode
    // The calendar's day: the first event with that date, one-time list first. Nothing in edit or search
    // mode or when no event has the date.
    void ShowFirstOnDate(int nYear, int nMonth, int nDay);
    // Search mode on the hit codes of both lists (see CSearchMatch); false, with no change, for no hit.
    bool StartSearch(std::vector<std::uint32_t> arrHits);
    void LeaveSearch(); // "EXIT  SEARCH": ends the search, then as "&New"
    // "Find": browse mode at that event of that list.
    void ShowFound(EList nList, int nPosition);
    bool CanFind() const; // "Find an Event...": not in search or edit mode
    // The time and sound dialogs would change the shown hit: refused in search mode, with a message.
    bool RefuseInSearchMode();

    // A tag or code given to the form. In add mode it waits in the form for "REMEMBER  IT"; in browse or
    // edit mode the shown stored event takes it at once through fnChange: unsaved change, the notifier
    // told when the event is due today (and bNoticeMatters: a time tag whose alarm is off tells nobody),
    // saved at once when saving on edits. Search mode or no shown event: nothing. True when applied.
    bool ApplyToShown(const std::function<void(CEvent&)>& fnChange, bool bNoticeMatters);
    // Events came in from elsewhere (an import): unsaved, told when one is due, saved as an add is.
    void EventsImported(bool bAnyDue);
    // The file was written: no unsaved change; true when a notifier is to be told now.
    bool Saved();
    // Another file replaced the events without a save: its changes are gone.
    void ForgetChanges() { m_bModified = false; }

private:
    void EndSearch(); // search mode off, hits forgotten; the form is the caller's
    void NewEventAfterList(); // add mode at the current list's count + 1, a fresh form
    // A step needs a chosen list (else a message) and does nothing while an event is edited.
    bool CanStep();
    void ShowHit(int nHit);
    void SettleList(EList nList); // periodic dates brought up to date; the list ordered when asked
    EventList& ListOf(EList nList);

    CZeltoDoc& m_doc;
    const IClock& m_clock;
    IMessageSink& m_sink;
    IEntryForm& m_form;
    SFormRules m_rules;
    EFormMode m_mode = EFormMode::Add;
    EList m_nList = LIST_NONE;
    int m_nPosition = 1;
    std::vector<std::uint32_t> m_arrHits;
    bool m_bModified = false;
    bool m_bTellNotifier = false; // broadcast "UpdateEvents" at the next save
};
