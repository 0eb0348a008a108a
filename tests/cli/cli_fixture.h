#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

#include "cli/ambiente.h"
#include "cli/executa.h"
#include "support/recording_device.h"

// The command line run in the test's process against a recording device, with its environment,
// terminal and clock given by the test and its output kept.
struct CliFixture {
    QTemporaryDir pasta;
    std::shared_ptr<RecordingDevice> device = std::make_shared<RecordingDevice>();
    QHash<QString, QString> variaveis;
    std::optional<QString> terminal;  // what is typed when the code is asked for
    int perguntas = 0;                // how often it was asked for
    QDateTime agora = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    QString saida, erros;
    bool comDispositivo = true;  // false: the access the settings choose, as the program opens it
    QIODevice* saidaEm = nullptr;  // when set, standard output is written there (saida stays empty)

    int run(const QStringList& argumentos) {
        saida.clear();
        erros.clear();
        QTextStream out(&saida), err(&erros);
        if (saidaEm) out.setDevice(saidaEm);
        Ambiente a;
        a.pastaDoPrograma = pasta.path();
        a.variavel = [this](const char* nome) { return variaveis.value(QLatin1String(nome)); };
        a.leOculto = [this](const QString&) {
            ++perguntas;
            return terminal;
        };
        a.agora = [this] { return agora; };
        a.saida = &out;
        a.erros = &err;
        if (comDispositivo) a.dispositivo = device;
        return executaCli(QStringList{QStringLiteral("mfe-kodra-cli")} + argumentos, a);
    }
    QJsonObject json() const { return QJsonDocument::fromJson(saida.toUtf8()).object(); }
};
