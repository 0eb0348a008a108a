#pragma once

#include <QWidget>
#include <QtGlobal>

// A control of a window by its object name, the way a user finds it by its caption. A control that
// is missing ends the test at once, naming what was looked for.
template <class T>
T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()), T::staticMetaObject.className(),
               name);
    return found;
}
