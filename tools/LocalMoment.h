// The local moment that "--at" names, shared by the commands that take one.
#pragma once

#include <ctime>
#include <optional>
#include <string>

// "YYYY-MM-DD HH:MM" as local time (daylight saving as the system says); nullopt when malformed.
std::optional<std::time_t> ParseLocalMoment(const std::string& strText);
