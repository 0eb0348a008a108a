#pragma once

#include <QByteArray>
#include <functional>

// Runs a blocking device call on a worker thread while the UI thread goes on painting. Until the
// call ends, user input to every window is swallowed, so no second operation can start, and tick
// is called about once a second with the seconds waited so far. Returns what the call returned.
QByteArray runWhileBlockingInput(const std::function<QByteArray()>& work,
                                 const std::function<void(int)>& tick);
