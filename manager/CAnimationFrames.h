// The form's turning-figure icons 177..184, drawn in code, and the program icon made from them.
// 177 is the rest frame, 178..182 the moving frames, 183 and 184 the variants of 179 and 182 shown while
// there are unsaved changes (a red figure with a dot, so they stand out).
#pragma once

#include <QIcon>
#include <QPixmap>

class CAnimationFrames {
public:
    static constexpr int nFirstId = 177;
    static constexpr int nLastId = 184;
    static constexpr int nSize = 32; // pixels, square

    // Frame nId in 177..184; a null pixmap for any other id.
    static QPixmap Frame(int nId);
    // The program's icon (the desktop entry's picture), for the windows and the About box.
    static QIcon ProgramIcon();
};
