#include "device/integrador_wait.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "device/integrador_response.h"

namespace integrador_wait {

Pass AguardaRetornoIntegrador(const QString& outputDir, qint64 identificador,
                              const QDateTime& PrazoIntegrador, const Clock& clock, JudgedFiles* judged) {
    Pass pass;
    if (clock.now() >= PrazoIntegrador) {
        pass.outcome = Outcome::DeadlineReached;
        return pass;
    }
    const QDir dir(outputDir);
    const QStringList entries =
        dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& name : entries) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        const FileStamp stamp{info.size(), info.lastModified(), info.metadataChangeTime()};
        if (judged && judged->value(path) == stamp) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            pass.unreadable.append(path);
            continue;
        }
        const QByteArray bytes = file.readAll();
        const bool readFailed = file.error() != QFileDevice::NoError;
        file.close();
        const std::optional<integrador_response::Content> content =
            readFailed ? std::nullopt : integrador_response::parse(integrador_response::decode(bytes));
        if (!content) {
            pass.unreadable.append(path);
            continue;
        }
        const bool isError = !content->erro.isEmpty();
        const bool ours =
            isError || integrador_response::identifierValue(content->identificador) == identificador;
        const QString& resposta = isError ? content->erro : content->retorno;
        if (!ours || resposta.isEmpty()) {
            // Another request's answer, or an empty one that counts as not yet arrived: it stays.
            if (judged) judged->insert(path, stamp);
            continue;
        }
        // A file that cannot be deleted is tried again later rather than taken twice.
        if (!QFile::remove(path)) continue;
        pass.outcome = Outcome::AnswerTaken;
        pass.RespostaIntegrador = resposta;
        return pass;
    }
    return pass;
}

Pass wait(const QString& outputDir, qint64 identificador, const QDateTime& PrazoIntegrador,
          const Clock& clock, const Options& options) {
    QEventLoop loop;
    QFileSystemWatcher watcher;
    QTimer changed;  // folds a burst of change notices into one look
    changed.setSingleShot(true);
    changed.setInterval(0);
    QTimer rescan;
    rescan.setInterval(options.rescanInterval);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);

    auto watchFolder = [&] {
        if (watcher.directories().contains(outputDir)) return;
        if (QFileInfo(outputDir).isDir()) {
            watcher.addPath(outputDir);
            return;
        }
        // Until the folder exists, its parent tells when it is created.
        const QString parent = QFileInfo(outputDir).absolutePath();
        if (QFileInfo(parent).isDir() && !watcher.directories().contains(parent)) watcher.addPath(parent);
    };
    auto watchFiles = [&](const QStringList& paths) {
        // A file still being written changes without its folder changing. Watches are a limited
        // resource; beyond the cap the rescan alone sees such files complete.
        constexpr qsizetype kMaxWatchedFiles = 256;
        const QStringList watched = watcher.files();
        qsizetype count = watched.size();
        for (const QString& path : paths) {
            if (count >= kMaxWatchedFiles) break;
            if (!watched.contains(path) && watcher.addPath(path)) ++count;
        }
    };
    auto armDeadline = [&] {
        const qint64 remaining = clock.now().msecsTo(PrazoIntegrador);
        deadline.start(int(std::clamp<qint64>(remaining, 0, INT_MAX)));
    };

    Pass result;
    JudgedFiles judged;
    auto look = [&] {
        // Events already queued when the loop was told to quit still arrive: the outcome stands.
        if (result.outcome != Outcome::None) return;
        result = AguardaRetornoIntegrador(outputDir, identificador, PrazoIntegrador, clock, &judged);
        if (result.outcome != Outcome::None) {
            loop.quit();
            return;
        }
        watchFolder();
        watchFiles(result.unreadable);
        armDeadline();
    };

    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &changed, [&] { changed.start(); });
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &changed, [&] { changed.start(); });
    QObject::connect(&changed, &QTimer::timeout, &loop, look);
    // The periodic rescan reads every file again, so a file rewritten with an unchanged stamp
    // is still seen within one interval.
    QObject::connect(&rescan, &QTimer::timeout, &loop, [&] {
        judged.clear();
        look();
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, look);

    // Watch before the first look, so that nothing written in between goes unnoticed.
    watchFolder();
    look();
    if (result.outcome != Outcome::None) return result;
    rescan.start();
    loop.exec();
    return result;
}

}  // namespace integrador_wait
