/*
 * Lays out the fixed-size settings dialog in three group boxes and moves ten values between the
 * settings file, the public members and the controls. ReadSettings fills the members, the first
 * showing copies them into the controls, and OK reads and checks the controls, closing only when
 * the exchange succeeds. WriteSettings then stores the members. Flags are reduced to 0 or 1 on
 * both read and write, except the pictures value, which passes through unchanged.
 */
#include "CSettingsDlg.h"

#include "CBuiltinPictures.h"
#include "CDataExchange.h"
#include "CDialogUnits.h"
#include "CProfile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A fixed-size dialog: a title and a close box, nothing to minimize or maximize.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Creates a T inside pParent from dialog-unit coordinates given relative to the dialog, then
// subtracts the parent's own origin so the widget lands relative to its group box. For example, a
// check at (15, 18) in the box at (7, 5) ends up about 8 by 13 units inside it. An empty origin
// means the parent is the dialog itself.
template <class T>
T* Make(QWidget* pParent, const CDialogUnits& du, QPoint ptParentDlu, int x, int y, int cx, int cy) {
    auto* p = new T(pParent);
    p->setGeometry(du.Rect(x, y, cx, cy).translated(-du.X(ptParentDlu.x()), -du.Y(ptParentDlu.y())));
    return p;
}

// A check box 11 units high, with its text, object name and control id.
QCheckBox* Check(QWidget* pParent, const CDialogUnits& du, QPoint ptParentDlu, int x, int y, int cx,
                 const char* pszText, const char* pszName, int nId) {
    auto* p = Make<QCheckBox>(pParent, du, ptParentDlu, x, y, cx, 11);
    p->setText(pszText);
    p->setObjectName(pszName);
    p->setProperty("controlId", nId);
    return p;
}

// A 22-unit edit, right-aligned for the day counts.
QLineEdit* Edit(QWidget* pParent, const CDialogUnits& du, QPoint ptParentDlu, int x, int y,
                const char* pszName, int nId) {
    auto* p = Make<QLineEdit>(pParent, du, ptParentDlu, x, y, 22, 13);
    p->setObjectName(pszName);
    p->setProperty("controlId", nId);
    p->setAlignment(Qt::AlignRight);
    return p;
}

} // namespace

CSettingsDlg::CSettingsDlg(IMessageSink& sink, QWidget* pParent)
    : QDialog(pParent, kDialogFlags), m_sink(sink) {
    setWindowTitle("Settings for Vessamo");
    setObjectName("settingsDlg");
    setProperty("templateId", 133);
    setFont(CDialogUnits::DialogFont());
    const CDialogUnits du;

    // Each group's origin is passed to its children so their dialog coordinates can be turned into
    // box coordinates.
    const QPoint ptSave(7, 5);
    auto* pSave = Make<QGroupBox>(this, du, {}, ptSave.x(), ptSave.y(), 124, 58);
    pSave->setTitle("Automatic Saving");
    m_pSaveOnAdd = Check(pSave, du, ptSave, 15, 18, 110, "when Adding events", "saveOnAddCheck", 1030);
    m_pSaveOnEdit = Check(pSave, du, ptSave, 15, 31, 110, "when Editing events", "saveOnEditCheck", 1031);
    m_pSaveOnDelete =
        Check(pSave, du, ptSave, 15, 44, 110, "when Deleting events", "saveOnDeleteCheck", 1032);

    const QPoint ptUi(137, 5);
    auto* pUi = Make<QGroupBox>(this, du, {}, ptUi.x(), ptUi.y(), 116, 58);
    pUi->setTitle("User Interface");
    // These x values (145) are dialog coordinates, 8 units inside the box at 137, the same inset
    // as the other groups.
    m_pOpenCalendar = Check(pUi, du, ptUi, 145, 18, 100, "Calendar open", "calendarCheck", 1033);
    m_pSaveSound = Check(pUi, du, ptUi, 145, 31, 100, "Sound", "soundCheck", 1029);
    m_pPictures = Check(pUi, du, ptUi, 145, 44, 100, "Display pictures", "picturesCheck", 1049);

    const QPoint ptData(7, 68);
    auto* pData = Make<QGroupBox>(this, du, {}, ptData.x(), ptData.y(), 246, 62);
    pData->setTitle("Data Management");
    m_pAutoDelete =
        Check(pData, du, ptData, 15, 83, 106, "Delete events older than", "autoDeleteCheck", 1000);
    m_pAutoDeleteDays = Edit(pData, du, ptData, 124, 81, "autoDeleteDaysEdit", 1001);
    // Named for themselves, not after their group box.
    m_pAutoDeleteDays->setAccessibleName("Delete events older than, days");
    Make<QLabel>(pData, du, ptData, 150, 83, 30, 11)->setText("days");
    m_pOrdering =
        Check(pData, du, ptData, 15, 97, 160, "Chronologically order all events", "orderingCheck", 1009);
    Make<QLabel>(pData, du, ptData, 17, 113, 96, 11)->setText("Default advance notice:");
    m_pDefaultAdvance = Edit(pData, du, ptData, 124, 111, "defaultAdvanceEdit", 1008);
    m_pDefaultAdvance->setAccessibleName("Default advance notice, days");
    Make<QLabel>(pData, du, ptData, 150, 113, 30, 11)->setText("days");
    // Tab order follows the template: the members' order is for the exchange only.
    QWidget::setTabOrder(m_pAutoDelete, m_pAutoDeleteDays);
    QWidget::setTabOrder(m_pAutoDeleteDays, m_pOrdering);
    QWidget::setTabOrder(m_pOrdering, m_pDefaultAdvance);

    auto* pIconLeft = Make<QLabel>(this, du, {}, 20, 134, 24, 22);
    pIconLeft->setPixmap(CBuiltinPictures::Zumbit(32, devicePixelRatioF()));
    auto* pOk = Make<QPushButton>(this, du, {}, 70, 137, 54, 15);
    pOk->setText("OK");
    pOk->setObjectName("okButton");
    pOk->setProperty("controlId", 1);
    pOk->setDefault(true);
    auto* pCancel = Make<QPushButton>(this, du, {}, 136, 137, 54, 15);
    pCancel->setText("Cancel");
    pCancel->setObjectName("cancelButton");
    pCancel->setProperty("controlId", 2);
    pCancel->setAutoDefault(false);
    auto* pIconRight = Make<QLabel>(this, du, {}, 218, 134, 24, 22);
    pIconRight->setPixmap(CBuiltinPictures::Grafful(32, devicePixelRatioF()));
    connect(pOk, &QPushButton::clicked, this, &CSettingsDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CSettingsDlg::reject);

    setFixedSize(du.X(260), du.Y(160));
}

// Any nonzero stored flag reads as 1. The two day counts and the pictures value are taken as
// stored, so a count out of range shows in its edit and is caught only when OK validates.
void CSettingsDlg::ReadSettings(const CProfile& profile) {
    using namespace ZeltoKeys;
    auto flag = [](int n) { return n != 0 ? 1 : 0; };
    m_bSaveOnAdd = flag(profile.GetProfileInt(kAutosaveAdd));
    m_bSaveOnDelete = flag(profile.GetProfileInt(kAutosaveDel));
    m_bSaveOnEdit = flag(profile.GetProfileInt(kAutosaveEdit));
    m_bSaveSound = flag(profile.GetProfileInt(kSaveSound));
    m_bOrdering = flag(profile.GetProfileInt(kOrderingDialog));
    m_nDefaultAdvance = profile.GetProfileInt(kAdvance);
    m_bAutoDelete = flag(profile.GetProfileInt(kAutoDelete));
    m_nAutoDeleteDays = profile.GetProfileInt(kAutoDeletePeriod);
    m_bOpenCalendar = flag(profile.GetProfileInt(kCalendar));
    m_bPictures = profile.GetProfileInt(kPictures);
}

// Writes the members back key by key, reducing each flag to 0 or 1; the counts and the pictures
// value are written as they are.
void CSettingsDlg::WriteSettings(CProfile& profile) const {
    using namespace ZeltoKeys;
    auto flag = [](int n) { return n != 0 ? 1 : 0; };
    profile.WriteProfileInt(kAutosaveAdd, flag(m_bSaveOnAdd));
    profile.WriteProfileInt(kAutosaveDel, flag(m_bSaveOnDelete));
    profile.WriteProfileInt(kAutosaveEdit, flag(m_bSaveOnEdit));
    profile.WriteProfileInt(kSaveSound, flag(m_bSaveSound));
    profile.WriteProfileInt(kOrderingDialog, flag(m_bOrdering));
    profile.WriteProfileInt(kAdvance, m_nDefaultAdvance);
    profile.WriteProfileInt(kAutoDelete, flag(m_bAutoDelete));
    profile.WriteProfileInt(kAutoDeletePeriod, m_nAutoDeleteDays);
    profile.WriteProfileInt(kCalendar, flag(m_bOpenCalendar));
    profile.WriteProfileInt(kPictures, m_bPictures);
}

// false pushes the members into the controls; true reads them back and runs both range checks,
// days 1 to 99 and advance 0 to 99. The days check runs even while "Delete events older than" is
// clear, so a bad day count holds the dialog open.
bool CSettingsDlg::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(m_sink, bSaveAndValidate);
    dx.DDX_Check(m_pAutoDelete, m_bAutoDelete);
    dx.DDX_Check(m_pSaveOnAdd, m_bSaveOnAdd);
    dx.DDX_Check(m_pSaveOnDelete, m_bSaveOnDelete);
    dx.DDX_Check(m_pSaveOnEdit, m_bSaveOnEdit);
    dx.DDX_Check(m_pSaveSound, m_bSaveSound);
    dx.DDX_Text(m_pAutoDeleteDays, m_nAutoDeleteDays);
    dx.DDV_MinMaxInt(m_nAutoDeleteDays, 1, 99);
    dx.DDX_Text(m_pDefaultAdvance, m_nDefaultAdvance);
    dx.DDV_MinMaxInt(m_nDefaultAdvance, 0, 99);
    dx.DDX_Check(m_pOrdering, m_bOrdering);
    dx.DDX_Check(m_pOpenCalendar, m_bOpenCalendar);
    dx.DDX_Check(m_pPictures, m_bPictures);
    return dx.Ok();
}

// Controls are filled only on the first showing, after ReadSettings has set the members.
void CSettingsDlg::showEvent(QShowEvent* pEvent) {
    if (!m_bInitialized) {
        m_bInitialized = true;
        UpdateData(false);
    }
    QDialog::showEvent(pEvent);
}

// The dialog closes only when reading and checking all controls succeeds.
void CSettingsDlg::accept() {
    if (UpdateData(true))
        QDialog::accept();
}
