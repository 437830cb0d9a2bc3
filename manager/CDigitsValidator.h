// The number fields' typing rule: digits 0-9 only, any number of them, none included (an emptied field
// still reaches the range check). A plain scan: a regular expression for it was compiled while the first
// window was being built.
#pragma once

#include <QValidator>

class CDigitsValidator final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    // Acceptable when every character is an ASCII digit, else Invalid (the edit is refused).
    State validate(QString& str, int& nPos) const override;
};
