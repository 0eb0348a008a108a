#include "cli/relato.h"

#include <QFileDevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "cli/comandos.h"
#include "core/mascara_segredos.h"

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

QJsonValue mascarado(const QJsonValue& v) {
    if (v.isString()) return mascara::texto(v.toString());
    if (v.isArray()) {
        // Lines (the log) are masked together, as a text: an element may open on one and close on another.
        const QJsonArray entrada = v.toArray();
        const bool linhas = std::all_of(entrada.begin(), entrada.end(), [](const QJsonValue& e) {
            return e.isString() && !e.toString().contains(QLatin1Char('\n'));
        });
        if (linhas && !entrada.isEmpty()) {
            QStringList textos;
            for (const QJsonValue& e : entrada) textos << e.toString();
            return QJsonArray::fromStringList(mascara::linhas(textos));
        }
        QJsonArray a;
        for (const QJsonValue& e : entrada) a.append(mascarado(e));
        return a;
    }
    if (v.isObject()) {
        QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) it.value() = mascarado(it.value());
        return o;
    }
    return v;
}

// Every text a command prints, masked: the device's answer, the messages, the lines, the JSON
// values. The command keeps the answer as it came for its exit status.
Relato mascarado(const Relato& r) {
    Relato m{Resposta(mascara::texto(r.resposta.retorno()), r.resposta.numSessao(), r.resposta.falha()),
             {},
             mascara::linhas(r.linhas),
             mascarado(QJsonValue(r.extra)).toObject()};
    for (const QString& mensagem : r.mensagens) m.mensagens << mascara::texto(mensagem);
    return m;
}

}  // namespace

void escreveRelato(Contexto& c, const Relato& r) {
    escreveRelato(c, r, *c.ambiente.saida);
}

void escreveRelato(Contexto& c, const Relato& doComando, QTextStream& out) {
    const Relato r = mascarado(doComando);
    if (c.json) {
        QJsonObject o;
        o.insert(QStringLiteral("sessao"), r.resposta.numSessao().toInt());
        const auto codigo = r.resposta.codigo();
        o.insert(QStringLiteral("codigo"), codigo ? QJsonValue(*codigo) : QJsonValue());
        o.insert(QStringLiteral("mensagem"), mensagemDaResposta(r, c.acesso->msgFalhaComunicacao()));
        const QString falha = nomeDaFalha(r.resposta.falha());
        o.insert(QStringLiteral("falha"), falha.isEmpty() ? QJsonValue() : QJsonValue(falha));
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
        out << mensagemDaResposta(r, c.acesso->msgFalhaComunicacao()) << '\n';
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
