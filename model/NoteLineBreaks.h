// Line breaks of notes: the events file keeps the two bytes CR LF of the Windows programs, text fields
// on Linux give and take a bare LF.
#pragma once

#include <string>
#include <string_view>

// The stored note for a text field: each CR LF becomes one LF; a lone CR or LF stays as it is.
std::string NoteForDisplay(std::string_view strStored);

// A typed note for the file: each LF not already after a CR becomes CR LF.
std::string NoteForStorage(std::string_view strTyped);

// The note to store after the form showed strStored and now holds strTyped: strStored itself, byte for
// byte, when the user left the text as it was shown (so a note with a bare LF or a lone CR from elsewhere
// survives an edit of another field); otherwise the typed text with CR LF.
std::string NoteAfterForm(std::string_view strStored, std::string_view strTyped);
