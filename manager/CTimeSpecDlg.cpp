/*
 * Lays out the Time Specification dialog in dialog units, widened to fit the dialog font. Its
 * controls are exchanged with the m_ fields through DoDataExchange, and the dialog ends with IDOK,
 * IDREMOVE or a reject. It must be run through DoModal and not exec alone, because OnInitDialog
 * fills the sound list, pushes the fields into the controls and sets which alarm controls are
 * enabled. Finished validates through the message sink and closes only when every check passes.
 * Remove reads the controls through a silent sink and closes anyway. The hour and minute fields
 * step through SpinHour and SpinMinute from their spinners or the arrow keys.
 */
#include "CTimeSpecDlg.h"

#include "CDataExchange.h"
#include "CDialogUnits.h"
#include "CUpDownCtrl.h"
#include "ComboList.h"
#include "EntryRanges.h"
#include "ListFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Remove reads the controls whatever the checks find: their messages go nowhere.
class CSilentSink final : public IMessageSink {
public:
    // Each message is dropped and answered with IDOK.
    int MessageBox(const std::string&, EMsgIcon, EMsgButtons) override { return IDOK; }
};

// Returns the pointer it was given, so it can wrap a new expression.
template <class T> T* Named(T* p, const char* pszName, int nId) {
    p->setObjectName(pszName);
    p->setProperty("controlId", nId);
    return p;
}

// Icon 212: an alarm clock.
QPixmap ClockIcon(int nSize) {
    // The square pixmap starts transparent. With nSize 20 the face has radius 7.2 at (10, 11),
    // lowered 5% to leave room for the two bells at its upper corners.
    QPixmap pix(nSize, nSize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = nSize * 0.36;
    const QPointF c(nSize / 2.0, nSize / 2.0 + nSize * 0.05);
    p.setPen(QPen(QColor(90, 20, 20), nSize / 16.0));
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QPointF(c.x() - r * 0.75, c.y() - r * 0.85), r * 0.32, r * 0.32); // bells
    p.drawEllipse(QPointF(c.x() + r * 0.75, c.y() - r * 0.85), r * 0.32, r * 0.32);
    p.setBrush(QColor(255, 250, 235));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(Qt::black, nSize / 20.0));
    // Twelve ticks, one every 30 degrees, running from 0.78 to 0.9 of the radius. The angle starts
    // at 12 o'clock and turns clockwise, so i = 3 draws a tick pointing to 3 o'clock.
    for (int i = 0; i < 12; ++i) {
        const double a = i * std::numbers::pi / 6;
        p.drawLine(QPointF(c.x() + std::sin(a) * r * 0.78, c.y() - std::cos(a) * r * 0.78),
                   QPointF(c.x() + std::sin(a) * r * 0.9, c.y() - std::cos(a) * r * 0.9));
    }
    p.setPen(QPen(Qt::black, nSize / 14.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x(), c.y() - r * 0.65));           // minute hand at 12
    p.drawLine(c, QPointF(c.x() + r * 0.45, c.y() + r * 0.1)); // hour hand near 3
    return pix;
}
// Template units, stretched sideways when the dialog font's texts are wider than the template allowed
// for, so that no check box caption is cut.
class CTemplateUnits {
public:
    // The stretch is the largest ratio of a caption's needed width to its template width, and
    // never below 1.0. If the first caption needs 300 px and X(162) is 250 px, every horizontal
    // position grows by 1.2. Vertical units are not stretched.
    CTemplateUnits(QWidget& dlg, const QFont& font) : m_du(font) {
        const QFontMetrics fm(font);
        const QStyle* pStyle = dlg.style();
        // The room a check box needs beside its text: indicator width, label spacing and 6 px of
        // slack.
        const int nBox = pStyle->pixelMetric(QStyle::PM_IndicatorWidth) +
                         pStyle->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 6;
        const struct {
            const char* text;
            int cx;
        } fits[] = {{"At the same time execute the following program:", 162}, {"Play it continuously ", 80}};
        for (const auto& f : fits)
            m_dStretch = std::max(m_dStretch, double(nBox + fm.horizontalAdvance(f.text)) / m_du.X(f.cx));
    }
    // Both edges are rounded separately and the width is their difference, so controls sharing an
    // edge in template units still touch after rounding.
    void Place(QWidget* p, int x, int y, int cx, int cy) const {
        const QRect r = m_du.Rect(x, y, cx, cy);
        const int nLeft = X(x);
        p->setGeometry(nLeft, r.top(), X(x + cx) - nLeft, r.height());
    }
    int X(int nDlu) const { return static_cast<int>(std::lround(m_du.X(nDlu) * m_dStretch)); }
    int Y(int nDlu) const { return m_du.Y(nDlu); }

private:
    CDialogUnits m_du;
    double m_dStretch = 1.0;
};
} // namespace

CTimeSpecDlg::CTimeSpecDlg(IMessageSink& sink, std::string strProgramFolder, QWidget* pParent)
    : QDialog(pParent), m_sink(sink), m_strProgramFolder(std::move(strProgramFolder)) {
    setObjectName("timeSpecDialog");
    setProperty("controlId", 208);
    setWindowTitle("Time Specification");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Set before the units are built, because they measure font().
    setFont(CDialogUnits::DialogFont());
    const CTemplateUnits du(*this, font());
    // OnBrowse calls through m_fnBrowse, which defaults to the file dialog below.
    m_fnBrowse = [this] { return BrowseForProgram(); };

    du.Place(new QGroupBox("Time", this), 24, 2, 110, 30);
    m_pHourSpin = Named(new CUpDownCtrl(this), "hourSpin", 1079);
    du.Place(m_pHourSpin, 42, 14, 10, 12);
    m_pHour = Named(new QLineEdit(this), "hourEdit", 1078);
    du.Place(m_pHour, 52, 14, 16, 12);
    m_pMinute = Named(new QLineEdit(this), "minuteEdit", 1080);
    du.Place(m_pMinute, 70, 14, 16, 12);
    m_pMinuteSpin = Named(new CUpDownCtrl(this), "minuteSpin", 1081);
    du.Place(m_pMinuteSpin, 86, 14, 10, 12);
    auto* pAm = Named(new QRadioButton("AM", this), "amRadio", 1082);
    du.Place(pAm, 98, 11, 30, 10);
    auto* pPm = Named(new QRadioButton("PM", this), "pmRadio", 1083);
    du.Place(pPm, 98, 20, 30, 10);
    m_arrAmPm = {pAm, pPm};
    auto* pIcon = Named(new QLabel(this), "clockIcon", 212);
    // An 18-unit clock centred in a 22-unit label.
    pIcon->setPixmap(ClockIcon(du.Y(18)));
    pIcon->setAlignment(Qt::AlignCenter);
    du.Place(pIcon, 144, 6, 22, 22);

    du.Place(new QGroupBox("Alarm/Task", this), 2, 36, 172, 88);
    m_pActivate = Named(new QCheckBox("Activate", this), "activateCheck", 1085);
    du.Place(m_pActivate, 8, 48, 42, 10);
    // The lead's spinner sits at the right edge of its field, as a right-aligned buddy spinner does.
    m_pAdvance = Named(new QLineEdit(this), "advanceEdit", 1086);
    m_pAdvance->setAlignment(Qt::AlignRight);
    du.Place(m_pAdvance, 52, 46, 21, 14);
    m_pAdvanceSpin = Named(new CUpDownCtrl(this), "advanceSpin", 1087);
    m_pAdvanceSpin->SetBuddy(m_pAdvance);
    du.Place(m_pAdvanceSpin, 73, 46, 9, 14);
    du.Place(new QLabel("minutes in advance", this), 86, 48, 70, 8);
    du.Place(new QLabel("Sound file to use:", this), 10, 63, 72, 9);
    m_pSound = Named(new QComboBox(this), "soundList", 1088);
    du.Place(m_pSound, 8, 74, 80, 13);
    m_pContinuous = Named(new QCheckBox("Play it continuously ", this), "continuousCheck", 1090);
    du.Place(m_pContinuous, 92, 76, 80, 10);
    m_pExecute =
        Named(new QCheckBox("At the same time execute the following program:", this), "executeCheck", 1100);
    du.Place(m_pExecute, 8, 92, 164, 10);
    m_pProgram = Named(new QLineEdit(this), "programEdit", 1098);
    du.Place(m_pProgram, 8, 104, 118, 14);
    auto* pBrowse = Named(new QPushButton("Browse...", this), "browseButton", 1099);
    du.Place(pBrowse, 130, 104, 38, 14);

    auto* pFinished = Named(new QPushButton("Finished", this), "finishedButton", 1);
    pFinished->setDefault(true);
    du.Place(pFinished, 4, 130, 50, 14);
    auto* pRemove = Named(new QPushButton("Remove", this), "removeButton", 1089);
    du.Place(pRemove, 60, 130, 50, 14);
    auto* pCancel = Named(new QPushButton("Cancel", this), "cancelButton", 2);
    du.Place(pCancel, 116, 130, 50, 14);

    connect(m_pHourSpin, &CUpDownCtrl::deltaPos, this, &CTimeSpecDlg::OnDeltaposHourSpin);
    connect(m_pMinuteSpin, &CUpDownCtrl::deltaPos, this, &CTimeSpecDlg::OnDeltaposMinuteSpin);
    connect(m_pActivate, &QCheckBox::clicked, this, &CTimeSpecDlg::OnActivate);
    connect(pBrowse, &QPushButton::clicked, this, &CTimeSpecDlg::OnBrowse);
    // Finished goes through OnOK so validation runs; Cancel rejects without any exchange.
    connect(pFinished, &QPushButton::clicked, this, &CTimeSpecDlg::OnOK);
    connect(pRemove, &QPushButton::clicked, this, &CTimeSpecDlg::OnClearTag);
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Lets eventFilter turn arrow keys in these three fields into spinner steps.
    for (QLineEdit* p : {m_pHour, m_pMinute, m_pAdvance})
        p->installEventFilter(this);

    // Fixed at 176 × 148 template units, with the width stretched like every control.
    setFixedSize(du.X(176), du.Y(148));
}

// Two exchange directions run here. With m_bSaveAndValidate false, the fields are pushed into the
// controls. With it true, the controls are read, checked and normalized, and the minute and hour
// checks run only while no earlier step has failed. So "60" fails the minute range and "ab" fails
// as not an integer, and with both wrong only the first failure counts.
void CTimeSpecDlg::DoDataExchange(CDataExchange& dx) {
    dx.DDX_Check(m_pActivate, m_bActivate);
    dx.DDX_Text(m_pAdvance, m_nAdvanceMinutes);
    dx.DDV_MinMaxInt(m_nAdvanceMinutes, EntryRanges::kAlarmLead.nMin, EntryRanges::kAlarmLead.nMax);
    dx.DDX_Radio(m_arrAmPm, m_nAmPm);
    dx.DDX_Text(m_pMinute, m_strMinute);
    dx.DDV_MaxChars(m_strMinute, 2);
    // The tag has two digits for a minute of 0..59 and an hour of 1..12; anything else would be
    // misread by the notifier, so it is refused here as the framework refuses a number field.
    if (dx.m_bSaveAndValidate && dx.Ok()) {
        if (const auto nMinute = CDataExchange::ParseInt(m_strMinute)) {
            dx.DDV_MinMaxInt(*nMinute, EntryRanges::kMinute.nMin, EntryRanges::kMinute.nMax);
            if (dx.Ok())
                m_strMinute = CTimeSpecFields::SpinMinute(std::to_string(*nMinute), 0);
        } else {
            dx.Fail(kIntegerMessage);
        }
    }
    dx.DDX_CBString(m_pSound, m_strSound);
    dx.DDX_Text(m_pHour, m_strHour);
    if (dx.m_bSaveAndValidate && dx.Ok()) {
        if (const auto nHour = CDataExchange::ParseInt(m_strHour)) {
            dx.DDV_MinMaxInt(*nHour, EntryRanges::kHour12.nMin, EntryRanges::kHour12.nMax);
            if (dx.Ok())
                m_strHour = FormatHour(*nHour);
        } else {
            dx.Fail(kIntegerMessage);
        }
    }
    dx.DDX_Check(m_pContinuous, m_bContinuous);
    dx.DDX_Check(m_pExecute, m_bExecute);
    dx.DDX_Text(m_pProgram, m_strProgram);
}

// The result is true only when every check in the exchange passed.
bool CTimeSpecDlg::UpdateData(bool bSaveAndValidate) {
    CDataExchange dx(m_sink, bSaveAndValidate);
    DoDataExchange(dx);
    return dx.Ok();
}

void CTimeSpecDlg::OnInitDialog() {
    m_pSound->clear();
    // The folder path is joined without a separator, so the program folder must end with one.
    // "None" goes in at index 0, ahead of every sound file, and an empty stored sound is shown as
    // "None".
    AddStrings(m_pSound, ListFolder(m_strProgramFolder + "Sounds", "*.wav"));
    m_pSound->insertItem(0, "None");
    if (m_strSound.empty())
        m_strSound = "None";
    UpdateData(false);
    // The first name that begins with the stored one, without regard to case; none when it vanished.
    SelectString(m_pSound, m_strSound);
    // The spinner's steps are bounded to 0..600 minutes.
    m_pAdvanceSpin->SetRange(0, 600);
    // Follows the loaded Activate value, so an inactive alarm opens with its controls disabled.
    EnableAlarmControls(m_bActivate != 0);
    m_pHour->setFocus();
}

int CTimeSpecDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CTimeSpecDlg::OnOK() {
    // The dialog stays open when any check fails.
    if (UpdateData(true))
        done(IDOK);
}

void CTimeSpecDlg::OnClearTag() {
    CSilentSink silent;
    CDataExchange dx(silent, true);
    // Every control is read into the fields even when invalid, so the caller still finds
    // m_bActivate after IDREMOVE.
    DoDataExchange(dx);
    done(IDREMOVE);
}

void CTimeSpecDlg::OnActivate() {
    EnableAlarmControls(m_pActivate->isChecked());
}

void CTimeSpecDlg::OnBrowse() {
    // A cancelled browse changes nothing.
    const std::optional<std::string> strPath = m_fnBrowse();
    if (!strPath)
        return;
    // Only the controls that change are written, so text typed elsewhere stays as the user left it.
    m_strProgram = *strPath;
    // Choosing a program turns on Activate and Execute in both the fields and the checks, so a
    // later exchange reads them back the same.
    m_bActivate = 1;
    m_bExecute = 1;
    EnableAlarmControls(true);
    m_pActivate->setChecked(true);
    m_pExecute->setChecked(true);
    m_pProgram->setText(QString::fromStdString(m_strProgram));
}

void CTimeSpecDlg::OnDeltaposHourSpin(int nDelta) {
    // Steps from the text currently in the field, even if it has not been validated.
    m_strHour = SpinHour(m_pHour->text().toStdString(), nDelta);
    m_pHour->setText(QString::fromStdString(m_strHour));
}

void CTimeSpecDlg::OnDeltaposMinuteSpin(int nDelta) {
    m_strMinute = SpinMinute(m_pMinute->text().toStdString(), nDelta);
    m_pMinute->setText(QString::fromStdString(m_strMinute));
}

void CTimeSpecDlg::EnableAlarmControls(bool bEnable) {
    // Activate and the time fields are left enabled, so the alarm can be turned back on.
    for (QWidget* p : std::initializer_list<QWidget*>{m_pAdvance, m_pAdvanceSpin, m_pSound, m_pContinuous,
                                                      m_pExecute, m_pProgram})
        p->setEnabled(bEnable);
}

std::optional<std::string> CTimeSpecDlg::BrowseForProgram() {
    // The non-native dialog honours the executable filter; the working folder is never changed.
    QFileDialog dlg(this, "Task Scheduling");
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    const QString strApps = "Applications (*)";
    const QString strAll = "All Files (*)";
    dlg.setNameFilters({strApps, strAll});
    // Folders are always listed so the user can move between them. Both name filters match
    // everything, so the choice between executables only and all files is made through the QDir
    // filter.
    const QDir::Filters dirs = QDir::AllDirs | QDir::NoDotAndDotDot;
    dlg.setFilter(QDir::Files | QDir::Executable | dirs);
    connect(&dlg, &QFileDialog::filterSelected, &dlg, [&](const QString& strFilter) {
        dlg.setFilter(strFilter == strApps ? (QDir::Files | QDir::Executable | dirs) : (QDir::Files | dirs));
    });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    // The first selected file, as an absolute path from the dialog.
    return dlg.selectedFiles().front().toStdString();
}

bool CTimeSpecDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // The arrow keys step the spinner that belongs to the focused field.
    if (pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
            // Up steps by -1 and Down by +1, the same deltas the spin handlers receive.
            const int nDelta = nKey == Qt::Key_Up ? -1 : +1;
            if (pWatched == m_pHour) {
                OnDeltaposHourSpin(nDelta);
                return true;
            }
            if (pWatched == m_pMinute) {
                OnDeltaposMinuteSpin(nDelta);
                return true;
            }
            if (pWatched == m_pAdvance) {
                // The lead field is stepped through its spinner rather than by editing its text.
                m_pAdvanceSpin->Step(nDelta);
                return true;
            }
        }
    }
    // Handled keys return true so the line edit never sees them; other keys and objects fall
    // through.
    return QDialog::eventFilter(pWatched, pEvent);
}
