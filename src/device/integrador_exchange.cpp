#include "device/integrador_exchange.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include "core/ansi_codec.h"
#include "core/atomic_file.h"
#include "core/process_random.h"
#include "device/integrador_request.h"
#include "device/integrador_wait.h"

namespace {

QByteArray missingFoldersText() {
    return ansi::fromUnicode(
        u"Diretórios do Integrador não estão presentes.\n\rVerifique se o Integrador está devidamente "
        u"instalado.");
}

QByteArray notOfferedText(const MfeFunctionInfo& method) {
    return ansi::fromUnicode(QStringLiteral("A função %1 não está disponível pelo Integrador.")
                                 .arg(QLatin1String(method.exportName)));
}

QByteArray tooLargeText(const integrador_wait::Pass& pass) {
    return ansi::fromUnicode(
        QStringLiteral("A resposta do Integrador no arquivo %1 tem %2 bytes, acima do limite de %3 bytes, "
                       "e não foi lida.")
            .arg(QDir::toNativeSeparators(pass.tooLargeFile))
            .arg(pass.tooLargeSize)
            .arg(integrador_wait::kMaxAnswerBytes));
}

// A request can carry an activation code, and the folder is shared with another program.
bool writeRequest(const QString& path, const QByteArray& bytes) {
    return atomic_file::write(path, bytes, atomic_file::Access::OwnerOnly);
}

// A request nobody took in time would be run by a service started later, and it can carry the
// activation code: it goes, unless the service has taken it or something else now has its name.
void withdrawRequest(const QString& path, const platform::EntryStamp& written) {
    if (written.type != platform::EntryType::Regular) return;
    if (platform::entryStamp(path) == written) QFile::remove(path);  // the name itself, never a target
}

// The requests given up in this process, by output folder: the window makes an exchange for each
// call, and a late answer is deleted by whichever call sees it.
class LateRequestsByFolder {
public:
    integrador_wait::LateRequests take(const QString& folder, qint64 awaited) {
        QMutexLocker lock(&mutex_);
        integrador_wait::LateRequests& late = byFolder_[folder];
        late.remove(awaited);  // the same time of day on another day: this request's answer is awaited
        return late;
    }
    // `before` as taken, `after` once the wait deleted what it found; `givenUp` joins them.
    void put(const QString& folder, const integrador_wait::LateRequests& before,
             const integrador_wait::LateRequests& after, std::optional<qint64> givenUp) {
        QMutexLocker lock(&mutex_);
        integrador_wait::LateRequests& late = byFolder_[folder];
        for (const qint64 id : before)
            if (!after.contains(id)) late.remove(id);
        if (!givenUp) return;
        // Requests given up are few; beyond this many, one is forgotten for each new one.
        constexpr qsizetype kMax = 256;
        if (late.size() >= kMax) late.erase(late.begin());
        late.insert(*givenUp);
    }

private:
    QMutex mutex_;
    QHash<QString, integrador_wait::LateRequests> byFolder_;
};

LateRequestsByFolder& lateRequests() {
    static LateRequestsByFolder registry;
    return registry;
}

}  // namespace

IntegradorExchange::IntegradorExchange(QString rootDir, Clock* clock)
    : rootDir_(std::move(rootDir)), clock_(clock ? clock : &systemClock()) {}

QString IntegradorExchange::inputDir() const {
    return QDir(rootDir_).filePath(QStringLiteral("Input"));
}

QString IntegradorExchange::outputDir() const {
    return QDir(rootDir_).filePath(QStringLiteral("Output"));
}

QByteArray IntegradorExchange::call(MfeFunction function, std::int32_t numeroSessao,
                                    const QList<MfeArg>& args) {
    return answer(function, numeroSessao, args).texto;
}

DeviceAnswer IntegradorExchange::answer(MfeFunction function, std::int32_t numeroSessao,
                                        const QList<MfeArg>& args) {
    const MfeFunctionInfo& method = mfeFunctionInfo(function);
    if (!method.integradorMethod) return {notOfferedText(method), FalhaChamada::SemBiblioteca};

    const QString identificador = geraidentificador(clock_->now().time());
    const QByteArray request =
        integrador_request::build(method, identificador.toLatin1(), numeroSessao, args);
    const QString path = QDir(inputDir()).filePath(integrador_request::fileName(method, identificador));
    if (!writeRequest(path, request)) return {missingFoldersText(), FalhaChamada::SemBiblioteca};
    const platform::EntryStamp written = platform::entryStamp(path);

    const qint64 id = identificador.toLongLong();
    const QString folder = QDir::cleanPath(QDir(outputDir()).absolutePath());
    const integrador_wait::LateRequests lateBefore = lateRequests().take(folder, id);
    integrador_wait::LateRequests late = lateBefore;
    const auto waitTime = waitOverride_.value_or(std::chrono::seconds(method.waitSeconds));
    const QDateTime PrazoIntegrador = clock_->now().addMSecs(waitTime.count());
    const integrador_wait::Pass pass =
        integrador_wait::wait(outputDir(), id, PrazoIntegrador, *clock_, {rescanInterval_, &late});
    const bool answered = pass.outcome == integrador_wait::Outcome::AnswerTaken ||
                          pass.outcome == integrador_wait::Outcome::AnswerTooLarge;
    lateRequests().put(folder, lateBefore, late, answered ? std::nullopt : std::optional(id));
    switch (pass.outcome) {
        case integrador_wait::Outcome::AnswerTaken: {
            QByteArray texto = ansi::fromUnicode(pass.RespostaIntegrador);
            const FalhaChamada falha = falhaDoTexto(texto);
            return {std::move(texto), falha};
        }
        case integrador_wait::Outcome::AnswerTooLarge:
            return {tooLargeText(pass), FalhaChamada::Ilegivel};
        case integrador_wait::Outcome::None:
        case integrador_wait::Outcome::DeadlineReached:
            break;
    }
    // Even a withdrawn request may have been read by the service just before: it is remembered
    // (above) as given up.
    withdrawRequest(path, written);
    return {integradorBusyText(method, numeroSessao), FalhaChamada::SemResposta};
}

QByteArray integradorBusyText(const MfeFunctionInfo& method, std::int32_t numeroSessao) {
    const qint64 number = numeroSessao;
    QByteArray text = QByteArray::number(qAbs(number)).rightJustified(6, '0');
    if (number < 0) text.prepend('-');
    text += '|' + QByteArray(method.busyCode) + '|';
    if (method.busyTextWithCccc) text += "0000|";
    text += "SAT em processamento. Tente novamente.||";
    return text;
}
