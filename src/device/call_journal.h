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
    QString falha;     // the failure kind ("ocupado", "sem_resposta", "sem_biblioteca", "ilegivel"); empty
                       // for an answer
    QString programa;  // the program that made the call
    QString comando;   // and its command
};

// One journal file. Every append opens its own connection, so any thread and any number of programs
// may append at once; each append is one transaction that inserts and drops what exceeds the bound.
// Another program's lock is waited for at most `espera` per step: short by default, since a device
// call's answer waits for its append and the report for its reading.
class CallJournal {
public:
    static constexpr int kLimite = 5000;
    static constexpr std::chrono::milliseconds kEspera{50};

    explicit CallJournal(QString path, int limite = kLimite, std::chrono::milliseconds espera = kEspera);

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
};

// The entry for one answered call. The message keeps its first line, at most 200 characters.
JournalEntry entradaDaChamada(const QString& modo, MfeFunction function, std::int32_t numeroSessao,
                              const QByteArray& resposta, std::chrono::milliseconds duracao);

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
// written is dropped and told to the failure report.
QByteArray journaledCall(DeviceAccess& device, MfeFunction function, std::int32_t numeroSessao,
                         const QList<MfeArg>& args);
