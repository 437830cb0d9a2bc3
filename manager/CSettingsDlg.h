// "Settings for Vessamo": the manager's own settings. ReadSettings fills the members from the settings
// file, OK checks the two numbers (also while "Delete events older than" is off), WriteSettings writes
// them back in order; the caller then gives the view its new copies.
#pragma once

#include <QDialog>

class CProfile;
class IMessageSink;
class QCheckBox;
class QLineEdit;

class CSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSettingsDlg(IMessageSink& sink, QWidget* pParent = nullptr);

    int m_bAutoDelete = 0;     // 1000
    int m_bSaveOnAdd = 0;      // 1030
    int m_bSaveOnDelete = 0;   // 1032
    int m_bSaveOnEdit = 0;     // 1031
    int m_bSaveSound = 0;      // 1029
    int m_nAutoDeleteDays = 0; // 1001, 1..99
    int m_nDefaultAdvance = 0; // 1008, 0..99
    int m_bOrdering = 0;       // 1009
    int m_bOpenCalendar = 0;   // 1033
    int m_bPictures = 0;       // 1049, kept as stored

    void ReadSettings(const CProfile& profile);
    void WriteSettings(CProfile& profile) const;

    bool UpdateData(bool bSaveAndValidate = true);
    void accept() override;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    IMessageSink& m_sink;
    QCheckBox* m_pAutoDelete;
    QCheckBox* m_pSaveOnAdd;
    QCheckBox* m_pSaveOnDelete;
    QCheckBox* m_pSaveOnEdit;
    QCheckBox* m_pSaveSound;
    QLineEdit* m_pAutoDeleteDays;
    QLineEdit* m_pDefaultAdvance;
    QCheckBox* m_pOrdering;
    QCheckBox* m_pOpenCalendar;
    QCheckBox* m_pPictures;
    bool m_bInitialized = false;
};
