#pragma once

#include <QJsonObject>

class Resposta;

// The operational status as the JSON's "status" object: ASCII snake_case keys, numbers as numbers
// (memory in bytes, counts), the device's local times as ISO 8601 date-times with the machine's
// offset (null when absent or all zeros), coded values (block state, environment, power...) as
// {"codigo", "texto"} with the listing's words. A field the answer does not have is left out; the
// fields past the last known one are in "campos".
QJsonObject statusEmJson(const Resposta& resposta, bool leiauteMfe);
