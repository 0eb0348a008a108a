#pragma once

#include <QDateTime>
#include <QString>
#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>

class DeviceAccess;

// What the command line reads from and writes to outside its arguments. The program fills it from
// the process; tests put their own pieces in.
struct Ambiente {
    QString pastaDoPrograma;  // where the window's settings and the driver library are looked for
    std::function<QString(const char* nome)> variavel;                      // the environment
    std::function<std::optional<QString>(const QString& prompt)> leOculto;  // the terminal, no echo
    std::function<QDateTime()> agora;
    QTextStream* saida = nullptr;
    QTextStream* erros = nullptr;
    // When set, the device every command talks to, whatever the settings say.
    std::shared_ptr<DeviceAccess> dispositivo;
    // Ends the program at once with the status, once a device call was given up (still running in
    // the driver library). Unset (tests in one process): the command returns, the call runs on.
    std::function<void(int status)> encerra;
};
