#pragma once

#include <QByteArray>

// Documents for the document benchmark, built in memory.

// A signed CF-e with its usual values (key, issuer, signature, till, customer) and, inside infAdic,
// `depth` elements nested one in another: 7 bytes a level, so 40,000 levels make a 280 kB file.
QByteArray nestedCfe(int depth);

// A signed CF-e on one line, as devices return it, with as many items as make its Base64 about
// `base64Size` bytes.
QByteArray largeCfe(qsizetype base64Size);

// The key of both documents.
inline constexpr const char* kChaveAmostra = "CFe35261211222333000181599000040190000011234565";
