/*
 * Tests CDataExchange, which moves values between Qt widgets and variables: in save mode (true) it
 * reads fields into members and checks them, in load mode it writes members into fields without
 * checking. ParseInt takes surrounding spaces and a leading sign but refuses empty, non-digit,
 * fractional and beyond-int text. In save mode the first failed read or check gives one
 * exclamation message, leaves focus on that field with its whole text selected, and stops, so
 * later members keep their old values.
 */
#include "CDataExchange.h"

#include "FakeMessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

// The minimum is written -2147483647 - 1 because 2147483648 on its own is not an int literal; one
// past the maximum must be refused.
TEST(DataExchange, ParseInt) {
    const struct {
        const char* pszText;
        std::optional<int> expected;
    } cases[] = {
        {"12", 12},
        {"  7 ", 7},
        {"-3", -3},
        {"+5", 5},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDataExchange::ParseInt(c.pszText), c.expected) << '"' << c.pszText << '"';
}

// A form of three number fields exchanged in order, as a dialog's DoDataExchange does.
class DataExchangeForm : public ::testing::Test {
protected:
    // The form is shown and made active so that a failed check's focus lands on a field and
    // m_form.focusWidget() can report it.
    void SetUp() override {
        m_form.show();
        m_form.activateWindow();
        for (QLineEdit* p : {m_pDay, m_pMonth, m_pYear})
            p->setParent(&m_form);
    }
    // Each field is read and then checked before the next field, so a failure stops the exchange
    // at that field; Ok() tells whether every step held.
    bool Exchange(bool bSave) {
        CDataExchange dx(m_sink, bSave);
        dx.DDX_Text(m_pDay, m_nDay);
        dx.DDV_MinMaxInt(m_nDay, 1, 31);
        dx.DDX_Text(m_pMonth, m_nMonth);
        dx.DDV_MinMaxInt(m_nMonth, 1, 12);
        dx.DDX_Text(m_pYear, m_nYear);
        dx.DDV_MinMaxInt(m_nYear, 1970, 2037);
        return dx.Ok();
    }
    void Type(const char* pszDay, const char* pszMonth, const char* pszYear) {
        m_pDay->setText(pszDay);
        m_pMonth->setText(pszMonth);
        m_pYear->setText(pszYear);
    }

    FakeMessageSink m_sink;
    QWidget m_form;
    // Owned by m_form through the Qt parent; declared after m_form, so the form already exists
    // when these are made.
    QLineEdit* m_pDay = new QLineEdit(&m_form);
    QLineEdit* m_pMonth = new QLineEdit(&m_form);
    QLineEdit* m_pYear = new QLineEdit(&m_form);
    int m_nDay = 1, m_nMonth = 1, m_nYear = 2000;
};

TEST_F(DataExchangeForm, ReadsEveryFieldWhenAllHold) {
    // The spaces around " 12" and "2026 " are accepted, as ParseInt allows.
    Type("24", " 12", "2026 ");
    EXPECT_TRUE(Exchange(true));
    EXPECT_EQ(m_nDay, 24);
    EXPECT_EQ(m_nMonth, 12);
    EXPECT_EQ(m_nYear, 2026);
    EXPECT_TRUE(m_sink.m_arrMessages.empty());
}

TEST_F(DataExchangeForm, FirstFailureStopsWithItsMessageAndFocus) {
    const struct {
        const char *pszDay, *pszMonth, *pszYear;
        const char* pszMessage;
        int nDay, nMonth, nYear; // members afterwards
        int nFailed;             // 0 day, 1 month, 2 year
    } cases[] = {
        // Earlier fields keep their new values, later ones their old.
        {"5", "x", "1999", "Please enter an integer.", 5, 1, 2000, 1},
        // An out-of-range number is stored before the check refuses it.
        {"32", "13", "1999", "Please enter an integer between 1 and 31.", 32, 1, 2000, 0},
        {"3", "13", "abc", "Please enter an integer between 1 and 12.", 3, 13, 2000, 1},
        {"3", "4", "1969", "Please enter an integer between 1970 and 2037.", 3, 4, 1969, 2},
        {"", "4", "2001", "Please enter an integer.", 1, 1, 2000, 0},
    };
    for (const auto& c : cases) {
        // Reset each round so every case starts from 1, 1, 2000 and the expected values show which
        // members the exchange reached.
        m_nDay = 1, m_nMonth = 1, m_nYear = 2000;
        m_sink.Clear();
        Type(c.pszDay, c.pszMonth, c.pszYear);
        EXPECT_FALSE(Exchange(true));
        ASSERT_EQ(m_sink.m_arrMessages.size(), 1u) << c.pszMessage;
        EXPECT_EQ(m_sink.m_arrMessages[0].strText, c.pszMessage);
        EXPECT_EQ(m_sink.m_arrMessages[0].icon, EMsgIcon::Exclamation);
        EXPECT_EQ(m_nDay, c.nDay) << c.pszMessage;
        EXPECT_EQ(m_nMonth, c.nMonth) << c.pszMessage;
        EXPECT_EQ(m_nYear, c.nYear) << c.pszMessage;
        // nFailed picks the field: for example 1 selects m_pMonth, which must hold focus with all
        // of its text selected.
        QLineEdit* pFailed = std::array{m_pDay, m_pMonth, m_pYear}[c.nFailed];
        EXPECT_EQ(m_form.focusWidget(), pFailed) << c.pszMessage;
        EXPECT_EQ(pFailed->selectedText(), pFailed->text()) << c.pszMessage;
    }
}

TEST_F(DataExchangeForm, LoadPutsMembersIntoFieldsAndChecksNothing) {
    m_nDay = 40; // out of range: load mode does not check
    m_nMonth = -2;
    EXPECT_TRUE(Exchange(false));
    EXPECT_EQ(m_pDay->text(), "40");
    EXPECT_EQ(m_pMonth->text(), "-2");
    EXPECT_EQ(m_pYear->text(), "2000");
    EXPECT_TRUE(m_sink.m_arrMessages.empty());
}

// A limit of 2 counts characters: the second text is two multi-byte UTF-8 characters and passes,
// while "abc" fails with one message.
TEST(DataExchange, MaxCharsCountsCharactersNotBytes) {
    FakeMessageSink sink;
    QLineEdit edit;
    for (const auto& [pszText, bOk] : {std::pair{"ab", true}, {"\xc3\xa9\xc3\xa9", true}, {"abc", false}}) {
        sink.Clear();
        edit.setText(QString::fromUtf8(pszText));
        CDataExchange dx(sink, true);
        std::string str;
        dx.DDX_Text(&edit, str);
        dx.DDV_MaxChars(str, 2);
        EXPECT_EQ(dx.Ok(), bOk) << pszText;
        // The string is stored as typed even when the check refuses it.
        EXPECT_EQ(str, pszText);
        EXPECT_EQ(sink.Texts(), bOk ? std::vector<std::string>{}
                                    : std::vector<std::string>{"Please enter no more than 2 characters."});
    }
    // In load mode the limit is put on the field itself as its maxLength.
    CDataExchange load(sink, false);
    std::string str = "x";
    load.DDX_Text(&edit, str);
    load.DDV_MaxChars(str, 2);
    EXPECT_EQ(edit.maxLength(), 2);
}

TEST(DataExchange, CheckRadioAndListBothWays) {
    FakeMessageSink sink;
    QWidget form;
    QCheckBox check(&form);
    QRadioButton r0(&form), r1(&form), r2(&form);
    const QList<QAbstractButton*> radios{&r0, &r1, &r2};
    QComboBox combo(&form);
    combo.addItems({"None", "Bell.wav", "Chime.wav"});

    int nCheck = 1, nRadio = 2;
    std::string strSound = "chime.wav"; // found without regard to case
    CDataExchange load(sink, false);
    load.DDX_Check(&check, nCheck);
    load.DDX_Radio(radios, nRadio);
    load.DDX_CBString(&combo, strSound);
    EXPECT_TRUE(check.isChecked());
    EXPECT_TRUE(r2.isChecked());
    EXPECT_EQ(combo.currentText(), "Chime.wav");

    nRadio = -1; // none chosen: every button of the group is cleared
    CDataExchange load2(sink, false);
    load2.DDX_Radio(radios, nRadio);
    EXPECT_FALSE(r0.isChecked() || r1.isChecked() || r2.isChecked());

    // Save mode reads back: the unchecked box gives 0, the checked second button gives 1
    // (overwriting 7), and the combo gives its current text.
    check.setChecked(false);
    r1.setChecked(true);
    combo.setCurrentIndex(1);
    CDataExchange save(sink, true);
    nRadio = 7;
    save.DDX_Check(&check, nCheck);
    save.DDX_Radio(radios, nRadio);
    save.DDX_CBString(&combo, strSound);
    EXPECT_EQ(nCheck, 0);
    EXPECT_EQ(nRadio, 1);
    EXPECT_EQ(strSound, "Bell.wav");

    // Auto-exclusivity is turned off so r1 can be unchecked with no other button checked; a group
    // with nothing checked saves -1.
    r1.setAutoExclusive(false);
    r1.setChecked(false);
    CDataExchange save2(sink, true);
    save2.DDX_Radio(radios, nRadio);
    EXPECT_EQ(nRadio, -1);
    // None of these exchanges reports a message, in either mode.
    EXPECT_TRUE(sink.m_arrMessages.empty());
}
