// "New Bitmap File:": picks a ".bmp" file of the sounds folder, or "Default", for the molecule.
#pragma once

#include "CFileChoiceDlg.h"

class CNewBitmapDlg : public CFileChoiceDlg {
    Q_OBJECT
public:
    CNewBitmapDlg(std::string strSoundsFolder, IMessageSink& sink, QWidget* pParent = nullptr);
};
