// Hangs the sounds, the pictures, the two settings dialogs and the context menu (206) on the form and
// the frame: "Associate Sound..." (32793), "Test the sound" (32799), "Customize  Pictures..." (32795),
// "This  Module..." (32774) and "StartUp Module..." (32775). One object a view, owned by the view.
#pragma once

#include "CContextMenu.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

class CFormPictures;
class CMainFrame;
class CZeltoView;
class QDialog;

class CFormSettings : public QObject {
    Q_OBJECT
public:
    // After the view's initial update: builds the pictures in the view's picture area and applies their
    // settings, and connects the frame's commands (pFrame may be null: the view alone). Once per view.
    static CFormSettings* Attach(CZeltoView& view, CMainFrame* pFrame);
    static CFormSettings* Attach(CMainFrame& frame);
    static CFormSettings* Of(const CZeltoView& view); // nullptr before Attach

    void OnAssociateSound();    // 32793
    void OnTestSound();         // 32799
    void OnCustomizePictures(); // 32795
    void OnSettings();          // 32774 "Settings for Vessamo"
    void OnStartUpSettings();   // 32775 "Settings for StartUp Module"

    // The context menu's items, with the view's and the other dialogs' commands.
    SContextMenuCommands ContextMenuCommands() const;

    CFormPictures& Pictures() const { return *m_pPictures; }

    // How a dialog runs: modal by default (QDialog::exec); tests drive it and return its result.
    std::function<int(QDialog&)> m_fnRunDialog;
    // "Insert Time/Alarm..." when it is not the time dialog's own command (CFormDialogs); greyed without
    // either.
    SContextMenuItem m_insertTime;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CFormSettings(CZeltoView& view, CMainFrame* pFrame);

    CZeltoView& m_view;
    CMainFrame* m_pFrame;
    std::unique_ptr<CFormPictures> m_pPictures;
};
