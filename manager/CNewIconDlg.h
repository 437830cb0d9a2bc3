// "New Icon File:": picks an ".ico" file of the sounds folder, or "Default", for Zumbit or Grafful.
#pragma once

#include "CFileChoiceDlg.h"

class CNewIconDlg : public CFileChoiceDlg {
    Q_OBJECT
public:
    CNewIconDlg(std::string strSoundsFolder, IMessageSink& sink, QWidget* pParent = nullptr);
};
