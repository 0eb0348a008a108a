/*
 * Emulates the Integrador folder exchange. A timer and a directory watcher both call
 * processPending, which lists request files oldest first and tracks each one's size and time in
 * seen_ until they settle, then passes it to handle. handle parses the file, runs the command on
 * the emulator, writes the answer through a temporary file and a rename, and deletes the request.
 * A request that cannot be deleted is kept in answered_ under name, size and time so it is not
 * answered twice. Nothing is processed until start has created the emulator.
 */
#include "integrador_service.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "integrador_request.h"
#include "windows1252.h"

namespace {

// A request must keep its size and time this long before it is read: the program writes it
// line by line, with no temporary name.
constexpr qint64 kSettleMs = 150;
// A request that still does not parse after this long is answered with an error.
constexpr qint64 kGiveUpMs = 3000;
constexpr int kPollMs = 100;

// Only <, > and & are escaped; every value lands in element text, where quotes need none.
QString escapeXml(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (c == u'&')
            out += QStringLiteral("&amp;");
        else
            out += c;
    }
    return out;
}

// One byte-order mark in front; every line, the last included, ends in CRLF.
QByteArray withBomAndCrlf(const QStringList& lines) {
    QByteArray out("\xEF\xBB\xBF");
    for (const QString& line : lines) out += line.toUtf8() + "\r\n";
    return out;
}

// Device replies are taken as UTF-8 when they decode cleanly and converted from Windows-1252
// otherwise.
QString deviceText(const std::string& bytes) {
    const QByteArray raw = QByteArray::fromStdString(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(raw);
    return utf8.hasError() ? QString::fromStdString(mfe_emu::windows1252::toUtf8(bytes)) : text;
}

}  // namespace

IntegradorService::IntegradorService(const QString& root, const QString& databasePath, QObject* parent)
    : QObject(parent), root_(root), databasePath_(databasePath) {
    // The timer calls processPending even when the folder raises no event, which is what lets a
    // file be read once it has settled.
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] { processPending(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { processPending(); });
}

QString IntegradorService::inputFolder() const {
    return root_.filePath(QStringLiteral("Input"));
}
QString IntegradorService::outputFolder() const {
    return root_.filePath(QStringLiteral("Output"));
}

bool IntegradorService::start() {
    // Both folders must exist before the emulator and its database are opened.
    if (!root_.mkpath(QStringLiteral("Input")) || !root_.mkpath(QStringLiteral("Output"))) return false;
    emulator_ = std::make_unique<mfe_emu::Emulator>(databasePath_.toStdString());
    watcher_.addPath(inputFolder());
    poll_.start();
    return true;
}

int IntegradorService::processPending(bool force) {
    if (!emulator_) return 0;
    const QDir input(inputFolder());
    // QDir::Time sorts newest first, and Reversed turns that into arrival order. Both extension
    // cases are listed.
    const QFileInfoList entries = input.entryInfoList({QStringLiteral("*.xml"), QStringLiteral("*.XML")},
                                                      QDir::Files, QDir::Time | QDir::Reversed);
    QHash<QString, Seen> stillThere;
    int handled = 0;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        Seen seen = seen_.value(name);
        const qint64 modified = entry.lastModified().toMSecsSinceEpoch();
        // A new file, which has an invalid timer, or any change of size or time restarts the
        // settle clock.
        if (seen.size != entry.size() || seen.modifiedMs != modified || !seen.unchanged.isValid()) {
            seen.size = entry.size();
            seen.modifiedMs = modified;
            seen.unchanged.start();
        }
        // For example "a.xml|512|" followed by the time in ms. A file that changes after being
        // answered gets a new identity and is handled again.
        const QString identity = name + u'|' + QString::number(seen.size) + u'|' + QString::number(modified);
        if (answered_.contains(identity)) {
            stillThere.insert(name, seen);
            continue;
        }
        bool done = false;
        // Under 150 ms unchanged, the file is not touched. From 150 ms it is tried, and from 3000
        // ms, or with force, a parse failure is final.
        if (force || seen.unchanged.elapsed() >= kSettleMs)
            handle(name, force || seen.unchanged.elapsed() >= kGiveUpMs, done);
        if (done) {
            ++handled;
        } else {
            stillThere.insert(name, seen);
        }
    }
    // Rebuilt from this pass alone, so vanished and handled files drop out.
    seen_ = stillThere;
    return handled;
}

void IntegradorService::handle(const QString& fileName, bool lastChance, bool& done) {
    const QString path = QDir(inputFolder()).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;  // still held by its writer; try again later
    const QByteArray bytes = file.readAll();
    file.close();

    const RequestParse parsed = parseIntegradorRequest(bytes);
    QByteArray document;
    QString summary;
    if (!parsed.request) {
        // A file caught half-written does not parse yet; give its writer time before refusing it.
        if (!lastChance && !bytes.contains("</Integrador>")) return;
        summary = QStringLiteral("erro: ") + parsed.error;
        document = errorDocument(parsed.identifier,
                                 QStringLiteral("Arquivo de requisicao invalido: ") + parsed.error);
    } else {
        QString error;
        const auto command = toDeviceCommand(*parsed.request, error);
        if (!command) {
            summary = QStringLiteral("erro: ") + error;
            document = errorDocument(parsed.identifier, error);
        } else {
            const mfe_emu::Reply reply =
                emulator_->call(command->function, command->numeroSessao, command->args);
            // No answer file is written, yet the request is still deleted and counted.
            if (reply.silent) {
                summary = QStringLiteral("sem resposta (falha simulada: mudo)");
            } else if (reply.malformed) {
                summary = QStringLiteral("resposta malformada (falha simulada)");
                // The opening elements are left unclosed on purpose, giving the truncated answer
                // being simulated.
                document = withBomAndCrlf(
                    {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                     QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador>"
                                    "<Resposta><retorno>%2")
                         .arg(escapeXml(parsed.identifier), escapeXml(deviceText(reply.text)))});
            } else {
                const QString retorno = deviceText(reply.text);
                // Association, sale and cancellation carry a four-digit warning code before the message.
                const QString second = retorno.section(u'|', 2, 2);
                // "s|c|1234|msg" has a four-digit second field, so the summary is "c msg";
                // "s|c|msg" also gives "c msg". toInt turns "abcd" into 0, so the leading-digit
                // test is what rules it out.
                const bool cccc = second.size() == 4 && second.toInt() >= 0 && second.front().isDigit();
                summary = retorno.section(u'|', 1, 1) + u' ' +
                          retorno.section(u'|', cccc ? 3 : 2, cccc ? 3 : 2).left(60);
                document = responseDocument(parsed.identifier, retorno);
            }
        }
    }
    // When the answer cannot be written, done stays false and the request is retried on a later
    // pass.
    if (!document.isEmpty() && !writeAnswer(fileName, document)) return;
    if (!QFile::remove(path)) {
        const QFileInfo info(path);
        // The identity uses the size and time read now, matching what processPending computes next
        // time.
        answered_.insert(fileName + u'|' + QString::number(info.size()) + u'|' +
                         QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    done = true;
    emit requestHandled(fileName, summary);
}

bool IntegradorService::writeAnswer(const QString& requestName, const QByteArray& document) {
    const QDir output(outputFolder());
    if (!output.exists() && !root_.mkpath(QStringLiteral("Output"))) return false;
    const QString base = QFileInfo(requestName).completeBaseName();
    const QString finalPath = output.filePath(base + QStringLiteral(".xml"));
    const QString temporary = output.filePath(base + QStringLiteral(".tmp"));
    // Written whole under a name the program does not list, then renamed. The temporary file is
    // created anew: whatever lies under its name (a link planted in the shared folder, a leftover)
    // is removed, never followed, and creation fails rather than open something put there since.
    QFile::remove(temporary);
    QFile file(temporary);
    // NewOnly fails if anything has reappeared under the name since the removal above.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    // A short write or a failed flush counts as failure.
    const bool written = file.write(document) == document.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(temporary);
        return false;
    }
    // QFile::rename does not overwrite, so an old answer of the same name is removed first.
    QFile::remove(finalPath);
    if (!QFile::rename(temporary, finalPath)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

namespace {

// The answer file the real service writes: the request's identifier, the service's own verdict
// (code and text), then either Resposta/retorno or Erro/Valor.
QByteArray answerDocument(const QString& identifier, const char* verdictCode, const char* verdictText,
                          const char* element, const char* child, const QString& value) {
    // Verdict code and text are inserted unescaped as Latin-1; only the identifier and the value
    // are escaped.
    return withBomAndCrlf({
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<Integrador>"),
        QStringLiteral("  <Identificador>"),
        QStringLiteral("    <Valor>%1</Valor>").arg(escapeXml(identifier)),
        QStringLiteral("  </Identificador>"),
        QStringLiteral("  <IntegradorResposta>"),
        QStringLiteral("    <Codigo>%1</Codigo>").arg(QLatin1String(verdictCode)),
        QStringLiteral("    <Valor>%1</Valor>").arg(QLatin1String(verdictText)),
        QStringLiteral("  </IntegradorResposta>"),
        QStringLiteral("  <%1>").arg(QLatin1String(element)),
        QStringLiteral("    <%1>%2</%1>").arg(QLatin1String(child), escapeXml(value)),
        QStringLiteral("  </%1>").arg(QLatin1String(element)),
        QStringLiteral("</Integrador>"),
    });
}

}  // namespace

QByteArray IntegradorService::responseDocument(const QString& identifier, const QString& retorno) {
    // AP marks the file as processed even when the device's own reply is an error code.
    return answerDocument(identifier, "AP", "Arquivo processado", "Resposta", "retorno", retorno);
}

QByteArray IntegradorService::errorDocument(const QString& identifier, const QString& error) {
    // EP is for files that could not be parsed or mapped onto a command.
    return answerDocument(identifier, "EP", "Erro no processamento", "Erro", "Valor", error);
}
