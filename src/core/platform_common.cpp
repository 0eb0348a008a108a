#include "core/platform.h"

QString buildVersion() {
    return QStringLiteral(MFE_BUILD_VERSION);
}
