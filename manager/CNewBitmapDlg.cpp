/*
 * Sets up the shared file-choice dialog to list the sounds folder's .bmp files, under its own
 * names.
 */
#include "CNewBitmapDlg.h"

CNewBitmapDlg::CNewBitmapDlg(std::string strSoundsFolder, IMessageSink& sink, QWidget* pParent)
    : CFileChoiceDlg(std::move(strSoundsFolder), "*.bmp", "New Bitmap File:", 1065, sink, pParent) {
    setObjectName("newBitmapDlg");
    setProperty("templateId", 205);
}
