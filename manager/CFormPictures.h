// The five pictures of the manager's form: the molecule (1048), the hands pointing left (1050) and up
// (1051), and the icons Zumbit (1061) and Grafful (1062). Each can be replaced by a file of the sounds
// folder or hidden; the molecule is nudged pixel by pixel with the left button. The state lives in the
// view's members (SPictureMembers): the view reads the offsets when it is built and writes them when it
// goes; this object only changes them.
//
// The pictures are children of a container widget, at the places SPicturePlaces gives: the template's
// own (the container is the whole form) or a column arrangement for a narrow picture band beside it.
// Mouse handling is an event filter on the container: a left press on the molecule's place nudges it, a
// right click (context-menu request by mouse) on a picture's place opens its chooser or toggles its
// hand; hidden pictures count. Other context-menu requests pass on to the form.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <string>

class CDialogUnits;
class CProfile;
class IMessageSink;
class QLabel;
class QWidget;

// Where the five pictures stand in their container, in pixels.
struct SPicturePlaces {
    QRect rcMolecule, rcHandLeft, rcHandUp, rcZumbit, rcGrafful;
    bool bCentre = false; // keep the group centred in the container as it resizes

    // The template's places (dialog units) less an origin.
    static SPicturePlaces FromTemplate(const CDialogUnits& du, QPoint ptOriginDlu = {});
    // A column: the hand pointing up on top, Zumbit and Grafful side by side, the hand pointing left
    // under them and the molecule at the bottom; the template's sizes, centred.
    static SPicturePlaces Column(const CDialogUnits& du);
    // The smallest container that holds all five.
    QSize Extent() const;
};

// The view's members the pictures work on.
struct SPictureMembers {
    int& m_bPictures;       // copy of "Default"/"Pictures"
    int& m_bPicturesHidden; // pictures were switched off in this run
    int& m_nMoleculeX;      // pixels right of the template place
    int& m_nMoleculeY;      // pixels below it
};

class CFormPictures : public QObject {
    Q_OBJECT
public:
    enum EControl : int {
        IDC_MOLECULE = 1048,
        IDC_HAND_LEFT = 1050,
        IDC_HAND_UP = 1051,
        IDC_ZUMBIT = 1061,
        IDC_GRAFFUL = 1062
    };

    // The controls start with the built-in images, all visible, at their places; OnInitialUpdate
    // applies the settings. Owned by the view, which outlives it.
    CFormPictures(QWidget* pContainer, const SPicturePlaces& places, SPictureMembers members,
                  CProfile& profile, std::string strSoundsFolder, IMessageSink& sink);

    // At the view's initial update: show or hide for m_bPictures, load the icons, and when the pictures
    // are on move the molecule by the stored offsets.
    void OnInitialUpdate();
    // "Settings for Vessamo" confirmed with "Display pictures" = bNew (any non-zero value is on).
    void OnPicturesSetting(int bNew);

    void LoadIcons();                 // Zumbit, then Grafful; a bad file stops the pass
    void LoadMolecule();              // "LoadImage Failed" leaves it without an image
    void ShowPictures(int bPictures); // the molecule and hands; the icons always show
    void MoveMoleculeByOffsets();     // adds m_nMoleculeX/Y to its present place

    // Command 32795 "Customize  Pictures...": runs the dialog and applies it.
    void OnCustomizePictures(QWidget* pParent);

    // Mouse handling in container coordinates; exposed for the view and for tests.
    int ControlAt(QPoint pt) const;                     // 0 when no picture's place holds the point
    bool OnLeftButtonDown(QPoint pt);                   // true when the molecule was under the point
    bool OnRightButtonDown(QPoint pt, QPoint ptGlobal); // false: not a picture (open the context menu)

    QLabel* Control(int nId) const;

    int& m_bPictures;
    int& m_bPicturesHidden;
    int& m_nMoleculeX;
    int& m_nMoleculeY;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool LoadIcon(const char* pszKeySection, const char* pszKey, QLabel* pControl, int nBuiltin);
    void ChooseIcon(int nId, QPoint ptGlobal);
    void ChooseMolecule(QPoint ptGlobal);
    void ToggleHand(int nId);
    void Recentre();

    QPointer<QWidget> m_pContainer;
    CProfile& m_profile;
    std::string m_strSoundsFolder;
    IMessageSink& m_sink;
    QLabel* m_pMolecule;
    QLabel* m_pHandLeft;
    QLabel* m_pHandUp;
    QLabel* m_pZumbit;
    QLabel* m_pGrafful;
    bool m_bCentre;
    QSize m_sizeExtent;
    QPoint m_ptShift; // pixels the group stands right of and below its places, to keep it centred
};
