// The "Place" value of a window: its normal rectangle as "%04d %04d %04d %04d" (left top right bottom).
#pragma once

#include <optional>
#include <string>

struct SPlace {
    int nLeft = 0;
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;
    bool operator==(const SPlace&) const = default;
};

// Values from -999 to 9999 keep their fixed positions; others widen the fields.
std::string FormatPlace(int nLeft, int nTop, int nRight, int nBottom);
std::string FormatPlace(const SPlace& place);

// Reads the numbers starting at positions 0, 5, 10 and 15 (each stops at the first character that is not
// part of a decimal number; a position past the end reads 0). nullopt for "" (the window system places
// the window).
std::optional<SPlace> ParsePlace(const std::string& strPlace);
