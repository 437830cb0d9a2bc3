/*
 * Builds the start-up settings dialog by hand from dialog-unit template coordinates and a control
 * id for each control. UpdateData moves values between the int members and the controls through
 * CDataExchange. The first show copies the members into the controls and greys the dependent
 * controls. Clicks on the four controlling boxes keep that greying in step. The members must be
 * set, for example by ReadSettings, before the dialog is first shown, and WriteSettings should
 * follow a successful OK.
 */
#include "CStartUpSettingsDlg.h"

#include "CBuiltinPictures.h"
#include "CDataExchange.h"
#include "CDialogUnits.h"
#include "CDigitsValidator.h"
#include "CProfile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A fixed-size dialog: a title and a close box, nothing to minimize or maximize.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A child placed at template coordinates although its parent (a group box) starts elsewhere.
template <class T>
T* Make(QWidget* pParent, const CDialogUnits& du, QPoint ptParentDlu, int x, int y, int cx, int cy) {
    // The parent owns the new widget, so it is deleted with the dialog.
    auto* p = new T(pParent);
    // The rectangle is shifted by the parent's origin in dialog units, because child geometry is
    // relative to the group box. For example, the timer-step edit at template (128,16) inside the
    // group at (7,5) is placed at du.X(128)-du.X(7), du.Y(16)-du.Y(5).
    p->setGeometry(du.Rect(x, y, cx, cy).translated(-du.X(ptParentDlu.x()), -du.Y(ptParentDlu.y())));
    return p;
}

template <class T> T* Control(T* p, const char* pszName, int nId, const QString& strText = {}) {
    p->setObjectName(pszName);
    // The template's control id is kept as a property, so the control can be found by its number
    // as well as by its object name.
    p->setProperty("controlId", nId);
    // Text is set only on button types; edits and other controls keep their empty text.
    if constexpr (std::is_base_of_v<QAbstractButton, T>)
        p->setText(strText);
    return p;
}

void SetEnabled(std::initializer_list<QWidget*> arr, bool bEnable) {
    for (QWidget* p : arr)
        p->setEnabled(bEnable);
}

} // namespace

CStartUpSettingsDlg::CStartUpSettingsDlg(IMessageSink& sink, QWidget* pParent)
    : QDialog(pParent, kDialogFlags), m_sink(sink) {
    setWindowTitle("Settings for StartUp Module");
    setObjectName("startUpSettingsDlg");
    setProperty("templateId", 132);
    setFont(CDialogUnits::DialogFont());
    const CDialogUnits du;
    // One validator, parented to the dialog, serves all three number edits.
    auto* pDigits = new CDigitsValidator(this);

    // Automation. Its controls are children of the group box, so its radio buttons form one group.
    const QPoint ptAuto(7, 5);
    // The group box is given an empty parent origin because its parent is the dialog itself.
    auto* pAuto = Make<QGroupBox>(this, du, {}, ptAuto.x(), ptAuto.y(), 270, 84);
    pAuto->setTitle("Automation");
    m_pAutomated = Control(Make<QCheckBox>(pAuto, du, ptAuto, 15, 18, 112, 11), "automatedCheck", 1026,
                           "Automated with timer step:");
    m_pTimerStep = Control(Make<QLineEdit>(pAuto, du, ptAuto, 128, 16, 22, 13), "timerStepEdit", 1027);
    // Named for themselves, not after their group box.
    m_pTimerStep->setAccessibleName("Automated with timer step, seconds");
    Make<QLabel>(pAuto, du, ptAuto, 154, 18, 40, 11)->setText("seconds");
    m_pAutoClosing = Control(Make<QCheckBox>(pAuto, du, ptAuto, 15, 36, 66, 11), "autoClosingCheck", 1028,
                             "Automatically :");
    auto* pClose =
        Control(Make<QRadioButton>(pAuto, du, ptAuto, 83, 36, 52, 11), "closeRadio", 1040, "Close,  or");
    auto* pTaskbar = Control(Make<QRadioButton>(pAuto, du, ptAuto, 137, 36, 64, 11), "taskbarRadio", 1041,
                             "Set to taskbar");
    Make<QLabel>(pAuto, du, ptAuto, 203, 37, 20, 10)->setText("after");
    m_pCycles = Control(Make<QLineEdit>(pAuto, du, ptAuto, 224, 34, 20, 13), "cyclesEdit", 1105);
    m_pCycles->setAccessibleName("Close or go to the taskbar after, cycles");
    Make<QLabel>(pAuto, du, ptAuto, 247, 37, 28, 10)->setText("cycles");
    m_pBackground = Control(Make<QCheckBox>(pAuto, du, ptAuto, 27, 51, 150, 11), "backgroundCheck", 1030,
                            "Apply only when in background");
    m_pPeriodicNotify = Control(Make<QCheckBox>(pAuto, du, ptAuto, 15, 68, 124, 11), "periodicNotifyCheck",
                                1046, "Periodic notification every :");
    m_pMinutes = Control(Make<QLineEdit>(pAuto, du, ptAuto, 140, 66, 26, 13), "minutesEdit", 1047);
    m_pMinutes->setAccessibleName("Periodic notification every, minutes");
    Make<QLabel>(pAuto, du, ptAuto, 170, 68, 40, 11)->setText("minutes");
    // The list order gives each button's index in m_nCloseAction: Close is 0 and taskbar is 1.
    m_arrCloseAction = {pClose, pTaskbar};

    // User Interface.
    const QPoint ptUi(7, 94);
    auto* pUi = Make<QGroupBox>(this, du, {}, ptUi.x(), ptUi.y(), 270, 66);
    pUi->setTitle("User Interface");
    m_pSound = Control(Make<QCheckBox>(pUi, du, ptUi, 15, 108, 62, 11), "soundCheck", 1029, "Play sounds:");
    // Template order 1093, 1094, 1095 sets the numbers; on screen "One after another" stands first.
    auto* pInterrupting = Control(Make<QRadioButton>(pUi, du, ptUi, 82, 120, 84, 11), "interruptingRadio",
                                  1093, "Interrupting");
    // Placed at y 107, above Interrupting at y 120, although its id comes second.
    auto* pOneAfter = Control(Make<QRadioButton>(pUi, du, ptUi, 82, 107, 84, 11), "oneAfterAnotherRadio",
                              1094, "One after another");
    auto* pPatient =
        Control(Make<QRadioButton>(pUi, du, ptUi, 82, 133, 84, 11), "veryPatientRadio", 1095, "Very patient");
    m_pSoundOnce =
        Control(Make<QCheckBox>(pUi, du, ptUi, 180, 108, 80, 11), "soundOnceCheck", 1096, "Once a day");
    m_pTopmost =
        Control(Make<QCheckBox>(pUi, du, ptUi, 15, 144, 80, 11), "topmostCheck", 1104, "Always on top");
    // The list keeps template order, so m_nPatience 0, 1 and 2 mean Interrupting, One after
    // another and Very patient, whatever their screen order.
    m_arrPatience = {pInterrupting, pOneAfter, pPatient};
    // The tab order follows the screen, not the creation order, so focus moves top to bottom
    // through the three radios.
    QWidget::setTabOrder(m_pSound, pOneAfter);
    QWidget::setTabOrder(pOneAfter, pInterrupting);
    QWidget::setTabOrder(pInterrupting, pPatient);
    QWidget::setTabOrder(pPatient, m_pSoundOnce);

    for (QLineEdit* p : {m_pTimerStep, m_pCycles, m_pMinutes}) {
        p->setValidator(pDigits);
        p->setAlignment(Qt::AlignRight);
    }

    auto* pIconLeft = Make<QLabel>(this, du, {}, 20, 164, 24, 22);
    pIconLeft->setPixmap(CBuiltinPictures::Zumbit(32, devicePixelRatioF()));
    auto* pOk = Control(Make<QPushButton>(this, du, {}, 82, 167, 54, 15), "okButton", 1, "OK");
    // OK answers Enter, and Cancel is kept from taking over the default when it gets focus.
    pOk->setDefault(true);
    auto* pCancel = Control(Make<QPushButton>(this, du, {}, 148, 167, 54, 15), "cancelButton", 2, "Cancel");
    pCancel->setAutoDefault(false);
    auto* pIconRight = Make<QLabel>(this, du, {}, 240, 164, 24, 22);
    pIconRight->setPixmap(CBuiltinPictures::Grafful(32, devicePixelRatioF()));
    connect(pOk, &QPushButton::clicked, this, &CStartUpSettingsDlg::accept);
    connect(pCancel, &QPushButton::clicked, this, &CStartUpSettingsDlg::reject);

    connect(m_pAutomated, &QCheckBox::clicked, this, &CStartUpSettingsDlg::OnAutomated);
    connect(m_pAutoClosing, &QCheckBox::clicked, this, &CStartUpSettingsDlg::OnAutoClosing);
    connect(m_pSound, &QCheckBox::clicked, this, &CStartUpSettingsDlg::OnSound);
    connect(m_pPeriodicNotify, &QCheckBox::clicked, this, &CStartUpSettingsDlg::OnPeriodicNotify);

    // The fixed size is in dialog units, so it scales with the dialog font like every control.
    setFixedSize(du.X(284), du.Y(190));
}

void CStartUpSettingsDlg::ReadSettings(const CProfile& profile) {
    using namespace ZeltoKeys;
    // flag turns any nonzero stored value into 1, for example 5 into 1; the values read without it
    // are kept exactly as stored.
    auto flag = [](int n) { return n != 0 ? 1 : 0; };
    // Several keys read here differ from the keys WriteSettings writes, for example
    // kStartupAutomatedRead against kStartupAutomated.
    m_bAutomated = flag(profile.GetProfileInt(kStartupAutomatedRead));
    m_bAutoClosing = flag(profile.GetProfileInt(kStartupAutoclosingRead));
    m_nTimerStep = profile.GetProfileInt(kStartupTimerStepRead);
    m_bSound = flag(profile.GetProfileInt(kStartupSoundRead));
    m_bTopmost = flag(profile.GetProfileInt(kStartupTopmostRead));
    m_nCycles = profile.GetProfileInt(kStartupCyclesRead);
    m_bBackground = flag(profile.GetProfileInt(kStartupBackgroundManager));
    m_nCloseAction = profile.GetProfileInt(kStartupAutoMinimize);
    m_bPeriodicNotify = profile.GetProfileInt(kStartupPeriodicNotifyManager);
    m_nMinutes = profile.GetProfileInt(kStartupMinutesRead);
    m_bSoundOnce = profile.GetProfileInt(kStartupSoundOnceRead);
    m_nPatience = profile.GetProfileInt(kPatience);
}

void CStartUpSettingsDlg::WriteSettings(CProfile& profile) const {
    using namespace ZeltoKeys;
    auto flag = [](int n) { return n != 0 ? 1 : 0; };
    profile.WriteProfileInt(kStartupAutomated, flag(m_bAutomated));
    profile.WriteProfileInt(kStartupAutoclosing, flag(m_bAutoClosing));
    profile.WriteProfileInt(kStartupSound, flag(m_bSound));
    profile.WriteProfileInt(kStartupTimerStep, m_nTimerStep);
    profile.WriteProfileInt(kStartupTopmost, flag(m_bTopmost));
    profile.WriteProfileInt(kStartupCycles, m_nCycles);
    profile.WriteProfileInt(kStartupBackground, m_bBackground);
    profile.WriteProfileInt(kStartupPeriodicNotify, m_bPeriodicNotify);
    profile.WriteProfileInt(kStartupMinutes, m_nMinutes);
    profile.WriteProfileInt(kStartupAutoMinimizeWrite, m_nCloseAction);
    profile.WriteProfileInt(kStartupSoundOnce, m_bSoundOnce);
    profile.WriteProfileInt(kPatience, m_nPatience);
}

bool CStartUpSettingsDlg::UpdateData(bool bSaveAndValidate) {
    // Statements run in order, so when two fields are refused, the message for the earlier one is
    // shown. Each range check follows its own exchange.
    CDataExchange dx(m_sink, bSaveAndValidate);
    dx.DDX_Check(m_pAutomated, m_bAutomated);
    dx.DDX_Check(m_pAutoClosing, m_bAutoClosing);
    dx.DDX_Check(m_pSound, m_bSound);
    dx.DDX_Check(m_pTopmost, m_bTopmost);
    dx.DDX_Text(m_pCycles, m_nCycles);
    // For example, a cycles edit holding 0 is refused by this 1..99 check, so dx.Ok() is false and
    // accept leaves the dialog open.
    dx.DDV_MinMaxInt(m_nCycles, 1, 99);
    dx.DDX_Text(m_pTimerStep, m_nTimerStep);
    dx.DDV_MinMaxInt(m_nTimerStep, 1, 99);
    dx.DDX_Check(m_pBackground, m_bBackground);
    // The radio index is exchanged by list position, as set up in the constructor.
    dx.DDX_Radio(m_arrCloseAction, m_nCloseAction);
    dx.DDX_Text(m_pMinutes, m_nMinutes);
    dx.DDV_MinMaxInt(m_nMinutes, 1, 600);
    dx.DDX_Check(m_pPeriodicNotify, m_bPeriodicNotify);
    dx.DDX_Check(m_pSoundOnce, m_bSoundOnce);
    dx.DDX_Radio(m_arrPatience, m_nPatience);
    return dx.Ok();
}

void CStartUpSettingsDlg::showEvent(QShowEvent* pEvent) {
    // Setting up only on the first show lets members set after construction reach the controls,
    // while later shows keep whatever the user left in them.
    if (!m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    }
    QDialog::showEvent(pEvent);
}

void CStartUpSettingsDlg::OnInitDialog() {
    // The greying below reads the controls, so they must first be filled from the members.
    UpdateData(false);
    if (!m_pSound->isChecked())
        SetEnabled({m_pSoundOnce, m_arrPatience[0], m_arrPatience[1], m_arrPatience[2]}, false);
    // The cycles, background and close-action controls are greyed when either Automated or
    // Automatically is unchecked.
    if (!m_pAutomated->isChecked())
        SetEnabled({m_pTimerStep, m_pAutoClosing, m_pCycles, m_pBackground, m_arrCloseAction[0],
                    m_arrCloseAction[1]},
                   false);
    if (!m_pAutoClosing->isChecked())
        SetEnabled({m_pCycles, m_pBackground, m_arrCloseAction[0], m_arrCloseAction[1]}, false);
    if (!m_pPeriodicNotify->isChecked())
        m_pMinutes->setEnabled(false);
}

void CStartUpSettingsDlg::OnAutomated() {
    // All six follow the box, whatever "Automatically :" says.
    SetEnabled(
        {m_pTimerStep, m_pAutoClosing, m_pCycles, m_pBackground, m_arrCloseAction[0], m_arrCloseAction[1]},
        m_pAutomated->isChecked());
}

// This box can only be clicked while it is enabled, that is while Automated is checked, so the
// four controls follow it alone.
void CStartUpSettingsDlg::OnAutoClosing() {
    SetEnabled({m_pCycles, m_pBackground, m_arrCloseAction[0], m_arrCloseAction[1]},
               m_pAutoClosing->isChecked());
}

void CStartUpSettingsDlg::OnSound() {
    SetEnabled({m_pSoundOnce, m_arrPatience[0], m_arrPatience[1], m_arrPatience[2]}, m_pSound->isChecked());
}

void CStartUpSettingsDlg::OnPeriodicNotify() {
    m_pMinutes->setEnabled(m_pPeriodicNotify->isChecked());
}

void CStartUpSettingsDlg::accept() {
    if (UpdateData(true))
        QDialog::accept();
}
