/*
 * Builds the fixed-size sound picker: a list of the sounds folder's .wav files under "None", a
 * Test button that plays the selection through the sound service, and OK and Cancel. The caller
 * sets m_strSound before showing. The first showing fills the list and selects that name, and OK
 * stores the chosen name. Leaving by OK or Cancel stops any test playback that was started.
 */
#include "CSoundsDlg.h"

#include "CAccessibleRole.h"
#include "CBuiltinPictures.h"
#include "CDataExchange.h"
#include "CDialogUnits.h"
#include "ComboList.h"
#include "IMessageSink.h"
#include "ISoundService.h"
#include "ListFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// A fixed-size dialog: a title and a close box, nothing to minimize or maximize.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// The list entry for no sound; OnInitDialog writes it into an empty m_strSound, so after a showing
// the choice of no sound is held as this text.
const char* const kNone = "None";
const char* const kNoLongerAvailable = "Sound file no longer available\n  in the 'Sounds' subfolder !";
} // namespace

CSoundsDlg::CSoundsDlg(std::string strSoundsFolder, ISoundService& sound, IMessageSink& sink,
                       QWidget* pParent)
    : QDialog(pParent, kDialogFlags), m_strSoundsFolder(std::move(strSoundsFolder)), m_sound(sound),
      m_sink(sink) {
    setWindowTitle("Sounds");
    setObjectName("soundsDlg");
    setProperty("templateId", 210);
    const CDialogUnits du;
    setFont(CDialogUnits::DialogFont());

    auto* pIcon = new QLabel(this);
    pIcon->setObjectName("soundIcon");
    pIcon->setPixmap(CBuiltinPictures::SoundIcon(32, devicePixelRatioF()));
    du.Place(pIcon, 8, 10, 22, 20);

    auto* pText = new QLabel("Choose a sound to play when notifying you of this event", this);
    pText->setObjectName("chooseText");
    pText->setProperty("controlId", 1092);
    pText->setAlignment(Qt::AlignCenter);
    pText->setWordWrap(true);
    pText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    du.Place(pText, 36, 8, 146, 22);

    m_pList = new QComboBox(this);
    m_pList->setObjectName("soundList");
    m_pList->setProperty("controlId", 1091);
    CAccessibleRole::Set(m_pList, QAccessible::ComboBox);
    m_pList->setAccessibleName("Sound");
    m_pList->setMaxVisibleItems(12);
    du.Place(m_pList, 36, 38, 102, 14);

    m_pTest = new QPushButton("Test", this);
    m_pTest->setObjectName("testButton");
    m_pTest->setProperty("controlId", 1097);
    // Test is not auto-default, so Enter goes to OK rather than playing.
    m_pTest->setAutoDefault(false);
    du.Place(m_pTest, 144, 38, 38, 14);
    connect(m_pTest, &QPushButton::clicked, this, &CSoundsDlg::OnTest);

    auto* pOk = new QPushButton("OK", this);
    pOk->setObjectName("okButton");
    pOk->setProperty("controlId", 1);
    pOk->setDefault(true);
    du.Place(pOk, 36, 62, 50, 14);
    connect(pOk, &QPushButton::clicked, this, &CSoundsDlg::accept);

    auto* pCancel = new QPushButton("Cancel", this);
    pCancel->setObjectName("cancelButton");
    pCancel->setProperty("controlId", 2);
    pCancel->setAutoDefault(false);
    du.Place(pCancel, 132, 62, 50, 14);
    connect(pCancel, &QPushButton::clicked, this, &CSoundsDlg::reject);

    setFixedSize(du.X(190), du.Y(84));
}

void CSoundsDlg::showEvent(QShowEvent* pEvent) {
    if (!m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    }
    QDialog::showEvent(pEvent);
}

// Lists the .wav names, adds "None" on top, and selects the current name.
void CSoundsDlg::OnInitDialog() {
    m_pList->clear();
    AddStrings(m_pList, ListFolder(m_strSoundsFolder, "*.wav"));
    // "None" stands above the sorted names.
    m_pList->insertItem(0, kNone);
    if (m_strSound.empty())
        m_strSound = kNone;
    SelectString(m_pList, m_strSound);
    m_pList->setFocus();
}

// Copies the selection into m_strSound, so a name that was tested stays there even if the dialog
// is then cancelled. "None" plays nothing.
void CSoundsDlg::OnTest() {
    CDataExchange dx(m_sink, true);
    dx.DDX_CBString(m_pList, m_strSound);
    if (m_strSound == kNone)
        return;
    // Set before playing, so the stop on closing runs even when the play failed.
    m_bPlayed = 1;
    // The path is the folder joined to the name with nothing between them, so the folder string
    // needs its trailing separator. A false result means the file, listed earlier, could not be
    // played.
    if (!m_sound.PlayAsync(m_strSoundsFolder + m_strSound, false))
        m_sink.MessageBox(kNoLongerAvailable, EMsgIcon::Exclamation);
}

// Any test sound is stopped first, then the chosen name is read into m_strSound.
void CSoundsDlg::accept() {
    if (m_bPlayed)
        m_sound.StopAll();
    CDataExchange dx(m_sink, true);
    dx.DDX_CBString(m_pList, m_strSound);
    QDialog::accept();
}

// Stops the test sound; m_strSound keeps whatever OnTest last read into it.
void CSoundsDlg::reject() {
    if (m_bPlayed)
        m_sound.StopAll();
    QDialog::reject();
}
