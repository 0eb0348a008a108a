#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>

#include "core/platform.h"
#include "device/clock.h"

// Waiting for the Integrador service's answer in its Output folder.
namespace integrador_wait {

enum class Outcome {
    None = 0,             // nothing taken on this look; wait for the folder to change
    AnswerTaken = 1,      // RespostaIntegrador holds the answer and its file is gone
    DeadlineReached = 2,  // PrazoIntegrador has come
    AnswerTooLarge = 3,   // the answer to this request is above kMaxAnswerBytes: not read, left in place
};

// The largest answer is a whole device log in Base64, some tens of megabytes at most; the limit
// leaves a wide margin above it and bounds the memory one answer can take.
inline constexpr qint64 kMaxAnswerBytes = 64 * 1024 * 1024;
// How much of a larger file is read to tell whose answer it is: the identifier comes first.
inline constexpr qint64 kAnswerHeadBytes = 64 * 1024;

struct Pass {
    Outcome outcome = Outcome::None;
    QString RespostaIntegrador;
    // Files newly found unreadable or unparseable on this look, perhaps because the service is
    // still writing them; they stay where they are and are read again once they change.
    QStringList unreadable;
    // With AnswerTooLarge: the file and its size in bytes.
    QString tooLargeFile;
    qint64 tooLargeSize = -1;
};

// How an entry looked when it was judged not to be the answer. An entry whose stamp is unchanged
// has the same content and is not read again: a crowded or hostile folder costs one listing per
// look, and each file is read once per change.
using FileStamp = platform::EntryStamp;
using JudgedFiles = QHash<QString, FileStamp>;

// Identifiers of earlier requests whose wait ended without their answer. An answer that comes
// for one of them later has nobody to read it; it is deleted when seen rather than left behind.
using LateRequests = QSet<qint64>;

// One look at the output folder for the answer to request `identificador`. Every "*.xml" regular
// file is read in listing order; the first that answers the request is taken: its identifier
// equals `identificador` as an integer and its retorno is not empty, or it carries an error text
// whatever its identifier. Only the taken file (and late answers, below) is deleted; files that
// cannot be read or parsed, or whose answer is empty or belongs to another request, stay. Pipes, devices and
// other special entries and links whose target lies outside the folder are never read and stay too; a link to
// a file of the folder is read through. Of a file above kMaxAnswerBytes only the first kAnswerHeadBytes are
// read: when its identifier is this request's, the look ends with AnswerTooLarge; otherwise it is passed
// over. Such a file stays. A missing folder looks empty. The look stops when PrazoIntegrador comes, however
// many files remain. With `judged`, entries judged before and unchanged since are skipped, and newly judged
// ones are added. With `late`, a file that answers (retorno or error text not empty) a request in `late`
// other than this one is deleted, and its identifier leaves `late`; it is never taken, not even an error
// answer.
Pass AguardaRetornoIntegrador(const QString& outputDir, qint64 identificador,
                              const QDateTime& PrazoIntegrador, const Clock& clock,
                              JudgedFiles* judged = nullptr, LateRequests* late = nullptr);

struct Options {
    // How often the folder is looked at even when no change was reported, in case the watcher
    // misses one (network drives, a full inotify table).
    std::chrono::milliseconds rescanInterval{1000};
    // Earlier requests whose late answers are deleted when seen (see AguardaRetornoIntegrador).
    LateRequests* lateRequests = nullptr;
};

// Looks at once, then again whenever the folder or a file not yet readable changes, on every
// rescan (which reads only files changed since they were judged) and when the deadline comes, until the
// answer is taken, found too large, or the deadline is reached. Runs a local event loop in the calling
// thread, which may be any thread; never returns Outcome::None.
Pass wait(const QString& outputDir, qint64 identificador, const QDateTime& PrazoIntegrador,
          const Clock& clock, const Options& options = {});

}  // namespace integrador_wait
