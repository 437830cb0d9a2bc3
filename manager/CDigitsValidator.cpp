#include "CDigitsValidator.h"

// Empty text passes the loop untouched and counts as Acceptable.
QValidator::State CDigitsValidator::validate(QString& str, int& /*nPos*/) const {
    for (const QChar c : str)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Invalid;
    return Acceptable;
}
