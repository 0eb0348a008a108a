#pragma once

#include <QString>
#include <QTime>
#include <cstdint>

// The process-wide pseudo-random generator shared by the session number and the Integrador request
// identifier: one 32-bit state; a draw with range n steps state := state * 134775813 + 1 (mod 2^32)
// and yields (state * n) >> 32. Both numbers reseed it from the time of day before every draw, so
// they depend only on that time. Safe to use from any thread.
namespace process_random {

void seed(std::uint32_t value);
std::uint32_t draw(std::uint32_t range);
// Seeds and draws in one step, so that no other thread can draw in between.
std::uint32_t seedAndDraw(std::uint32_t seedValue, std::uint32_t range);

}  // namespace process_random

// A new six-digit session number, "000001" to "999998".
QString geranumsessao();
QString geranumsessao(const QTime& timeOfDay);

// A new eight-digit Integrador request identifier, "00000001" to "99999998".
QString geraidentificador();
QString geraidentificador(const QTime& timeOfDay);
