// What the form engine asks of the form around it (the view's widgets); tests record these calls.
#pragma once

// How the form is to show what the engine now points at.
enum class EFormShow {
    Event,     // the event at CFormEngine::EventPosition() of the current list, as the browse spinner does
    ListFirst, // the first event of the current list, as its list button does
    NewEvent,  // a fresh new event (today's date, empty note), ready to be typed
    Focus,     // nothing new: the focus goes to the action button (an end of the list)
};

class IEntryForm {
public:
    virtual ~IEntryForm() = default;
    // Copies into the controls what the engine's mode, list and position now name.
    virtual void Show(EFormShow how) = 0;
    // Writes the events file now (saving on add, delete or edit is on).
    virtual void SaveNow() = 0;
    // A list changed: a shown calendar refills its month.
    virtual void ListsChanged() = 0;
};
