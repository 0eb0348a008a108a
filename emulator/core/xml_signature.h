#pragma once

#include <string>

#include "crypto.h"

namespace mfe_emu::xml {

// The document with an enveloped XML signature over the root's child whose Id is id, added as the
// root's last child, as CF-e carry it: canonical XML 1.0, RSA-SHA256, SHA-256 digest, the
// certificate in KeyInfo. Throws when the document cannot be signed.
std::string signEnveloped(const std::string& document, const std::string& id,
                          const crypto::Identity& identity);

}  // namespace mfe_emu::xml
