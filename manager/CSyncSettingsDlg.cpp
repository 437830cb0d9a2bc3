/*
 * Builds the synchronization form from the stored profile values and runs each account action
 * (finding calendars, setting up, turning off) as one zelto-sync run through the dialog's own
 * CSyncProcess. m_work records which action is under way. The finished() handler resets m_work to
 * None, re-enables the controls and dispatches the run to OnCalendarsFound, OnSetUp or
 * OnTurnedOff. Each entry point returns early while IsBusy(), so only one action runs at a time.
 * The dialog writes to the profile only the after-save choice, in Finish.
 */
#include "CSyncSettingsDlg.h"

#include "CProfile.h"
#include "CSyncProcess.h"
#include "SettingsKeys.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString Stored(const CProfile& profile, const SStringKey& key) {
    return QString::fromStdString(profile.GetProfileString(key));
}

} // namespace

CSyncSettingsDlg::CSyncSettingsDlg(CProfile& profile, const std::string& strExeFolder,
                                   const std::string& strProgramFolder, QWidget* pParent)
    : QDialog(pParent), m_profile(profile),
      m_pProcess(new CSyncProcess(strExeFolder, strProgramFolder, this)) {
    setObjectName("syncSettingsDlg");
    setWindowTitle("Synchronization");

    auto makeEdit = [this](const char* pszName, const QString& strText) {
        auto* p = new QLineEdit(strText, this);
        p->setObjectName(pszName);
        return p;
    };
    m_pAddress = makeEdit("addressEdit", Stored(profile, ZeltoKeys::kSyncCollection));
    m_pAddress->setPlaceholderText("https://cloud.example.org  or the calendar's own address");
    // Wide enough to show the whole placeholder, plus a 24 px margin.
    m_pAddress->setMinimumWidth(m_pAddress->fontMetrics().horizontalAdvance(m_pAddress->placeholderText()) +
                                24);
    m_pUser = makeEdit("userEdit", Stored(profile, ZeltoKeys::kSyncUser));
    m_pPassword = makeEdit("passwordEdit", "");
    m_pPassword->setEchoMode(QLineEdit::Password);
    // The password field always starts empty; the hint says so when an account is stored without a
    // password command.
    if (!m_pAddress->text().isEmpty() && Stored(profile, ZeltoKeys::kSyncPasswordCommand).isEmpty())
        m_pPassword->setPlaceholderText("kept in the keyring; type it to change it");
    m_pPasswordCommand = makeEdit("passwordCommandEdit", Stored(profile, ZeltoKeys::kSyncPasswordCommand));
    m_pPasswordCommand->setPlaceholderText("pass show calendar");
    // One source of the password: a command given makes the typed password unused.
    connect(m_pPasswordCommand, &QLineEdit::textChanged, this,
            [this](const QString& s) { m_pPassword->setEnabled(s.trimmed().isEmpty()); });
    // Setting the initial text emits textChanged before this connection exists, so the first state
    // is set by hand.
    m_pPassword->setEnabled(m_pPasswordCommand->text().trimmed().isEmpty());

    m_pFind = new QPushButton("&Find Calendars", this);
    m_pFind->setObjectName("findButton");
    connect(m_pFind, &QPushButton::clicked, this, &CSyncSettingsDlg::OnFindCalendars);
    m_pCalendars = new QListWidget(this);
    m_pCalendars->setObjectName("calendarList");
    m_pCalendars->setAccessibleName("Calendars of the account");
    // Calendars found belong to the address and user they were found with.
    for (QLineEdit* p : {m_pAddress, m_pUser})
        connect(p, &QLineEdit::textEdited, m_pCalendars, &QListWidget::clear);
    m_pCalendars->setMinimumHeight(m_pCalendars->fontMetrics().height() * 5);
    m_pTurnOff = new QPushButton("S&top Synchronizing", this);
    m_pTurnOff->setObjectName("turnOffButton");
    // Stopping is offered only when an address is stored.
    m_pTurnOff->setEnabled(!m_pAddress->text().isEmpty());
    connect(m_pTurnOff, &QPushButton::clicked, this, &CSyncSettingsDlg::OnTurnOff);
    m_pAfterSave = new QCheckBox("Synchronize after each &save", this);
    m_pAfterSave->setObjectName("afterSaveCheck");
    m_pAfterSave->setChecked(profile.GetProfileInt(ZeltoKeys::kSyncAfterSave) != 0);
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName("messageLabel");
    m_pMessage->setWordWrap(true);
    m_pMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->setObjectName("buttonBox");
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CSyncSettingsDlg::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &CSyncSettingsDlg::reject);

    auto* pForm = new QFormLayout;
    pForm->addRow("Server or calendar &address:", m_pAddress);
    pForm->addRow("&User name:", m_pUser);
    pForm->addRow("&Password:", m_pPassword);
    pForm->addRow("or a &command printing it:", m_pPasswordCommand);
    auto* pFindRow = new QHBoxLayout;
    pFindRow->addWidget(new QLabel("Calendars of the account:", this), 1);
    pFindRow->addWidget(m_pFind);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addLayout(pFindRow);
    pLayout->addWidget(m_pCalendars);
    auto* pOptionsRow = new QHBoxLayout;
    pOptionsRow->addWidget(m_pAfterSave, 1);
    pOptionsRow->addWidget(m_pTurnOff);
    pLayout->addLayout(pOptionsRow);
    pLayout->addWidget(m_pMessage);
    pLayout->addWidget(m_pButtons);

    // m_work is taken and reset before dispatch, so a handler sees the dialog idle. A run stopped
    // by reject arrives with None and is ignored.
    connect(m_pProcess, &CSyncProcess::finished, this, [this](const SSyncRun& run) {
        const EWork work = std::exchange(m_work, EWork::None);
        SetBusy(false);
        if (work == EWork::Find)
            OnCalendarsFound(run);
        else if (work == EWork::Setup)
            OnSetUp(run);
        else if (work == EWork::Off)
            OnTurnedOff(run);
    });
}

CSyncSettingsDlg::~CSyncSettingsDlg() = default;

bool CSyncSettingsDlg::IsBusy() const {
    return m_work != EWork::None;
}

QString CSyncSettingsDlg::Message() const {
    return m_pMessage->text();
}

// Only Find and OK are disabled. Cancel stays usable so it can stop a run, and Stop Synchronizing
// is guarded by IsBusy instead. Leaving busy keeps the message so the handler can replace it.
void CSyncSettingsDlg::SetBusy(bool bBusy, const QString& strMessage) {
    for (QWidget* p :
         {static_cast<QWidget*>(m_pFind), static_cast<QWidget*>(m_pButtons->button(QDialogButtonBox::Ok))})
        p->setEnabled(!bBusy);
    if (bBusy)
        m_pMessage->setText(strMessage);
}

bool CSyncSettingsDlg::AccountArgs(const QString& strUrl, QStringList& arrArgs, QByteArray& input) {
    const QString strCommand = m_pPasswordCommand->text().trimmed();
    // The user name is trimmed; the typed password is taken as it stands.
    if (strUrl.isEmpty() || m_pUser->text().trimmed().isEmpty()) {
        m_pMessage->setText("Give the server's or the calendar's address and your user name.");
        return false;
    }
    if (strCommand.isEmpty() && m_pPassword->text().isEmpty()) {
        m_pMessage->setText("Type the password, or a command that prints it.");
        return false;
    }
    arrArgs = {strUrl, "--user", m_pUser->text().trimmed()};
    if (!strCommand.isEmpty())
        arrArgs << "--password-command" << strCommand;
    else
        input = m_pPassword->text().toUtf8() + '\n';
    return true;
}

void CSyncSettingsDlg::OnFindCalendars() {
    QStringList arrArgs;
    QByteArray input;
    if (IsBusy() || !AccountArgs(m_pAddress->text().trimmed(), arrArgs, input))
        return;
    // Cleared before the run, so a failed look leaves the list empty.
    m_pCalendars->clear();
    m_work = EWork::Find;
    // fromUserInput also accepts an address without a scheme, so "cloud.example.org" shows that
    // host.
    SetBusy(true, "Looking for calendars at " + QUrl::fromUserInput(arrArgs.front()).host() + "...");
    m_pProcess->Start(QStringList{"calendars"} + arrArgs, input);
}

void CSyncSettingsDlg::OnCalendarsFound(const SSyncRun& run) {
    if (run.nExit != 0) {
        m_pMessage->setText(run.ErrorSentence());
        return;
    }
    for (const QString& strLine : run.strOut.split('\n', Qt::SkipEmptyParts)) {
        const QString strUrl = strLine.section('\t', 1);
        auto* pItem = new QListWidgetItem(strLine.section('\t', 0, 0) + "   " + strUrl, m_pCalendars);
        pItem->setData(Qt::UserRole, strUrl);
    }
    // Selects the first calendar; with none found nothing is selected and the count reads 0.
    m_pCalendars->setCurrentRow(0);
    const int n = m_pCalendars->count();
    m_pMessage->setText(n == 1 ? QString("Found 1 calendar. OK synchronizes with it.")
                               : QString("Found %1 calendars. Choose one; OK synchronizes with it.").arg(n));
}

void CSyncSettingsDlg::OnTurnOff() {
    if (IsBusy())
        return;
    m_work = EWork::Off;
    SetBusy(true, "Stopping...");
    // Turning off takes no account arguments, so nothing is checked first.
    m_pProcess->Start({"off"});
}

void CSyncSettingsDlg::OnTurnedOff(const SSyncRun& run) {
    // On failure every field is kept, so the user can try again.
    if (run.nExit != 0) {
        m_pMessage->setText(run.ErrorSentence());
        return;
    }
    for (QLineEdit* p : {m_pAddress, m_pUser, m_pPassword, m_pPasswordCommand})
        p->clear();
    m_pPassword->setPlaceholderText("");
    m_pCalendars->clear();
    m_pTurnOff->setEnabled(false);
    // Exit 0 with something on stderr still means off; that text is shown after the sentence.
    m_pMessage->setText(run.strErr.isEmpty() ? QString("Synchronization is off.")
                                             : "Synchronization is off. " + run.ErrorSentence());
}

void CSyncSettingsDlg::accept() {
    if (IsBusy())
        return;
    const QListWidgetItem* pChosen = m_pCalendars->currentItem();
    // A calendar chosen in the list overrides the address field, and its address is what gets
    // compared and set up.
    const QString strUrl = pChosen ? pChosen->data(Qt::UserRole).toString() : m_pAddress->text().trimmed();
    // The account as it was: nothing to check or store again, only this dialog's own setting.
    const bool bUnchanged =
        strUrl == Stored(m_profile, ZeltoKeys::kSyncCollection) &&
        m_pUser->text().trimmed() == Stored(m_profile, ZeltoKeys::kSyncUser) &&
        m_pPasswordCommand->text().trimmed() == Stored(m_profile, ZeltoKeys::kSyncPasswordCommand) &&
        (m_pPassword->text().isEmpty() || !m_pPassword->isEnabled());
    // Nothing is run for an unchanged account; the after-save choice is written at once.
    if (bUnchanged) {
        Finish();
        return;
    }
    QStringList arrArgs;
    QByteArray input;
    if (!AccountArgs(strUrl, arrArgs, input))
        return;
    m_work = EWork::Setup;
    SetBusy(true, "Checking the account at " + QUrl::fromUserInput(strUrl).host() + "...");
    // The dialog closes only from OnSetUp, after zelto-sync has succeeded.
    m_pProcess->Start(QStringList{"setup"} + arrArgs, input);
}

void CSyncSettingsDlg::OnSetUp(const SSyncRun& run) {
    if (run.nExit != 0) {
        const QString strWhy = run.ErrorSentence();
        // A keyring error gets a hint toward the password command, which needs no keyring.
        m_pMessage->setText(strWhy.startsWith("The keyring")
                                ? strWhy + "\nWithout a keyring, give a command that prints the password."
                                : strWhy);
        return;
    }
    Finish();
}

void CSyncSettingsDlg::Finish() {
    // Calls QDialog::accept directly, skipping this class's override and its checks.
    m_profile.WriteProfileInt(ZeltoKeys::kSyncAfterSave, m_pAfterSave->isChecked() ? 1 : 0);
    QDialog::accept();
}

void CSyncSettingsDlg::reject() {
    // Cancel stops a check under way; setup writes the settings only at its very end, after the check.
    m_work = EWork::None;
    m_pProcess->Stop();
    QDialog::reject();
}
