// Writes an events file for the tests of the running programs: every event listed every day (daily,
// notice from today), some with an alarm that is due at the first tick of a notifier started now.
//   desktop_make_events FILE NOTE... ; a NOTE "alarm:TEXT" or "loop:TEXT" carries an active alarm for
//   the next minute with one minute of lead (so due at once, and still pending over a minute's turn),
//   with the sound "Alarm.wav" played once or repeated until stopped.
#include "CEventDocument.h"
#include "IMessageSink.h"

#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>

namespace {

class CStderrSink final : public IMessageSink {
public:
    int MessageBox(const std::string& strText, EMsgIcon, EMsgButtons) override {
        std::cerr << strText << '\n';
        return 1;
    }
};

std::string NextMinuteTag(bool bLoop) {
    std::time_t t = std::time(nullptr) + 60;
    std::tm tm{};
    localtime_r(&t, &tm);
    const int nHour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char sz[64];
    std::snprintf(sz, sizeof sz, "[Time=%02d:%02d%s;001-Alarm.wav]%c", nHour12, tm.tm_min,
                  tm.tm_hour < 12 ? "AM" : "PM", bLoop ? '1' : '0');
    return sz;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::cerr << "usage: desktop_make_events FILE [alarm:|loop:]NOTE...\n";
        return 2;
    }
    CEventDocument doc;
    for (int i = 2; i < argc; ++i) {
        std::string strNote = argv[i], strTag;
        for (const bool bLoop : {false, true}) {
            const std::string strPrefix = bLoop ? "loop:" : "alarm:";
            if (strNote.rfind(strPrefix, 0) == 0) {
                strNote.erase(0, strPrefix.size());
                strTag = NextMinuteTag(bLoop);
            }
        }
        doc.m_arrPeriodic.push_back(std::make_unique<CEvent>(2026, 1, 1, 0, strNote, FREQ_OTHER, true, strTag, "", 1));
    }
    CStderrSink sink;
    return doc.OnSaveDocument(argv[1], sink) ? 0 : 1;
}
