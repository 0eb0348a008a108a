#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <cstdint>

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
};

// One journal file. Every append opens its own connection, so any thread and any number of programs
// may append at once; each append is one transaction that inserts and drops what exceeds the bound.
class CallJournal {
public:
    static constexpr int kLimite = 5000;

    explicit CallJournal(QString path, int limite = kLimite);

    const QString& path() const { return m_path; }
    // False when the entry could not be written (the folder cannot be made, the file is locked for
    // longer than the wait allows); the caller goes on without it.
    bool append(const JournalEntry& entry) const;
    // The newest entries, at most n, oldest first.
    QList<JournalEntry> ultimas(int n) const;

private:
    QString m_path;
    int m_limite;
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

// Carries out one device call and records it in the process's journal: the one road by which the
// window and the command line call the device.
QByteArray journaledCall(DeviceAccess& device, MfeFunction function, std::int32_t numeroSessao,
                         const QList<MfeArg>& args);
