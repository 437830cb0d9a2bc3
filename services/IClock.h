// The one source of "now" for everything that depends on the date or time.
#pragma once

#include <ctime>

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since 1970-01-01 UTC; callers convert with localtime_r under the user's TZ.
    virtual std::time_t Now() const = 0;
};

// The wall clock.
class CSystemClock final : public IClock {
public:
    std::time_t Now() const override { return std::time(nullptr); }
};

// A clock that says what it is told; for tests and for "zeltoctl today --at".
class CFixedClock final : public IClock {
public:
    explicit CFixedClock(std::time_t t = 0) : m_t(t) {}
    std::time_t Now() const override { return m_t; }
    void Set(std::time_t t) { m_t = t; }
    void Advance(std::time_t seconds) { m_t += seconds; }

private:
    std::time_t m_t;
};
