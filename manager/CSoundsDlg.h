// "Sounds": picks the wave file of an event from the sounds folder, "None" on top, with a "Test"
// button. A test sound is stopped when the dialog closes either way.
#pragma once

#include <QDialog>

#include <string>

class IMessageSink;
class ISoundService;
class QComboBox;
class QPushButton;

class CSoundsDlg : public QDialog {
    Q_OBJECT
public:
    // strSoundsFolder ends with '/'. Set m_strSound before showing: "" or "None" selects "None".
    CSoundsDlg(std::string strSoundsFolder, ISoundService& sound, IMessageSink& sink,
               QWidget* pParent = nullptr);

    std::string m_strSound; // the chosen file name, or "None"; "" when nothing was selected at OK
    int m_bPlayed = 0;      // a test sound was started

    QComboBox* List() const { return m_pList; }

    void accept() override; // "OK"
    void reject() override; // "Cancel", Escape, the close box

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnInitDialog();
    void OnTest();

    std::string m_strSoundsFolder;
    ISoundService& m_sound;
    IMessageSink& m_sink;
    QComboBox* m_pList;
    QPushButton* m_pTest;
    bool m_bInitialized = false;
};
