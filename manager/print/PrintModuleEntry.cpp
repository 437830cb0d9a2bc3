// The one exported symbol of the print module.
#include "PrintModule.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <string_view>

extern "C" Q_DECL_EXPORT bool ZeltoPrintWidget_1(QWidget* pWidget, QWidget* pParent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlg(&printer, pParent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    QPainter painter(&printer);
    const QRect rPage = painter.viewport();
    const QSize size = pWidget->size();
    // The smaller of the two page-to-widget ratios makes the whole widget fit and keeps its shape;
    // a 1000x500 widget on a 5000x7000 viewport scales by 5.
    const double dScale =
        std::min(double(rPage.width()) / size.width(), double(rPage.height()) / size.height());
    painter.scale(dScale, dScale);
    pWidget->render(&painter);
    return true;
}

// Either line stops the build when the exported name or signature no longer matches PrintModule.h.
static_assert(std::string_view(PrintModule::kEntryPoint) == "ZeltoPrintWidget_1");
[[maybe_unused]] static constexpr PrintModule::FnPrint s_fnAgreed = &ZeltoPrintWidget_1;
