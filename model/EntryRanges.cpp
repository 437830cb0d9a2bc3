/*
 * Builds the message for a value out of range and reads a field's text as an int: blanks, an
 * optional sign, decimal digits, blanks, and nothing else.
 */
#include "EntryRanges.h"

#include <cctype>
#include <climits>

std::string IntegerRangeMessage(int nMin, int nMax) {
    return "Please enter an integer between " + std::to_string(nMin) + " and " + std::to_string(nMax) + ".";
}

std::optional<int> ReadFieldInteger(const std::string& strText) {
    size_t i = 0;
    const size_t n = strText.size();
    auto blank = [&](size_t k) { return strText[k] == ' ' || strText[k] == '\t'; };
    while (i < n && blank(i))
        ++i;
    bool bNegative = false;
    if (i < n && (strText[i] == '-' || strText[i] == '+'))
        bNegative = strText[i++] == '-';
    const size_t nDigitsStart = i;
    long long nValue = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(strText[i]))) {
        nValue = nValue * 10 + (strText[i] - '0');
        // Stopping once past INT_MAX + 1 keeps nValue from overflowing, yet still lets
        // "-2147483648" reach the range check below.
        if (nValue > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt; // too long for an int: not an integer the field can hold
        ++i;
    }
    if (i == nDigitsStart)
        return std::nullopt;
    while (i < n && blank(i))
        ++i;
    // Any other character after the digits, as in "12a" or "1 2", refuses the text.
    if (i != n)
        return std::nullopt;
    if (bNegative)
        nValue = -nValue;
    if (nValue > INT_MAX || nValue < INT_MIN)
        return std::nullopt;
    return static_cast<int>(nValue);
}
