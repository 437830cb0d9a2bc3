// One text on one line: backslash, tab, CR and LF written as "\\", "\t", "\r" and "\n", so that a
// tab-separated or line-per-record text keeps its fields. Other bytes pass as they are.
#pragma once

#include <string>

std::string EscapeLineControls(const std::string& s);
