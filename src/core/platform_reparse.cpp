#include "core/platform_reparse.h"

namespace platform {

bool isLinkReparseTag(quint32 tag) {
    // IsReparseTagNameSurrogate: bit 29 of the tag.
    constexpr quint32 kNameSurrogate = 0x20000000u;
    return (tag & kNameSurrogate) != 0;
}

}  // namespace platform
