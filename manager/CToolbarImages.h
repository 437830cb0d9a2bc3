// The toolbar's button pictures (35 by 20 pixels), drawn in code, one per command id.
#pragma once

#include <QIcon>

class CToolbarImages {
public:
    static constexpr int nWidth = 35;
    static constexpr int nHeight = 20;

    // 57600 new, 57603 save, 32773 delete, 32771 edit, 32774 settings, 32775 start-up settings,
    // 32782 "Zelto Me", 32776 calendar; an empty icon for any other id.
    static QIcon Image(int nCommandId);
};
