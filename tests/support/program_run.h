#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of a program of the package, as a script sees it: exit status, standard output's bytes,
// standard error's text. Standard input is closed at once (no terminal to type a code into).
struct Execucao {
    int saida = -1;  // -1: it did not end in time, or it crashed
    QByteArray bytes;
    QString erros;
};

inline Execucao executaPrograma(const QString& programa, const QStringList& argumentos,
                                const QProcessEnvironment& ambiente, int limiteMs = 120000) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    p.closeWriteChannel();
    Execucao e;
    if (!p.waitForFinished(limiteMs)) return e;
    e.saida = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.bytes = p.readAllStandardOutput();
    e.erros = QString::fromUtf8(p.readAllStandardError());
    return e;
}
