// "Picture Customization": which icon files replace Zumbit and Grafful, which bitmap the molecule,
// and whether the two hands show. Reads its members from the settings when built; the caller writes.
#pragma once

#include <QDialog>

#include <string>

class CProfile;
class IMessageSink;
class QCheckBox;
class QComboBox;

class CPictureCustomDlg : public QDialog {
    Q_OBJECT
public:
    CPictureCustomDlg(const CProfile& profile, std::string strSoundsFolder, IMessageSink& sink,
                      QWidget* pParent = nullptr);

    // File names as chosen ("Default" for the built-in picture); flags 0/1.
    std::string m_strZumbitIcon;
    std::string m_strGraffulIcon;
    std::string m_strMoleculeBitmap;
    int m_bHandLeft = 1;
    int m_bHandUp = 1;

    void accept() override;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    std::string m_strSoundsFolder;
    IMessageSink& m_sink;
    QComboBox* m_pZumbit;
    QComboBox* m_pGrafful;
    QComboBox* m_pMolecule;
    QCheckBox* m_pHandLeft;
    QCheckBox* m_pHandUp;
    bool m_bInitialized = false;
};
