// The form's rules that need no widget: its mode, the stored event it shows, and what a time tag, a wave
// tag or a custom periodicity given to the form does to that event. Qt-free, so tables of cases test it.
#pragma once

#include "CEvent.h"

#include <ctime>
#include <functional>

enum class EFormMode { Add, Edit, Browse, Search };

// What a change given to the form meant for the stored event it shows.
struct SShownChange {
    bool bApplied = false;      // the stored event took it: the document has an unsaved change
    bool bTellNotifier = false; // the event is due today and the change matters to a notifier
    bool bSaveNow = false;      // saving on edits is on: the caller saves at once
    bool operator==(const SShownChange&) const = default;
};

class CFormEngine {
public:
    // The one mode of the form from the view's three flags; search wins over edit, edit over add.
    static EFormMode ModeOf(bool bAddMode, bool bEditMode, bool bSearchMode);

    // The stored event the form shows: in browse or edit mode, the event at nPosition (1-based) of the
    // list chosen; nullptr in add or search mode, before a list is chosen or past the list's end.
    static CEvent* ShownEvent(EFormMode mode, EventList* pList, int nPosition);

    // The one rule for a tag or code given to the form. In add mode it only waits in the form for
    // "REMEMBER  IT" (nothing applied); in browse or edit mode the shown stored event takes it at once
    // through fnChange: the document is changed, the notifier is to be told when the event is due today
    // (and bNoticeMatters: a time tag whose alarm is off tells nobody), and with saving on edits the
    // caller saves now. Search mode and no shown event: nothing.
    static SShownChange ApplyToShown(EFormMode mode, CEvent* pShown,
                                     const std::function<void(CEvent&)>& fnChange, bool bNoticeMatters,
                                     bool bSaveOnEdit, std::time_t now);
};
