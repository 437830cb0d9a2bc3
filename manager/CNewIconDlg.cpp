/*
 * Sets up the shared file-choice dialog to list the sounds folder's .ico files, under its own
 * names.
 */
#include "CNewIconDlg.h"

CNewIconDlg::CNewIconDlg(std::string strSoundsFolder, IMessageSink& sink, QWidget* pParent)
    : CFileChoiceDlg(std::move(strSoundsFolder), "*.ico", "New Icon File:", 1064, sink, pParent) {
    setObjectName("newIconDlg");
    setProperty("templateId", 202);
}
