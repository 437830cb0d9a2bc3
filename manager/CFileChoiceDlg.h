// A small pop-up without title bar that picks a file of one kind from the sounds folder, or "Default".
// The common body of CNewIconDlg and CNewBitmapDlg.
#pragma once

#include <QDialog>

#include <string>

class IMessageSink;
class QComboBox;

class CFileChoiceDlg : public QDialog {
    Q_OBJECT
public:
    // strSoundsFolder ends with '/'; strPattern such as "*.ico"; nListId the list's control id.
    CFileChoiceDlg(std::string strSoundsFolder, std::string strPattern, const QString& strPrompt, int nListId,
                   IMessageSink& sink, QWidget* pParent);

    std::string m_strFile; // the chosen name at OK: a file name, or "Default"

    QComboBox* List() const { return m_pList; }

    void accept() override;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    std::string m_strSoundsFolder;
    std::string m_strPattern;
    IMessageSink& m_sink;
    QComboBox* m_pList;
    bool m_bInitialized = false;
};
