/*
 * Converts note line breaks between the stored CR LF form and the bare LF of text fields.
 * NoteAfterForm compares the form's text with the stored note as displayed, and only a changed
 * text goes through NoteForStorage.
 */
#include "NoteLineBreaks.h"

std::string NoteForDisplay(std::string_view strStored) {
    std::string str;
    str.reserve(strStored.size());
    for (size_t i = 0; i < strStored.size(); ++i) {
        if (strStored[i] == '\r' && i + 1 < strStored.size() && strStored[i + 1] == '\n')
            continue; // the LF that follows stands for the pair
        str.push_back(strStored[i]);
    }
    return str;
}

std::string NoteForStorage(std::string_view strTyped) {
    std::string str;
    str.reserve(strTyped.size() + 8);
    for (size_t i = 0; i < strTyped.size(); ++i) {
        // Example: "a\nb" becomes "a\r\nb" while "a\r\nb" stays as it is; the extra 8 bytes
        // reserved cover a few added CRs.
        if (strTyped[i] == '\n' && (i == 0 || strTyped[i - 1] != '\r'))
            str.push_back('\r');
        str.push_back(strTyped[i]);
    }
    return str;
}

std::string NoteAfterForm(std::string_view strStored, std::string_view strTyped) {
    if (NoteForDisplay(strStored) == strTyped)
        return std::string(strStored);
    return NoteForStorage(strTyped);
}
