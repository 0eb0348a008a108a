/*
 * Writes a request file into Input through QSaveFile, then waits for its answer in Output by
 * calling AguardaRetornoIntegrador again and again until it returns nonzero. The deadline
 * PrazoIntegrador is set from wait_ before the first call. When Output is empty, each call returns
 * 0 at once, so the outer loop spins without ever sleeping. Otherwise it sleeps 300 ms before
 * reading each file.
 */
#include "busy_poll_exchange.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include "core/ansi_codec.h"
#include "core/process_random.h"
#include "device/integrador_exchange.h"
#include "device/integrador_request.h"
#include "device/integrador_response.h"

QByteArray BusyPollExchange::call(MfeFunction function, std::int32_t numeroSessao,
                                  const QList<MfeArg>& args) {
    const MfeFunctionInfo& method = mfeFunctionInfo(function);
    const QString identificador = geraidentificador();
    QSaveFile file(QDir(rootDir_).filePath(QStringLiteral("Input/") +
                                           integrador_request::fileName(method, identificador)));
    const QByteArray request =
        integrador_request::build(method, identificador.toLatin1(), numeroSessao, args);
    // commit moves the finished file into place, so the request never appears half written. Any
    // failure returns an empty array.
    if (!file.open(QIODevice::WriteOnly) || file.write(request) != request.size() || !file.commit())
        return {};

    PrazoIntegrador = QDateTime::currentDateTime().addMSecs(wait_.count());
    int outcome = 0;
    do {
        outcome = AguardaRetornoIntegrador(identificador.toLongLong());
    } while (outcome == 0);
    // Outcome 2 (deadline) yields integradorBusyText instead of an answer.
    return outcome == 1 ? ansi::fromUnicode(RespostaIntegrador) : integradorBusyText(method, numeroSessao);
}

int BusyPollExchange::AguardaRetornoIntegrador(qint64 identificador) {
    const QDir output(QDir(rootDir_).filePath(QStringLiteral("Output")));
    // While files are present but none matches, this loop keeps passing over them until the
    // deadline. At 300 ms per file, 100 files cost 30 s per pass.
    for (;;) {
        if (QDateTime::currentDateTime() >= PrazoIntegrador) return 2;
        const QStringList entries = output.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::NoSort);
        if (entries.isEmpty()) return 0;
        for (const QString& name : entries) {
            QThread::msleep(300);
            QFile file(output.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) continue;
            const auto content = integrador_response::parse(integrador_response::decode(file.readAll()));
            file.close();
            if (!content) continue;
            const bool isError = !content->erro.isEmpty();
            // A file whose erro is not empty is taken whatever its identifier.
            if (integrador_response::identifierValue(content->identificador) != identificador && !isError)
                continue;
            RespostaIntegrador = isError ? content->erro : content->retorno;
            // An empty text leaves the file in place and moves on to the next one.
            if (RespostaIntegrador.isEmpty()) continue;
            QFile::remove(output.filePath(name));
            return 1;
        }
    }
}
