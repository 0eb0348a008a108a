#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>

#include "device/mfe_function.h"

// The wait the Integrador exchange used to have, kept only to measure against: after writing the
// request it examines the output folder again and again without ever sleeping between passes, and
// pauses 300 ms before reading each file. The request is written as the real exchange writes it.
class BusyPollExchange {
public:
    explicit BusyPollExchange(QString rootDir) : rootDir_(std::move(rootDir)) {}
    void setWait(std::chrono::milliseconds wait) { wait_ = wait; }
    QByteArray call(MfeFunction function, std::int32_t numeroSessao, const QList<MfeArg>& args);

private:
    // One call of the old AguardaRetornoIntegrador: 0 no file, 1 answer taken, 2 deadline.
    int AguardaRetornoIntegrador(qint64 identificador);

    QString rootDir_;
    std::chrono::milliseconds wait_{14000};
    QDateTime PrazoIntegrador;
    QString RespostaIntegrador;
};
