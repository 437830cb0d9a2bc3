// zeltoctl-ical: zeltoctl's export and import. Started by zeltoctl as: zeltoctl-ical ZELTOCTL_DIR COMMAND
// ARGS.
#include "CmdICal.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "zeltoctl-ical: started by zeltoctl (zeltoctl export, zeltoctl import)\n";
        return 2;
    }
    const std::string strCommand = argv[2];
    const std::vector<std::string> arrArgs(argv + 3, argv + argc);
    if (strCommand == "export")
        return CmdExport(argv[1], arrArgs);
    if (strCommand == "import")
        return CmdImport(argv[1], arrArgs);
    std::cerr << "zeltoctl-ical: unknown command " << strCommand << '\n';
    return 2;
}
