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

namespace {

enum class Verdict { Skip, Unreadable, Read };

// What to read for a listed entry: the file itself, or the file of the folder a link points to.
// Anything else is skipped for good (until it changes).
Verdict judge(const QString& path, const QString& folder, QString* readPath, FileStamp* stamp) {
    *readPath = path;
    *stamp = platform::entryStamp(path);
    if (stamp->type == platform::EntryType::SymLink) {
        const QString target = QFileInfo(path).canonicalFilePath();
        if (target.isEmpty() || QFileInfo(target).absolutePath() != folder) return Verdict::Skip;
        *readPath = target;
        const FileStamp link = *stamp;
        *stamp = platform::entryStamp(target);
        stamp->changedNs ^= link.changedNs;  // a link pointed elsewhere is a changed entry
    }
    if (stamp->type != platform::EntryType::Regular) return Verdict::Skip;
    return Verdict::Read;
}

}  // namespace

Pass AguardaRetornoIntegrador(const QString& outputDir, qint64 identificador,
                              const QDateTime& PrazoIntegrador, const Clock& clock, JudgedFiles* judged,
                              LateRequests* late) {
    Pass pass;
    const QDir dir(outputDir);
    const QString folder = QFileInfo(outputDir).canonicalFilePath();
    const QStringList entries =
        dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& name : entries) {
        // Checked before every file, so that no folder content can hold the wait past its end.
        if (clock.now() >= PrazoIntegrador) {
            pass.outcome = Outcome::DeadlineReached;
            return pass;
        }
        const QString path = dir.filePath(name);
        QString readPath;
        FileStamp stamp;
        const Verdict verdict = judge(path, folder, &readPath, &stamp);
        if (judged && judged->contains(path) && judged->value(path) == stamp) continue;
        auto judgedAs = [&](bool unreadable) {
            if (judged) judged->insert(path, stamp);
            if (unreadable) pass.unreadable.append(path);
        };
        if (verdict == Verdict::Skip) {
            judgedAs(false);
            continue;
        }
        platform::ReadOptions options;
        options.headWhenTooLarge = kAnswerHeadBytes;
        platform::BoundedRead read = platform::readRegularFile(readPath, kMaxAnswerBytes, options);
        if (read.status == platform::ReadStatus::TooLarge &&
            integrador_response::identifierInHead(integrador_response::decode(read.bytes)) == identificador) {
            // Ours, but beyond what is read: said at once rather than waited for in vain.
            pass.outcome = Outcome::AnswerTooLarge;
            pass.tooLargeFile = path;
            pass.tooLargeSize = read.size;
            return pass;
        }
        if (read.status == platform::ReadStatus::Folder || read.status == platform::ReadStatus::NotRegular ||
            read.status == platform::ReadStatus::TooLarge) {
            judgedAs(false);  // swapped for something else since it was listed, or another's large file
            continue;
        }
        std::optional<integrador_response::Content> content;
        if (read.status == platform::ReadStatus::Ok) {
            QString text = integrador_response::decode(read.bytes);
            read.bytes.clear();  // the text alone is kept while it is parsed
            content = integrador_response::parse(text);
        }
        if (!content) {
            judgedAs(true);
            continue;
        }
        const bool isError = !content->erro.isEmpty();
        const qint64 itsRequest = integrador_response::identifierValue(content->identificador);
        const QString& resposta = isError ? content->erro : content->retorno;
        if (late && itsRequest != identificador && !resposta.isEmpty() && late->contains(itsRequest)) {
            // The answer to a request given up earlier: nobody reads it now.
            if (QFile::remove(path)) late->remove(itsRequest);
            continue;
        }
        const bool ours = isError || itsRequest == identificador;
        if (!ours || resposta.isEmpty()) {
            // Another request's answer, or an empty one that counts as not yet arrived: it stays.
            judgedAs(false);
            continue;
        }
        // A file that cannot be deleted is tried again later rather than taken twice.
        if (!QFile::remove(path)) continue;
        pass.outcome = Outcome::AnswerTaken;
        pass.RespostaIntegrador = resposta;
        return pass;
    }
    if (clock.now() >= PrazoIntegrador) pass.outcome = Outcome::DeadlineReached;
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
        result = AguardaRetornoIntegrador(outputDir, identificador, PrazoIntegrador, clock, &judged,
                                          options.lateRequests);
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
    // The periodic rescan lists the folder again but reads only entries whose stamp changed.
    QObject::connect(&rescan, &QTimer::timeout, &loop, look);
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
