/*
 * Builds the fixed-size picture customization dialog and moves its five values between the
 * profile, the public members and the controls in three steps. The constructor reads the stored
 * file names and hand flags. The first showing fills the three lists from the sounds folder and
 * puts the members into the controls. OK reads the controls back into the members and closes only
 * when that exchange succeeds. Nothing is written to the profile here, so storing the chosen
 * values is left to whoever reads the members after acceptance.
 */
#include "CPictureCustomDlg.h"

#include "CAccessibleRole.h"
#include "CBuiltinPictures.h"
#include "CDataExchange.h"
#include "CDialogUnits.h"
#include "CProfile.h"
#include "ComboList.h"
#include "ListFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <tuple>

// A fixed-size dialog: a title and a close box, nothing to minimize or maximize.
static constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

CPictureCustomDlg::CPictureCustomDlg(const CProfile& profile, std::string strSoundsFolder, IMessageSink& sink,
                                     QWidget* pParent)
    : QDialog(pParent, kDialogFlags), m_strSoundsFolder(std::move(strSoundsFolder)), m_sink(sink) {
    // A stored name may be empty; the first showing selects "Default" for it.
    m_strZumbitIcon = profile.GetProfileString(ZeltoKeys::kIconsZumbit);
    m_strGraffulIcon = profile.GetProfileString(ZeltoKeys::kIconsGrafful);
    m_strMoleculeBitmap = profile.GetProfileString(ZeltoKeys::kIconsMolecule);
    m_bHandLeft = profile.GetProfileInt(ZeltoKeys::kPicturesHandLeft);
    m_bHandUp = profile.GetProfileInt(ZeltoKeys::kPicturesHandUp);

    setWindowTitle("Picture Customization");
    setObjectName("pictureCustomDlg");
    setProperty("templateId", 207);
    setFont(CDialogUnits::DialogFont());
    const CDialogUnits du;

    auto* pNotice = new QLabel("Put all  .ICO  and  .BMP  files in the \"Sounds\" subfolder !", this);
    pNotice->setObjectName("noticeText");
    pNotice->setProperty("controlId", 1070);
    pNotice->setAlignment(Qt::AlignCenter);
    pNotice->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pNotice->setAutoFillBackground(true);
    // A cyan panel with black text; autoFillBackground is what makes the Window colour actually
    // paint.
    QPalette pal = pNotice->palette();
    pal.setColor(QPalette::Window, QColor(0, 255, 255));
    pal.setColor(QPalette::WindowText, Qt::black);
    pNotice->setPalette(pal);
    du.Place(pNotice, 7, 7, 206, 16);

    // Each row is a label and a combo box on the same line, with the label two units lower to line
    // up with the combo's text. The label is made the combo's buddy, and the combo is returned so
    // the caller keeps it in a member.
    auto addRow = [&](const char* pszText, const char* pszName, int nId, int y) {
        auto* pLabel = new QLabel(pszText, this);
        du.Place(pLabel, 10, y + 2, 110, 10);
        auto* pCombo = new QComboBox(this);
        pCombo->setObjectName(pszName);
        pCombo->setProperty("controlId", nId);
        CAccessibleRole::Set(pCombo, QAccessible::ComboBox);
        pCombo->setMaxVisibleItems(12);
        du.Place(pCombo, 120, y, 92, 14);
        pLabel->setBuddy(pCombo);
        return pCombo;
    };
    // Rows sit 20 units apart (32, 52, 72), and this order of creation also gives the default tab
    // order: molecule, Zumbit, Grafful.
    m_pMolecule = addRow("Instead of the Molecule put :", "moleculeList", 1073, 32);
    m_pZumbit = addRow("Instead of Zumbit put :", "zumbitList", 1074, 52);
    m_pGrafful = addRow("Instead of Grafful put :", "graffulList", 1075, 72);

    m_pHandLeft = new QCheckBox("Show the hand pointing left", this);
    m_pHandLeft->setObjectName("handLeftCheck");
    m_pHandLeft->setProperty("controlId", 1071);
    du.Place(m_pHandLeft, 10, 94, 150, 10);
    m_pHandUp = new QCheckBox("Show the hand pointing up", this);
    m_pHandUp->setObjectName("handUpCheck");
    m_pHandUp->setProperty("controlId", 1072);
    du.Place(m_pHandUp, 10, 108, 150, 10);

    auto* pMolecule = new QLabel(this);
    // The built-in molecule is drawn at 22 by 22 dialog units converted to pixels, with the device
    // pixel ratio so it stays sharp on scaled screens.
    pMolecule->setPixmap(CBuiltinPictures::Molecule(QSize(du.X(22), du.Y(22)), devicePixelRatioF()));
    du.Place(pMolecule, 180, 94, 26, 26);

    auto* pOk = new QPushButton("OK", this);
    pOk->setObjectName("okButton");
    pOk->setProperty("controlId", 1);
    pOk->setDefault(true);
    du.Place(pOk, 50, 128, 50, 14);
    connect(pOk, &QPushButton::clicked, this, &CPictureCustomDlg::accept);
    auto* pCancel = new QPushButton("Cancel", this);
    pCancel->setObjectName("cancelButton");
    pCancel->setProperty("controlId", 2);
    // Cancel is not auto-default, so Enter keeps going to OK.
    pCancel->setAutoDefault(false);
    du.Place(pCancel, 120, 128, 50, 14);
    connect(pCancel, &QPushButton::clicked, this, &CPictureCustomDlg::reject);

    setFixedSize(du.X(220), du.Y(150));
}

// Filling runs on the first showing only, so hiding and showing again keeps what the user changed;
// the folder is listed at that moment, not at construction.
void CPictureCustomDlg::showEvent(QShowEvent* pEvent) {
    if (!m_bInitialized) {
        m_bInitialized = true;
        const auto arrIcons = ListFolder(m_strSoundsFolder, "*.ico");
        const auto arrBitmaps = ListFolder(m_strSoundsFolder, "*.bmp");
        // The two icon lists share one .ico listing, and the molecule list uses the .bmp listing.
        // Each list gets the folder's names, then "Default" last, and selects the stored name,
        // with an empty stored name selecting "Default".
        for (auto [pCombo, pStored, pArr] : {std::tuple{m_pZumbit, &m_strZumbitIcon, &arrIcons},
                                             std::tuple{m_pGrafful, &m_strGraffulIcon, &arrIcons},
                                             std::tuple{m_pMolecule, &m_strMoleculeBitmap, &arrBitmaps}}) {
            pCombo->clear();
            AddStrings(pCombo, *pArr);
            AddString(pCombo, "Default");
            SelectString(pCombo, pStored->empty() ? std::string("Default") : *pStored);
        }
        // false moves the member flags into the check boxes.
        CDataExchange dx(m_sink, false);
        dx.DDX_Check(m_pHandLeft, m_bHandLeft);
        dx.DDX_Check(m_pHandUp, m_bHandUp);
    }
    QDialog::showEvent(pEvent);
}

// Reads all five controls back into the members; if the exchange reports a failure, the dialog
// stays open.
void CPictureCustomDlg::accept() {
    CDataExchange dx(m_sink, true);
    dx.DDX_CBString(m_pZumbit, m_strZumbitIcon);
    dx.DDX_CBString(m_pGrafful, m_strGraffulIcon);
    dx.DDX_CBString(m_pMolecule, m_strMoleculeBitmap);
    dx.DDX_Check(m_pHandLeft, m_bHandLeft);
    dx.DDX_Check(m_pHandUp, m_bHandUp);
    if (dx.Ok())
        QDialog::accept();
}
