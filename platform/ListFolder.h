// Names of the files in a folder that match a pattern: files only (no folders, no hidden files),
// "*" and "?" matched without regard to case, sorted without regard to case. Missing folder: empty.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> ListFolder(const std::string& strFolder, const std::string& strPattern);
