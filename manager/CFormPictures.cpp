/*
 * Lays out and drives the form's five pictures. SPicturePlaces computes their rectangles, either
 * from the template or as a centred column, and CFormPictures creates a label for each at those
 * places with a built-in image. It then loads the user's files from the profile and reacts to
 * mouse events through an event filter on the container. Visibility switches and file names live
 * in the profile. The on/off flags and the molecule's offsets are references to the view's
 * members, so changes here go straight to the view. OnInitialUpdate has to run once after
 * construction for the settings to take effect.
 */
#include "CFormPictures.h"

#include "CBuiltinPictures.h"
#include "CDialogUnits.h"
#include "CNewBitmapDlg.h"
#include "CNewIconDlg.h"
#include "CPictureCustomDlg.h"
#include "CProfile.h"
#include "IMessageSink.h"
#include "ProgramFolder.h"

#include <QContextMenuEvent>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Icons keep this size whatever the dialog units give, so Zumbit and Grafful always occupy 32 by
// 32 pixels.
constexpr int kIconPx = 32; // the size icons are shown at, as the desktop's large icons

// Template order: where places overlap the first one takes the click.
constexpr int kTemplateOrder[] = {CFormPictures::IDC_GRAFFUL, CFormPictures::IDC_ZUMBIT,
                                  CFormPictures::IDC_HAND_LEFT, CFormPictures::IDC_HAND_UP,
                                  CFormPictures::IDC_MOLECULE};

// A picture chosen by the user keeps its proportions and is made smaller to fit its place when needed.
QPixmap FitInto(const QImage& image, QSize size) {
    // Images are only ever shrunk: a 16x16 file stays 16x16 and is centred by the label, while a
    // 64x32 file fitted into 32x32 becomes 32x16.
    QPixmap pm = QPixmap::fromImage(image);
    if (pm.width() > size.width() || pm.height() > size.height())
        pm = pm.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pm;
}

QImage ReadImage(const std::string& strPath, const char* pszFormat) {
    // Only the kind the control takes: an icon file for the icons, a BMP for the molecule.
    QImageReader reader(QString::fromStdString(strPath), pszFormat);
    // The given format is enforced: a file whose content is another kind fails to read and yields
    // a null image.
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

} // namespace

SPicturePlaces SPicturePlaces::FromTemplate(const CDialogUnits& du, QPoint ptOriginDlu) {
    const auto at = [&](int x, int y, int cx, int cy) {
        // Converts a template rectangle from dialog units to pixels and shifts it so that
        // ptOriginDlu becomes the container's (0,0).
        return du.Rect(x, y, cx, cy).translated(-du.X(ptOriginDlu.x()), -du.Y(ptOriginDlu.y()));
    };
    // Only the icon's position comes from the template; its size is kIconPx.
    const auto icon = [&](int x, int y) { return QRect(at(x, y, 0, 0).topLeft(), QSize(kIconPx, kIconPx)); };
    SPicturePlaces places;
    places.rcMolecule = at(22, 98, 25, 25);
    places.rcHandLeft = at(162, 108, 21, 9);
    places.rcHandUp = at(226, 68, 9, 21);
    places.rcZumbit = icon(198, 100);
    places.rcGrafful = icon(242, 100);
    return places;
}

SPicturePlaces SPicturePlaces::Column(const CDialogUnits& du) {
    const int nGap = du.Y(6);
    const QSize sizeMolecule(du.X(25), du.Y(25)), sizeHandLeft(du.X(21), du.Y(9)),
        sizeHandUp(du.X(9), du.Y(21));
    // The width must hold two icons with a gap at each side and between them; for example, with a
    // gap of 10 pixels that is at least 64 + 30 = 94.
    const int nWidth = std::max({2 * kIconPx + 3 * nGap, sizeMolecule.width(), sizeHandLeft.width()});
    const auto centred = [&](int y, QSize size) {
        return QRect(QPoint((nWidth - size.width()) / 2, y), size);
    };
    SPicturePlaces places;
    places.bCentre = true;
    places.rcHandUp = centred(0, sizeHandUp);
    const int yIcons = places.rcHandUp.bottom() + 1 + nGap / 2;
    // The two icons sit one half-gap either side of the centre. With nWidth 94 and a gap of 10,
    // Zumbit spans x 10..41 and Grafful x 52..83, leaving 10 pixels between them.
    places.rcZumbit = QRect(nWidth / 2 - nGap / 2 - kIconPx, yIcons, kIconPx, kIconPx);
    places.rcGrafful = QRect(nWidth / 2 + nGap / 2, yIcons, kIconPx, kIconPx);
    // The hand pointing left stands at the column's left edge, pointing at the form.
    places.rcHandLeft = QRect(QPoint(0, yIcons + kIconPx + nGap), sizeHandLeft);
    // Each item starts below the previous one's bottom, as QRect::bottom() is inclusive, hence the
    // + 1.
    places.rcMolecule = centred(places.rcHandLeft.bottom() + 1 + nGap, sizeMolecule);
    return places;
}

QSize SPicturePlaces::Extent() const {
    const QRect rc = rcMolecule | rcHandLeft | rcHandUp | rcZumbit | rcGrafful;
    // right() and bottom() are inclusive, so + 1 turns them into a width and height measured from
    // the container's origin.
    return QSize(rc.right() + 1, rc.bottom() + 1);
}

CFormPictures::CFormPictures(QWidget* pContainer, const SPicturePlaces& places, SPictureMembers members,
                             CProfile& profile, std::string strSoundsFolder, IMessageSink& sink)
    : m_bPictures(members.m_bPictures), m_bPicturesHidden(members.m_bPicturesHidden),
      m_nMoleculeX(members.m_nMoleculeX), m_nMoleculeY(members.m_nMoleculeY), m_pContainer(pContainer),
      m_profile(profile), m_strSoundsFolder(std::move(strSoundsFolder)), m_sink(sink),
      m_bCentre(places.bCentre), m_sizeExtent(places.Extent()) {
    const qreal dpr = pContainer->devicePixelRatioF();
    const auto make = [&](const char* pszName, int nId, const QRect& rc, const QPixmap& pm) {
        auto* pLabel = new QLabel(pContainer);
        pLabel->setObjectName(pszName);
        pLabel->setProperty("controlId", nId);
        pLabel->setAlignment(Qt::AlignCenter);
        pLabel->setGeometry(rc);
        pLabel->setPixmap(pm);
        pLabel->show();
        return pLabel;
    };
    m_pGrafful =
        make("graffulPicture", IDC_GRAFFUL, places.rcGrafful, CBuiltinPictures::Grafful(kIconPx, dpr));
    m_pZumbit = make("zumbitPicture", IDC_ZUMBIT, places.rcZumbit, CBuiltinPictures::Zumbit(kIconPx, dpr));
    m_pHandLeft = make("handLeftPicture", IDC_HAND_LEFT, places.rcHandLeft,
                       CBuiltinPictures::HandLeft(places.rcHandLeft.size(), dpr));
    m_pHandUp = make("handUpPicture", IDC_HAND_UP, places.rcHandUp,
                     CBuiltinPictures::HandUp(places.rcHandUp.size(), dpr));
    m_pMolecule = make("moleculePicture", IDC_MOLECULE, places.rcMolecule,
                       CBuiltinPictures::Molecule(places.rcMolecule.size(), dpr));
    if (m_bCentre)
        pContainer->setMinimumSize(m_sizeExtent);
    Recentre();
    pContainer->installEventFilter(this);
}

void CFormPictures::Recentre() {
    if (!m_bCentre || !m_pContainer)
        return;
    // The shift is clamped at zero, so a container smaller than the group keeps the group at its
    // places instead of pushing it off the top or left.
    const QPoint ptShift(std::max(0, (m_pContainer->width() - m_sizeExtent.width()) / 2),
                         std::max(0, (m_pContainer->height() - m_sizeExtent.height()) / 2));
    if (ptShift == m_ptShift)
        return;
    // All five move together, so the molecule keeps its offset from its place.
    for (int nId : kTemplateOrder)
        Control(nId)->move(Control(nId)->pos() + ptShift - m_ptShift);
    m_ptShift = ptShift;
}

QLabel* CFormPictures::Control(int nId) const {
    switch (nId) {
    case IDC_MOLECULE:
        return m_pMolecule;
    case IDC_HAND_LEFT:
        return m_pHandLeft;
    case IDC_HAND_UP:
        return m_pHandUp;
    case IDC_ZUMBIT:
        return m_pZumbit;
    case IDC_GRAFFUL:
        return m_pGrafful;
    default:
        // Any other id gives nullptr; callers here pass only the five ids above.
        return nullptr;
    }
}

void CFormPictures::OnInitialUpdate() {
    // ShowPictures may load the molecule and so runs before the offsets are added; the offsets
    // move whatever place it then has.
    ShowPictures(m_bPictures);
    LoadIcons();
    if (m_bPictures)
        MoveMoleculeByOffsets();
}

void CFormPictures::OnPicturesSetting(int bNew) {
    const int bOld = m_bPictures;
    // Turning the pictures off marks this run, so turning them back on later does not add the
    // offsets a second time.
    if (bOld && !bNew)
        m_bPicturesHidden = 1;
    m_bPictures = bNew;
    ShowPictures(m_bPictures);
    // The offsets are applied once per run, when the pictures are first shown.
    if (bNew && !bOld && !m_bPicturesHidden)
        MoveMoleculeByOffsets();
}

bool CFormPictures::LoadIcon(const char* pszSection, const char* pszKey, QLabel* pControl, int nBuiltin) {
    const std::string strFile = m_profile.GetProfileString(pszSection, pszKey, "");
    QPixmap pm;
    // An empty name means the built-in image, chosen by nBuiltin: Zumbit for IDC_ZUMBIT, Grafful
    // for any other id.
    if (strFile.empty()) {
        const qreal dpr = pControl->devicePixelRatioF();
        pm = nBuiltin == IDC_ZUMBIT ? CBuiltinPictures::Zumbit(kIconPx, dpr)
                                    : CBuiltinPictures::Grafful(kIconPx, dpr);
    } else {
        // Names are resolved against the sounds folder, and only icon-format content is accepted.
        const QImage image = ReadImage(ResolveInFolder(m_strSoundsFolder, strFile), "ico");
        if (image.isNull()) {
            m_sink.MessageBox("Icon file not found!", EMsgIcon::Exclamation);
            // The next load takes the built-in icon instead of failing again.
            m_profile.WriteProfileString(pszSection, pszKey, "");
            return false;
        }
        pm = FitInto(image, QSize(kIconPx, kIconPx));
    }
    pControl->setPixmap(pm);
    return true;
}

void CFormPictures::LoadIcons() {
    if (!LoadIcon(ZeltoKeys::kIconsZumbit.pszSection, ZeltoKeys::kIconsZumbit.pszKey, m_pZumbit, IDC_ZUMBIT))
        return;
    LoadIcon(ZeltoKeys::kIconsGrafful.pszSection, ZeltoKeys::kIconsGrafful.pszKey, m_pGrafful, IDC_GRAFFUL);
}

void CFormPictures::LoadMolecule() {
    const std::string strFile = m_profile.GetProfileString(ZeltoKeys::kIconsMolecule);
    if (strFile.empty()) {
        m_pMolecule->setPixmap(
            CBuiltinPictures::Molecule(m_pMolecule->size(), m_pMolecule->devicePixelRatioF()));
        return;
    }
    const QImage image = ReadImage(ResolveInFolder(m_strSoundsFolder, strFile), "bmp");
    // Unlike the icons, a bad molecule file stays in the profile, so the failure repeats on every
    // load until another file is chosen.
    if (image.isNull()) {
        m_sink.MessageBox("LoadImage Failed", EMsgIcon::Exclamation);
        m_pMolecule->setPixmap(QPixmap());
        return;
    }
    m_pMolecule->setPixmap(FitInto(image, m_pMolecule->size()));
}

void CFormPictures::ShowPictures(int bPictures) {
    if (bPictures) {
        // The molecule file is read only when the molecule is shown, so a hidden molecule never
        // produces a load error.
        if (m_profile.GetProfileInt(ZeltoKeys::kPicturesMolecule) != 0) {
            LoadMolecule();
            m_pMolecule->show();
        } else {
            m_pMolecule->hide();
        }
        m_pHandLeft->setVisible(m_profile.GetProfileInt(ZeltoKeys::kPicturesHandLeft) != 0);
        m_pHandUp->setVisible(m_profile.GetProfileInt(ZeltoKeys::kPicturesHandUp) != 0);
    } else {
        m_pMolecule->hide();
        m_pHandLeft->hide();
        m_pHandUp->hide();
    }
    // The icons stay visible even with the pictures off.
    m_pZumbit->show();
    m_pGrafful->show();
}

void CFormPictures::MoveMoleculeByOffsets() {
    m_pMolecule->move(m_pMolecule->pos() + QPoint(m_nMoleculeX, m_nMoleculeY));
}

int CFormPictures::ControlAt(QPoint pt) const {
    // Template order decides where places overlap; visibility does not matter.
    for (int nId : kTemplateOrder)
        if (Control(nId)->geometry().contains(pt))
            return nId;
    return 0;
}

bool CFormPictures::OnLeftButtonDown(QPoint pt) {
    if (ControlAt(pt) != IDC_MOLECULE)
        return false;
    const QRect rc = m_pMolecule->geometry();
    const int l = rc.left(), t = rc.top(), r = rc.left() + rc.width(), b = rc.top() + rc.height();
    // The place is split into thirds. For a 30x30 molecule at (100,50), w = h = 10; a press at
    // (105,75) gives d = (-1,+1), so the molecule moves to (99,51) and the offsets change by the
    // same amount.
    const int w = (r - l) / 3, h = (b - t) / 3;
    QPoint d;
    if (pt.x() <= l + w)
        d.rx() -= 1;
    if (pt.x() >= r - w)
        d.rx() += 1;
    if (pt.y() <= t + h)
        d.ry() -= 1;
    if (pt.y() >= b - h)
        d.ry() += 1;
    m_nMoleculeX += d.x();
    m_nMoleculeY += d.y();
    m_pMolecule->move(rc.topLeft() + d);
    // A press in the middle third gives d = (0,0): nothing moves, but the press is still counted
    // as handled.
    return true;
}

bool CFormPictures::OnRightButtonDown(QPoint pt, QPoint ptGlobal) {
    switch (const int nId = ControlAt(pt)) {
    case IDC_GRAFFUL:
    case IDC_ZUMBIT:
        ChooseIcon(nId, ptGlobal);
        return true;
    case IDC_MOLECULE:
        ChooseMolecule(ptGlobal);
        return true;
    case IDC_HAND_LEFT:
    case IDC_HAND_UP:
        ToggleHand(nId);
        return true;
    default:
        return false;
    }
}

void CFormPictures::ChooseIcon(int nId, QPoint ptGlobal) {
    CNewIconDlg dlg(m_strSoundsFolder, m_sink, m_pContainer);
    dlg.move(ptGlobal);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const SStringKey& key = nId == IDC_GRAFFUL ? ZeltoKeys::kIconsGrafful : ZeltoKeys::kIconsZumbit;
    // "Default" is stored as an empty name, which LoadIcon reads as the built-in icon; both icons
    // are then reloaded.
    m_profile.WriteProfileString(key, dlg.m_strFile == "Default" ? std::string() : dlg.m_strFile);
    LoadIcons();
}

void CFormPictures::ChooseMolecule(QPoint ptGlobal) {
    CNewBitmapDlg dlg(m_strSoundsFolder, m_sink, m_pContainer);
    dlg.move(ptGlobal);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_profile.WriteProfileString(ZeltoKeys::kIconsMolecule,
                                 dlg.m_strFile == "Default" ? std::string() : dlg.m_strFile);
    LoadMolecule();
}

void CFormPictures::ToggleHand(int nId) {
    const SIntKey& key = nId == IDC_HAND_UP ? ZeltoKeys::kPicturesHandUp : ZeltoKeys::kPicturesHandLeft;
    const int nOld = m_profile.GetProfileInt(key);
    // Flips 0 and 1; the hand becomes visible exactly when the old value was not 1.
    m_profile.WriteProfileInt(key, 1 - nOld);
    Control(nId)->setVisible(nOld != 1);
}

void CFormPictures::OnCustomizePictures(QWidget* pParent) {
    CPictureCustomDlg dlg(m_profile, m_strSoundsFolder, m_sink, pParent);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Maps the dialog's "Default" to the empty name that the loaders treat as built-in.
    auto fileOf = [](const std::string& str) { return str == "Default" ? std::string() : str; };
    m_profile.WriteProfileString(ZeltoKeys::kIconsGrafful, fileOf(dlg.m_strGraffulIcon));
    m_profile.WriteProfileString(ZeltoKeys::kIconsZumbit, fileOf(dlg.m_strZumbitIcon));
    LoadIcons();
    m_profile.WriteProfileString(ZeltoKeys::kIconsMolecule, fileOf(dlg.m_strMoleculeBitmap));
    LoadMolecule();
    m_profile.WriteProfileInt(ZeltoKeys::kPicturesHandLeft, dlg.m_bHandLeft);
    m_profile.WriteProfileInt(ZeltoKeys::kPicturesHandUp, dlg.m_bHandUp);
    // The hands follow the boxes even while the pictures are switched off.
    m_pHandUp->setVisible(dlg.m_bHandUp != 0);
    m_pHandLeft->setVisible(dlg.m_bHandLeft != 0);
}

bool CFormPictures::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched != m_pContainer)
        return false;
    if (pEvent->type() == QEvent::Resize) {
        Recentre();
        // Resizes and mouse presses are only observed; returning false lets the container handle
        // them as usual.
        return false;
    }
    if (pEvent->type() == QEvent::MouseButtonPress) {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        // The press may come from a picture that passed it on: positions are taken in the container.
        if (pMouse->button() == Qt::LeftButton)
            OnLeftButtonDown(pMouse->position().toPoint());
        return false;
    }
    if (pEvent->type() == QEvent::ContextMenu) {
        auto* pMenu = static_cast<QContextMenuEvent*>(pEvent);
        // Keyboard-requested menus go straight to the form.
        if (pMenu->reason() != QContextMenuEvent::Mouse)
            return false;
        if (OnRightButtonDown(pMenu->pos(), pMenu->globalPos())) {
            pMenu->accept();
            // Accepting and consuming the event keeps the form's own context menu from opening
            // over a picture.
            return true;
        }
    }
    return false;
}
