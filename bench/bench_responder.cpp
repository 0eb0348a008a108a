/*
 * Answers request files that appear in <root>/Input by writing a matching XML answer into
 * <root>/Output, then deleting the request. A QFileSystemWatcher calls scan on every change of
 * Input. scan answers each request name at once, or, with a positive delay, records it in pending
 * and schedules respond on a single-shot timer. respond, scan and the timers share pending and the
 * two folders by reference, and these stay valid because the event loop runs inside runResponder.
 */
#include "bench_responder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <cstdio>

namespace {

QByteArray answerFor(const QString& identificador) {
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Integrador>\r\n"
           "  <Identificador>\r\n    <Valor>" +
           identificador.toLatin1() +
           "</Valor>\r\n  </Identificador>\r\n"
           "  <Resposta>\r\n    <retorno>" +
           identificador.toLatin1() +
           "|08000|MFE em operação|||</retorno>\r\n  </Resposta>\r\n"
           "  <Erro>\r\n    <Valor></Valor>\r\n  </Erro>\r\n</Integrador>\r\n";
}

}  // namespace

int runResponder(const QString& root, int delayMs) {
    const QDir input(QDir(root).filePath(QStringLiteral("Input")));
    const QDir output(QDir(root).filePath(QStringLiteral("Output")));
    // A name such as Abc12345678.xml yields 12345678 as identificador. Names without exactly eight
    // digits after the letters are ignored.
    static const QRegularExpression request(QStringLiteral("^[A-Za-z]+(\\d{8})\\.xml$"));
    QSet<QString> pending;  // requests whose answer is scheduled

    auto respond = [&](const QString& name, const QString& identificador) {
        const QString part = output.filePath(identificador + QStringLiteral(".part"));
        QFile file(part);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(answerFor(identificador));
            file.close();
            // The answer is written under a .part name, which a *.xml listing skips, and is
            // renamed only once complete. QFile::rename does not overwrite, so an older answer is
            // removed first.
            QFile::remove(output.filePath(identificador + QStringLiteral("-resp.xml")));
            QFile::rename(part, output.filePath(identificador + QStringLiteral("-resp.xml")));
        }
        // The request is removed even when the answer could not be written.
        QFile::remove(input.filePath(name));
        pending.remove(name);
    };
    auto scan = [&] {
        for (const QString& name : input.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            const QRegularExpressionMatch m = request.match(name);
            if (!m.hasMatch() || pending.contains(name)) continue;
            if (delayMs <= 0) {
                respond(name, m.captured(1));
            } else {
                pending.insert(name);
                QTimer::singleShot(delayMs, Qt::PreciseTimer,
                                   [&, name, id = m.captured(1)] { respond(name, id); });
            }
        }
    };

    QFileSystemWatcher watcher({input.path()});
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, scan);
    scan();
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
