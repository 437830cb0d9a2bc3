// The two documents and the settings values that the saving child writes in turn and the tests expect,
// made the same way in both processes from a size alone.
#pragma once

#include "CEventDocument.h"

#include <string>

namespace Robust {

// nEvents events (plus 7 for the second generation), notes and tags marked with the generation, so
// that the two documents differ in every record and in length.
inline void FillDocument(CEventDocument& doc, int nEvents, int nGeneration) {
    doc.DeleteContents();
    const int nCount = nEvents + (nGeneration % 2) * 7;
    for (int i = 0; i < nCount; ++i) {
        const int nFrequency = i % 5;
        auto& arr = nFrequency == FREQ_ONCE ? doc.m_arrOneTime : doc.m_arrPeriodic;
        arr.push_back(std::make_unique<CEvent>(
            1997 + i % 40, 1 + i % 12, 1 + i % 28, i % 100,
            "gen " + std::to_string(nGeneration) + " event " + std::to_string(i) + " caf\u00e9\r\nline two",
            nFrequency, i % 4 != 0, i % 3 == 0 ? "[Time=07:30PM;010-x.wav]0" : "",
            i % 11 == 0 ? "[Wave=bell.wav" : "", nFrequency == FREQ_OTHER ? 1022 : 0));
    }
}

inline std::string DocumentBytes(int nEvents, int nGeneration) {
    CEventDocument doc;
    FillDocument(doc, nEvents, nGeneration);
    return doc.SaveBytes();
}

// The settings the child rewrites: "Place" carries the round number n in all four fields and "Today"
// carries n, written in this order, so after any crash Today is n or n - 1 when Place holds n.
inline std::string PlaceOfRound(int n) {
    const std::string s = std::to_string(1000 + n % 9000);
    return s + " " + s + " " + s + " " + s;
}

} // namespace Robust
