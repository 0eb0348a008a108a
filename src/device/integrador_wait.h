#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>

#include "device/clock.h"

// Waiting for the Integrador service's answer in its Output folder.
namespace integrador_wait {

enum class Outcome {
    None = 0,             // nothing taken on this look; wait for the folder to change
    AnswerTaken = 1,      // RespostaIntegrador holds the answer and its file is gone
    DeadlineReached = 2,  // PrazoIntegrador has come
};

struct Pass {
    Outcome outcome = Outcome::None;
    QString RespostaIntegrador;
    // Files of this look that could not be read or parsed, perhaps because the service is still
    // writing them; they stay where they are and are looked at again.
    QStringList unreadable;
};

// How a file looked when it was found not to be the answer. A file whose stamp is unchanged has the
// same content and need not be read again on a look prompted by a change: a crowded folder then
// costs one listing per change. The periodic rescan still reads everything.
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    QDateTime metadataChanged;
    bool operator==(const FileStamp&) const = default;
};
using JudgedFiles = QHash<QString, FileStamp>;

// One look at the output folder for the answer to request `identificador`. Every "*.xml" file is
// read in listing order; the first that answers the request is taken: its identifier equals
// `identificador` as an integer and its retorno is not empty, or it carries an error text
// whatever its identifier. Only the taken file is deleted; files that cannot be read or parsed, or
// whose answer is empty or belongs to another request, stay. A missing folder looks empty. With
// `judged`, files judged before and unchanged since are skipped, and newly judged ones are added.
Pass AguardaRetornoIntegrador(const QString& outputDir, qint64 identificador,
                              const QDateTime& PrazoIntegrador, const Clock& clock,
                              JudgedFiles* judged = nullptr);

struct Options {
    // How often the folder is looked at even when no change was reported, in case the watcher
    // misses one (network drives, a full inotify table).
    std::chrono::milliseconds rescanInterval{1000};
};

// Looks at once, then again whenever the folder or a file not yet readable changes, on every
// rescan and when the deadline comes, until the answer is taken or the deadline is reached. Runs a
// local event loop in the calling thread, which may be any thread; never returns Outcome::None.
Pass wait(const QString& outputDir, qint64 identificador, const QDateTime& PrazoIntegrador,
          const Clock& clock, const Options& options = {});

}  // namespace integrador_wait
