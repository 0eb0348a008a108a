#pragma once

#include <QDateTime>

// The time of day as the device code sees it. Deadlines and request identifiers read it here, so
// that tests can move time on without sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    // The current local date-time. Must be safe to call from any thread.
    virtual QDateTime now() const = 0;
};

// The real clock (QDateTime::currentDateTime()).
Clock& systemClock();
