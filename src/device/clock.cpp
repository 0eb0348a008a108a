/*
 * Gives the real Clock, one shared instance reading Qt's local current time.
 */
#include "device/clock.h"

namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

}  // namespace

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}
