#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What an operation gives back once the device has answered, as data: a window shows it in message
// boxes and its memo, a command line prints it, a report writes it down.
struct Desfecho {
    // Shown one after another, each in the plain message box.
    QStringList mensagens;
    // The device refused the activation code (or did not answer): a code asked for before the call
    // is not offered again.
    bool esqueceCodigo = false;
    // The listing the operation makes, when it makes one: it replaces what the page's memo held.
    std::optional<QStringList> linhas;
};
