#pragma once

#include <QByteArray>
#include <QString>

// CFe.xml beside the program: the CF-e document of the last successful test, sale, cancellation
// or session lookup, in the document's own bytes with every line ended by CRLF.
QString caminhoCFeXml(const QString& programFolder);

// Replaces the file at once (a reader never sees half of it). False with the reason in *error.
bool gravaCFeXml(const QString& programFolder, const QByteArray& documento, QString* error = nullptr);

// Deletes the file when it is there.
void apagaCFeXml(const QString& programFolder);
