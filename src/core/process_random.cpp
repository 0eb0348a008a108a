/*
 * Keeps one 32-bit generator state behind a mutex that every public call takes: seed sets it, draw
 * steps it, and seedAndDraw does both under a single lock. drawLocked advances the state and
 * scales it into [0, range). The session-number and identifier functions reseed from a 16-bit
 * value built from the time of day, so equal times give equal strings.
 */
#include "core/process_random.h"

#include <QMutex>
#include <QMutexLocker>

namespace process_random {
namespace {

QMutex& stateMutex() {
    static QMutex m;
    return m;
}
std::uint32_t g_state = 0;

std::uint32_t drawLocked(std::uint32_t range) {
    g_state = g_state * 134775813u + 1u;
    // The top 32 bits of state * range fall in [0, range): state 2^31 with range 999998 gives
    // 499999, and range 0 gives 0.
    return std::uint32_t((std::uint64_t(g_state) * range) >> 32);
}

}  // namespace

void seed(std::uint32_t value) {
    QMutexLocker lock(&stateMutex());
    g_state = value;
}

std::uint32_t draw(std::uint32_t range) {
    QMutexLocker lock(&stateMutex());
    return drawLocked(range);
}

std::uint32_t seedAndDraw(std::uint32_t seedValue, std::uint32_t range) {
    QMutexLocker lock(&stateMutex());
    g_state = seedValue;
    return drawLocked(range);
}

}  // namespace process_random

QString geranumsessao(const QTime& t) {
    // 16-bit arithmetic: the sum wraps modulo 65536.
    const std::uint16_t seed =
        std::uint16_t(t.hour() * 999 + t.minute() * 9999 + t.second() + t.msec() * 34463);
    const std::uint32_t r = process_random::seedAndDraw(seed, 999998);
    // r runs from 0 to 999997, so r + 1 padded to six digits gives "000001" to "999998"; r = 41
    // gives "000042".
    return QStringLiteral("%1").arg(r + 1, 6, 10, QLatin1Char('0'));
}

QString geranumsessao() {
    return geranumsessao(QTime::currentTime());
}

QString geraidentificador(const QTime& t) {
    const std::uint16_t seed =
        std::uint16_t(t.hour() * 9999 + t.minute() * 34463 + t.second() + t.msec() * 16959);
    const std::uint32_t r = process_random::seedAndDraw(seed, 99999998);
    return QStringLiteral("%1").arg(r + 1, 8, 10, QLatin1Char('0'));
}

QString geraidentificador() {
    return geraidentificador(QTime::currentTime());
}
