#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <memory>

#include "emulator.h"

// The emulated Integrador: watches <root>/Input, answers every request file through the emulated
// device into <root>/Output the way the real service does, and deletes the request.
class IntegradorService : public QObject {
    Q_OBJECT
public:
    IntegradorService(const QString& root, const QString& databasePath, QObject* parent = nullptr);

    QString inputFolder() const;
    QString outputFolder() const;

    // Creates the folders and starts watching; false when the folders cannot be created.
    bool start();
    // Handles every request that is complete now; returns how many were answered or dropped.
    // With force, every file present counts as complete.
    int processPending(bool force = false);

    // The answer documents, UTF-8 with byte-order mark and CRLF line ends.
    static QByteArray responseDocument(const QString& identifier, const QString& retorno);
    static QByteArray errorDocument(const QString& identifier, const QString& error);

signals:
    void requestHandled(const QString& fileName, const QString& summary);

private:
    struct Seen {
        qint64 size = -1;
        qint64 modifiedMs = -1;
        QElapsedTimer unchanged;  // since size and time last changed
    };

    void handle(const QString& fileName, bool lastChance, bool& done);
    bool writeAnswer(const QString& requestName, const QByteArray& document);

    QDir root_;
    QString databasePath_;
    std::unique_ptr<mfe_emu::Emulator> emulator_;
    QFileSystemWatcher watcher_;
    QTimer poll_;
    QHash<QString, Seen> seen_;
    // Requests answered but not deleted (the folder refused it): never answered twice.
    QSet<QString> answered_;
};
