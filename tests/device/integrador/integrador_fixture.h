/*
 * Shared helpers for the Integrador tests. MockClock stands in for Clock and moves only through
 * advanceMSecs. responseDocument builds a reply file in the Integrador format, in a chosen
 * encoding, which writeFile places in the output folder. pendingRequestIdentifier reads the
 * identifier from the request file found in the input folder.
 */
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringEncoder>

#include "device/clock.h"

// A clock that moves only when the test moves it.
class MockClock : public Clock {
public:
    explicit MockClock(QDateTime start) : now_(std::move(start)) {}
    QDateTime now() const override {
        // Locked because the clock is read by the code under test while a test advances it from
        // other code.
        QMutexLocker lock(&mutex_);
        return now_;
    }
    void advanceMSecs(qint64 ms) {
        QMutexLocker lock(&mutex_);
        now_ = now_.addMSecs(ms);
    }

private:
    mutable QMutex mutex_;
    QDateTime now_;
};

// What the Integrador service writes: the document and the encoding of the file.
enum class ResponseEncoding { Utf8WithBom, Utf8, Utf16LeWithBom, Utf16BeWithBom, Windows1252 };

// The identifier goes in as given; retorno and erro are HTML-escaped, so "<x>" is written as
// "&lt;x&gt;".
inline QByteArray responseDocument(const QString& identificador, const QString& retorno,
                                   const QString& erro = {},
                                   ResponseEncoding encoding = ResponseEncoding::Utf8WithBom) {
    // CRLF line ends, as the real service writes them.
    const QString text =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<Integrador>\r\n"
            "  <Identificador>\r\n    <Valor>%1</Valor>\r\n  </Identificador>\r\n"
            "  <Componente Nome=\"MF-e\">\r\n    <Metodo Nome=\"ConsultarMFe\" />\r\n  </Componente>\r\n"
            "  <Resposta>\r\n    <retorno>%2</retorno>\r\n  </Resposta>\r\n"
            "  <Erro>\r\n    <Valor>%3</Valor>\r\n  </Erro>\r\n"
            "</Integrador>\r\n")
            .arg(identificador, retorno.toHtmlEscaped(), erro.toHtmlEscaped());
    switch (encoding) {
        case ResponseEncoding::Utf8WithBom:
            // Prefixes the three-byte UTF-8 byte order mark.
            return "\xEF\xBB\xBF" + text.toUtf8();
        case ResponseEncoding::Utf8:
            return text.toUtf8();
        case ResponseEncoding::Utf16LeWithBom:
            // WriteBom makes the encoder put the UTF-16 byte order mark first.
            return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(text);
        case ResponseEncoding::Utf16BeWithBom:
            return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom).encode(text);
        case ResponseEncoding::Windows1252:
            return text.toLatin1();  // the test texts use only Latin-1 characters
    }
    return {};
}

inline bool writeFile(const QString& path, const QByteArray& bytes,
                      QIODevice::OpenMode mode = QIODevice::WriteOnly) {
    QFile file(path);
    // True only if the file opens and every byte is written.
    return file.open(mode) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The identifier of the one request file in the input folder, or empty.
inline QString pendingRequestIdentifier(const QString& inputDir) {
    const QStringList files = QDir(inputDir).entryList({QStringLiteral("*.xml")}, QDir::Files);
    // With no request file, or with several, the identifier is empty.
    if (files.size() != 1) return {};
    // Takes the eight digits just before ".xml": "ConsultarMFe18090433.xml" gives "18090433". A
    // name without them gives an empty capture.
    static const QRegularExpression digits(QStringLiteral("(\\d{8})\\.xml$"));
    return digits.match(files.first()).captured(1);
}
