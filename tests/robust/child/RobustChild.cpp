// The child process of the crash tests: saves without end until it is killed.
//   robust_child events FOLDER N   saves the two generations of N events in turn as FOLDER/Events.zlt
//   robust_child ini FILE FIRST    rewrites "Position"/"Place" and "Startup"/"Today" in FILE, round by round
//                                  from round FIRST on
// Prints "ready" once the first save is on disk, so the parent knows the loop runs.
#include "CEventDocument.h"
#include "CProfile.h"
#include "RobustDocs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class CQuietSink final : public IMessageSink {
public:
    int MessageBox(const std::string& strText, EMsgIcon, EMsgButtons) override {
        std::fprintf(stderr, "robust_child: %s\n", strText.c_str());
        std::exit(3);
    }
};

void Ready() {
    std::puts("ready");
    std::fflush(stdout);
}

int SaveEvents(const std::string& strFolder, int nEvents) {
    CEventDocument docs[2];
    Robust::FillDocument(docs[0], nEvents, 0);
    Robust::FillDocument(docs[1], nEvents, 1);
    CQuietSink sink;
    const std::string strPath = strFolder + "/Events.zlt";
    for (long n = 1;; ++n) {
        docs[n % 2].OnSaveDocument(strPath, sink);
        if (n == 1)
            Ready();
    }
}

int WriteSettings(const std::string& strPath, int nFirst) {
    CProfile profile(strPath);
    for (int n = nFirst;; ++n) {
        if (!profile.WriteProfileString("Position", "Place", Robust::PlaceOfRound(n)) ||
            !profile.WriteProfileInt("Startup", "Today", n))
            return 3;
        if (n == nFirst)
            Ready();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "events") == 0)
        return SaveEvents(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "ini") == 0)
        return WriteSettings(argv[2], std::atoi(argv[3]));
    std::fputs("usage: robust_child events FOLDER N | ini FILE FIRST\n", stderr);
    return 2;
}
