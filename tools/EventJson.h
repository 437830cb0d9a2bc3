// The JSON of "zeltoctl list --json", "today --json" and "show --json": one object per event, its shape
// documented in the README and zeltoctl(1). Strings are the model's UTF-8; no field is ever left out (an
// absent value is null), so a script can read every key of every object.
#pragma once

#include "CEvent.h"

#include <string>

// A JSON string literal of s: quotes, backslash and control characters escaped.
std::string JsonString(const std::string& s);

// {"id":"o3","date":"2026-05-04","note":...,"frequency":"once",...}; strId "" writes "id":null.
std::string EventJson(const CEvent& event, const std::string& strId);
