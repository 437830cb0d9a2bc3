// The number fields' typing rule: ASCII digits only, an empty field allowed.
#include "CDigitsValidator.h"

#include <QString>

#include <gtest/gtest.h>

TEST(DigitsValidatorTest, AcceptsAsciiDigitsOnly) {
    const struct {
        QString str;
        QValidator::State expected;
    } arrCases[] = {
        {"", QValidator::Acceptable},
        {"0123456789", QValidator::Acceptable},
        {"007", QValidator::Acceptable},
        {"12a", QValidator::Invalid},
        {"-1", QValidator::Invalid},
        {"+5", QValidator::Invalid},
        {" 1", QValidator::Invalid},
        {"1.5", QValidator::Invalid},
        {QString::fromUtf8("\u0661\u0662"), QValidator::Invalid}, // Arabic-Indic digits are not 0-9
        {QString::fromUtf8("\uFF11"), QValidator::Invalid},       // nor is a full-width one
    };
    const CDigitsValidator validator;
    for (const auto& c : arrCases) {
        QString str = c.str;
        int nPos = static_cast<int>(str.size());
        EXPECT_EQ(validator.validate(str, nPos), c.expected) << c.str.toStdString();
        EXPECT_EQ(str, c.str) << "the text is left as typed";
    }
}
