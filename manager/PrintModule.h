// What the manager and its print module agree on. Printing pulls in Qt Print Support (and through it
// the print system's client); it lives in a module loaded by the first print command.
#pragma once

class QWidget;

namespace PrintModule {

inline constexpr char kFileName[] = "libzelto_print.so";

// The entry point's name carries the version of this agreement.
inline constexpr char kEntryPoint[] = "ZeltoPrintWidget_1";

// Asks for a printer (the print dialog over pParent) and prints pWidget as it stands, scaled to fit the
// page. False when the dialog was cancelled.
using FnPrint = bool (*)(QWidget* pWidget, QWidget* pParent);

} // namespace PrintModule
