// The form's date check: may this day/month/year be stored with this frequency?
#pragma once

enum class EDateCheck { Refused, Warning, Accepted };

// Refused: month outside 1..12 or day beyond the month's last day (February has 29 days in every year
// divisible by 4). Warning: day 29..31 with MONTHLY or a custom code 1003..1999 ending in 0..3 (every n
// days, weeks or months), since some months lack that day. Day >= 1 and the year range are checked earlier.
EDateCheck CheckDate(int nDay, int nMonth, int nYear, int nFrequency, int nCustomPeriod);
