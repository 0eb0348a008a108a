#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>

#include "device/device_access.h"

// The journal of device calls: one entry per call, from the window and from the command line alike,
// kept in a small database in the user's data folder. It records when, how and with what outcome a
// call went, never what was sent: no argument, no code, no document.
struct JournalEntry {
    QDateTime quando;  // when the call ended, in UTC
    QString modo;      // "DLL" or "INTEGRADOR"; empty when the access does not say
    QString funcao;    // the device function's name ("ConsultarSAT")
    int sessao = 0;    // the session number the call carried
    QString codigo;    // the five-digit result code; empty when the answer has none
    QString mensagem;  // the answer's message (item 2), or the whole text of an answer without a code;
                       // its first line, masked (mascara::texto)
    qint64 duracaoMs = 0;
    QString falha;     // why no usable answer came (nomeDaFalha): "ocupado", "sem_resposta",
                       // "sem_biblioteca", "ilegivel"; empty for an answer
    QString programa;  // who made the call: "janela" or "linha de comando"
    QString comando;   // the command line's command ("status", "verificar": a monitoring check)
};

// One journal file. Every append opens its own connection, so any thread and any number of programs
// may append at once; each append is one transaction that inserts and drops what exceeds the bound.
// Successful calls (no failure kind, a result code ending in 000) and the others are bound apart,
// so that a monitoring check every minute never pushes the last failures out.
// A journal written by an older version gains the newer columns at its first append.
// Another program's lock is waited for at most `espera` per step: short by default, since a device
// call's answer waits for its append and the report for its reading.
class CallJournal {
public:
    static constexpr int kLimite = 5000;        // successful calls kept
    static constexpr int kLimiteFalhas = 1000;  // other calls kept (failures, refusals)
    static constexpr std::chrono::milliseconds kEspera{50};

    explicit CallJournal(QString path, int limite = kLimite, std::chrono::milliseconds espera = kEspera,
                         int limiteFalhas = kLimiteFalhas);

    const QString& path() const { return m_path; }
    // False when the entry could not be written: the folder cannot be made, a link or anything but
    // a regular file stands under the journal's name or one of the names its database keeps beside
    // it, another program holds the file longer than the short wait allows, the disk is full or the
    // file may not grow. *motivo then says why, in a few words; the caller goes on without it.
    bool append(const JournalEntry& entry, QString* motivo = nullptr) const;
    // The newest entries, at most n, oldest first. None when the journal is not a regular file.
    QList<JournalEntry> ultimas(int n) const;

private:
    QString m_path;
    int m_limite;
    std::chrono::milliseconds m_espera;
    int m_limiteFalhas;
};

// The entry for one answered call. The message keeps its first line, at most 200 characters. The
// failure kind is the access's, or what the text shows (falhaDoTexto); the program and command are
// the process's origin (setJournalOrigin).
JournalEntry entradaDaChamada(const QString& modo, MfeFunction function, std::int32_t numeroSessao,
                              const QByteArray& resposta, std::chrono::milliseconds duracao);
JournalEntry entradaDaChamada(const QString& modo, MfeFunction function, std::int32_t numeroSessao,
                              const DeviceAnswer& resposta, std::chrono::milliseconds duracao);

// Who makes this process's calls, set once at start: the window ("janela"), the command line
// ("linha de comando" and the command's name). Empty by default.
void setJournalOrigin(const QString& programa, const QString& comando = {});

// The journal of this process: where the programs' device calls are recorded. Empty (the default)
// records nothing, so that a library user or a test writes no journal unless it asks for one.
void setJournalPath(const QString& path);
QString journalPath();
// The journal's place in the user's data folder: <data folder>/mfe-kodra/chamadas.sqlite.
QString defaultJournalPath();

// Where a call whose entry could not be written is told, as one line ("Chamada não registrada no
// diário de chamadas: <why>"): the command line prints it on its error output after the answer;
// the window sets nothing and stays silent. Called on the thread that made the call.
void setJournalFailureReport(std::function<void(const QString& linha)> report);

// Carries out one device call and records it in the process's journal: the one road by which the
// window and the command line call the device. The journal never fails the call and holds the
// answer back no longer than its short wait for another program's lock; an entry that cannot be
// written is dropped and told to the failure report. *falha, when given, receives the failure kind
// (DeviceAccess::answer).
QByteArray journaledCall(DeviceAccess& device, MfeFunction function, std::int32_t numeroSessao,
                         const QList<MfeArg>& args, FalhaChamada* falha = nullptr);

// Records a call its caller gave up waiting for (the call itself may still be running, and then
// never journals its own entry): no code, the failure kind SemResposta and `mensagem`, in the
// process's journal; an entry that cannot be written is told to the failure report.
void journalUnanswered(const QString& modo, MfeFunction function, std::int32_t numeroSessao,
                       std::chrono::milliseconds esperou, const QString& mensagem);
