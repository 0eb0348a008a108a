#include "cli/relato.h"

#include <QFileDevice>
#include <QJsonArray>
#include <QJsonDocument>

#include "cli/comandos.h"

QString comoTexto(const QString& mensagem) {
    QString t = mensagem;
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

namespace {

// The program's messages; else, without a code, the text that came in its place (the exchange's
// or the library's) or, when nothing came, the access mode's failure message; else the device's text.
QString mensagemDaResposta(const Relato& r, const QString& msgFalhaComunicacao) {
    if (!r.mensagens.isEmpty()) return comoTexto(r.mensagens.join(QLatin1Char('\n')));
    if (!r.resposta.codigo())
        return comoTexto(r.resposta.retorno().isEmpty() ? msgFalhaComunicacao : r.resposta.retorno());
    return r.resposta.texto(2);
}

}  // namespace

void escreveRelato(Contexto& c, const Relato& r) {
    escreveRelato(c, r, *c.ambiente.saida);
}

void escreveRelato(Contexto& c, const Relato& r, QTextStream& out) {
    if (c.json) {
        QJsonObject o;
        o.insert(QStringLiteral("sessao"), r.resposta.numSessao().toInt());
        const auto codigo = r.resposta.codigo();
        o.insert(QStringLiteral("codigo"), codigo ? QJsonValue(*codigo) : QJsonValue());
        o.insert(QStringLiteral("mensagem"), mensagemDaResposta(r, c.acesso.msgFalhaComunicacao));
        QJsonArray campos;
        for (int i = 0; i < r.resposta.size(); ++i) campos.append(r.resposta.texto(i));
        o.insert(QStringLiteral("campos"), campos);
        for (auto it = r.extra.begin(); it != r.extra.end(); ++it) o.insert(it.key(), it.value());
        out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
        out.flush();
        return;
    }
    for (const QString& l : r.linhas) out << l << '\n';
    if (const auto codigo = r.resposta.codigo()) {
        for (const QString& m : r.mensagens) out << comoTexto(m) << '\n';
        out << QStringLiteral("Resposta do MFE: ") << *codigo << QStringLiteral(" - ") << r.resposta.texto(2)
            << '\n';
    } else {
        out << mensagemDaResposta(r, c.acesso.msgFalhaComunicacao) << '\n';
    }
    out.flush();
}

void escreveBytes(QTextStream& out, const QByteArray& bytes) {
    out.flush();
    QIODevice* device = out.device();
    if (!device) {
        out << QString::fromUtf8(bytes);
        return;
    }
    if (out.status() != QTextStream::Ok) return;
    auto* file = qobject_cast<QFileDevice*>(device);
    if (device->write(bytes) != bytes.size() || (file && !file->flush()))
        out.setStatus(QTextStream::WriteFailed);
}

std::optional<QString> falhaDaSaida(QTextStream& out) {
    out.flush();
    if (out.status() == QTextStream::Ok) return std::nullopt;
    const auto* file = qobject_cast<const QFileDevice*>(out.device());
    if (file && file->error() != QFileDevice::NoError) return file->errorString();
    return QStringLiteral("a saída está fechada ou não aceita mais dados.");
}
