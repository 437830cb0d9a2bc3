/*
 * Builds the "Custom Periodicities" dialog and moves its choice between public members and
 * controls. A caller sets the members, directly or through SetCode, and then calls DoModal.
 * OnInitDialog pushes the members into the controls and enables the controls of the selected radio
 * button. OK reads the controls back and validates them through DoDataExchange, and the dialog
 * closes only when every check passes. GetCode then turns the members into one integer through
 * CCustomPeriodCode. In view-only mode the other radio buttons and OK are disabled, so only Cancel
 * closes the dialog.
 */
#include "CCustomPeriodDlg.h"

#include "CAccessibleRole.h"
#include "CCustomPeriodCode.h"
#include "CDataExchange.h"
#include "CDialogUnits.h"
#include "CUpDownCtrl.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Creates a drop-down list with the given object name, accessible name and control id. It is
// filled with the first nCount entries of arrItems in order, so an item's index matches its
// position in the array.
QComboBox* MakeList(QWidget* pParent, const char* pszName, const char* pszAccessible, int nId,
                    const char* const* arrItems, int nCount) {
    auto* p = new QComboBox(pParent);
    p->setObjectName(pszName);
    CAccessibleRole::Set(p, QAccessible::ComboBox);
    p->setAccessibleName(pszAccessible);
    p->setProperty("controlId", nId);
    for (int i = 0; i < nCount; ++i)
        p->addItem(arrItems[i]);
    return p;
}
} // namespace

CCustomPeriodDlg::CCustomPeriodDlg(IMessageSink& sink, QWidget* pParent) : QDialog(pParent), m_sink(sink) {
    setObjectName("customPeriodDialog");
    setProperty("controlId", 213);
    setWindowTitle("Custom Periodicities");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The dialog-unit converter on the next line is built from font(), so the font has to be set
    // first or every placement would be scaled to the default font.
    setFont(CDialogUnits::DialogFont());
    const CDialogUnits du(font());

    auto* pGroup = new QGroupBox("Notify me:", this);
    du.Place(pGroup, 6, 3, 206, 86);

    auto* pButtons = new QButtonGroup(this);
    const struct {
        const char* text;
        const char* name;
        int nId, y;
    } radios[] = {{"Daily", "dailyRadio", 1102, 16},
                  {"After every:", "afterEveryRadio", 1103, 34},
                  {"On every:", "onEveryRadio", 1106, 62}};
    for (int i = 0; i < 3; ++i) {
        auto* p = new QRadioButton(radios[i].text, this);
        p->setObjectName(radios[i].name);
        p->setProperty("controlId", radios[i].nId);
        du.Place(p, 14, radios[i].y, 56, 10);
        // The group id is the loop index, so idClicked hands OnChoice 0, 1 or 2, the same
        // numbering as m_nChoice. The order of m_arrChoices is also the index that DDX_Radio reads
        // and writes.
        pButtons->addButton(p, i);
        m_arrChoices.append(p);
    }
    connect(pButtons, &QButtonGroup::idClicked, this, &CCustomPeriodDlg::OnChoice);

    m_pCount = new QLineEdit(this);
    m_pCount->setObjectName("countEdit");
    m_pCount->setProperty("controlId", 1104);
    m_pCount->setAccessibleName("Count");
    m_pCount->setAlignment(Qt::AlignRight);
    // Filtered so that Up and Down pressed in the field drive the spinner (see eventFilter).
    m_pCount->installEventFilter(this);
    du.Place(m_pCount, 72, 33, 22, 12);
    m_pCountSpin = new CUpDownCtrl(this);
    m_pCountSpin->setObjectName("countSpin");
    m_pCountSpin->setProperty("controlId", 1110);
    m_pCountSpin->SetBuddy(m_pCount);
    du.Place(m_pCountSpin, 94, 33, 9, 12);

    m_pUnit = MakeList(this, "unitList", "Unit", 1105, CCustomPeriodCode::s_arrUnits, 4);
    du.Place(m_pUnit, 108, 32, 58, 13);
    auto* pFrom = new QLabel(" from the specified date.", this);
    du.Place(pFrom, 72, 47, 120, 9);

    m_pOrdinal =
        MakeList(this, "ordinalList", "Week of the month", 1107, CCustomPeriodCode::s_arrOrdinals, 5);
    du.Place(m_pOrdinal, 72, 60, 50, 13);
    m_pWeekday = MakeList(this, "weekdayList", "Weekday", 1108, CCustomPeriodCode::s_arrWeekdays, 7);
    du.Place(m_pWeekday, 126, 60, 66, 13);
    auto* pMonth = new QLabel("of the month.", this);
    du.Place(pMonth, 72, 75, 120, 9);

    m_pOk = new QPushButton("OK", this);
    m_pOk->setObjectName("okButton");
    m_pOk->setProperty("controlId", 1);
    m_pOk->setDefault(true);
    du.Place(m_pOk, 50, 96, 50, 14);
    auto* pCancel = new QPushButton("Cancel", this);
    pCancel->setObjectName("cancelButton");
    pCancel->setProperty("controlId", 2);
    du.Place(pCancel, 118, 96, 50, 14);
    connect(m_pOk, &QPushButton::clicked, this, &CCustomPeriodDlg::OnOK);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog cannot be resized; its size is the template's, converted from dialog units.
    setFixedSize(du.X(218), du.Y(116));
}

// One pass serves both directions: with saving off it writes the members into the controls, and
// with saving on it reads them back and runs the range check.
void CCustomPeriodDlg::DoDataExchange(CDataExchange& dx) {
    dx.DDX_Radio(m_arrChoices, m_nChoice);
    // The count is checked whatever the choice, also while its field is disabled.
    dx.DDX_Text(m_pCount, m_nCount);
    // A count outside 2..99, an empty field included, fails the exchange, so UpdateData(true)
    // returns false and OnOK keeps the dialog open.
    dx.DDV_MinMaxInt(m_nCount, 2, 99);
    dx.DDX_CBString(m_pUnit, m_strUnit);
    dx.DDX_CBString(m_pOrdinal, m_strOrdinal);
    dx.DDX_CBString(m_pWeekday, m_strWeekday);
}

// Returns true only when every exchange and check of the pass succeeded; failures are reported
// through m_sink.
bool CCustomPeriodDlg::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(m_sink, bSaveAndValidate);
    DoDataExchange(dx);
    return dx.Ok();
}

void CCustomPeriodDlg::OnInitDialog() {
    UpdateData(false);
    m_pCountSpin->SetRange(2, 99);
    // Called directly because loading the radio buttons does not emit idClicked; without it the
    // enabling would not match the loaded choice.
    OnChoice(m_nChoice);
    if (m_bViewOnly) {
        for (int i = 0; i < m_arrChoices.size(); ++i)
            m_arrChoices[i]->setEnabled(i == m_nChoice);
        m_pOk->setEnabled(false);
        // Dropping the default flag as well keeps Enter from pressing the disabled OK.
        m_pOk->setDefault(false);
    }
}

int CCustomPeriodDlg::DoModal() {
    OnInitDialog();
    // 1 for OK, 2 for Cancel or for closing from the title bar.
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CCustomPeriodDlg::OnOK() {
    // OK never closes a view-only dialog, whatever triggered it.
    if (m_bViewOnly)
        return;
    if (UpdateData(true))
        accept();
}

void CCustomPeriodDlg::OnChoice(int nChoice) {
    const bool bAfter = nChoice == 1;
    const bool bOn = nChoice == 2;
    m_pCount->setEnabled(bAfter);
    m_pCountSpin->setEnabled(bAfter);
    m_pUnit->setEnabled(bAfter);
    m_pOrdinal->setEnabled(bOn);
    m_pWeekday->setEnabled(bOn);
}

int CCustomPeriodDlg::GetCode() const {
    // Reads only the members, not the controls, so the code reflects the user's entries only after
    // an OK whose checks passed.
    return CCustomPeriodCode::Encode({m_nChoice, m_nCount, m_strUnit, m_strOrdinal, m_strWeekday});
}

void CCustomPeriodDlg::SetCode(int nCode) {
    const SCustomPeriodChoice choice = CCustomPeriodCode::Decode(nCode);
    m_nChoice = choice.nChoice;
    m_nCount = choice.nCount;
    m_strUnit = choice.strUnit;
    m_strOrdinal = choice.strOrdinal;
    m_strWeekday = choice.strWeekday;
}

bool CCustomPeriodDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // The spinner's arrow keys work from its field.
    if (pWatched == m_pCount && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
            // Returning true consumes the key, so the line edit itself never sees Up or Down.
            m_pCountSpin->Step(nKey == Qt::Key_Up ? -1 : +1);
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
