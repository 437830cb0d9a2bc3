// The five pictures of the manager's form: the molecule (1048), the hands pointing left (1050) and up
// (1051), and the icons Zumbit (1061) and Grafful (1062). Each can be replaced by a file of the sounds
// folder or hidden; the molecule is nudged pixel by pixel with the left button and its offsets are kept
// in the settings ("Icons"/"X_Molecule", "Y_Molecule", written when this object is destroyed).
//
// The pictures are children of a container widget placed at template coordinates (dialog units) less
// an origin, so the container may be the whole form (origin 0, 0) or only the band that holds them.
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

    // Reads "Default"/"Pictures" and the molecule offsets. The controls start with the built-in images,
    // all visible, at their template places; OnInitialUpdate applies the settings.
    CFormPictures(QWidget* pContainer, const CDialogUnits& du, QPoint ptOriginDlu, CProfile& profile,
                  std::string strSoundsFolder, IMessageSink& sink);
    ~CFormPictures() override; // writes the molecule offsets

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

    int m_bPictures = 1;
    int m_bPicturesHidden = 0; // pictures were switched off in this run
    int m_nMoleculeX = 0;      // pixels right of the template place
    int m_nMoleculeY = 0;      // pixels below it

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool LoadIcon(const char* pszKeySection, const char* pszKey, QLabel* pControl, int nBuiltin);
    void ChooseIcon(int nId, QPoint ptGlobal);
    void ChooseMolecule(QPoint ptGlobal);
    void ToggleHand(int nId);

    QPointer<QWidget> m_pContainer;
    CProfile& m_profile;
    std::string m_strSoundsFolder;
    IMessageSink& m_sink;
    QLabel* m_pMolecule;
    QLabel* m_pHandLeft;
    QLabel* m_pHandUp;
    QLabel* m_pZumbit;
    QLabel* m_pGrafful;
};
