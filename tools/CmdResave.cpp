/*
 * Loads FILE into an event document and saves it back through the document's save, to OUT when
 * given and otherwise over FILE. It exits with 2 for a wrong argument count and 1 when the load or
 * the save fails.
 */
#include "CmdResave.h"

#include "CEventDocument.h"
#include "CStderrSink.h"

#include <iostream>

int CmdResave(const std::vector<std::string>& arrArgs) {
    if (arrArgs.empty() || arrArgs.size() > 2) {
        std::cerr << "usage: zeltoctl resave FILE [OUT]\n";
        return 2;
    }
    CStderrSink sink;
    CEventDocument doc;
    if (!doc.OnOpenDocument(arrArgs[0], sink))
        return 1;
    return doc.OnSaveDocument(arrArgs.size() == 2 ? arrArgs[1] : arrArgs[0], sink) ? 0 : 1;
}
