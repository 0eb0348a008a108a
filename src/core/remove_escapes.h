#pragma once

#include <QString>
#include <QStringView>

// Drops the backslash escapes of a device text: a backslash followed by a double quote becomes the
// double quote; a backslash followed by any other character disappears together with it; a
// backslash at the very end is dropped. Used on the MFE operational-status answer.
QString RemoveEscapes(QStringView text);
