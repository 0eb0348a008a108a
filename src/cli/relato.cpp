#include "cli/relato.h"

#include <QFileDevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/falha.h"
#include "core/mascara_segredos.h"

QString comoTexto(const QString& mensagem) {
    QString t = mensagem;
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

namespace {

std::optional<QString> falhaDoRelato(const Relato& r) {
    if (r.falha) return r.falha;
    if (!r.resposta) return std::nullopt;
    return falha::daResposta(*r.resposta);
}

// An unreadable answer: what is wrong with it; else the program's messages; else, without a code,
// the text that came in its place (the exchange's or the library's) or, when nothing came, the
// access mode's failure message; else the device's text.
QString mensagemDaResposta(const Relato& r, const QString& msgFalhaComunicacao) {
    const Resposta resposta = r.resposta.value_or(Resposta());
    if (r.resposta && falhaDoRelato(r) == QLatin1String(falha::kIlegivel))
        return falha::msgIlegivel(resposta);
    if (!r.mensagens.isEmpty()) return comoTexto(r.mensagens.join(QLatin1Char('\n')));
    if (!resposta.codigo())
        return comoTexto(resposta.retorno().isEmpty() ? msgFalhaComunicacao : resposta.retorno());
    return resposta.texto(2);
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
    Relato m = r;
    if (r.resposta)
        m.resposta = Resposta(mascara::texto(r.resposta->retorno()), r.resposta->numSessao(), r.resposta->falha());
    m.mensagens.clear();
    for (const QString& mensagem : r.mensagens) m.mensagens << mascara::texto(mensagem);
    m.linhas = mascara::linhas(r.linhas);
    m.extra = mascarado(QJsonValue(r.extra)).toObject();
    return m;
}

// The keys every object carries.
QJsonObject objetoComum(const QString& comando, const std::optional<Resposta>& resposta,
                        const QString& mensagem, const std::optional<QString>& falha) {
    QJsonObject o;
    o.insert(QStringLiteral("esquema"), kEsquemaJson);
    o.insert(QStringLiteral("comando"), comando.isEmpty() ? QJsonValue() : QJsonValue(comando));
    bool temSessao = false;
    const int sessao = resposta ? resposta->numSessao().toInt(&temSessao, 10) : 0;
    o.insert(QStringLiteral("sessao"), temSessao ? QJsonValue(sessao) : QJsonValue());
    // Only a five-digit code the device gave is one; anything else is in campos (an exchange that
    // gave up waiting writes the busy text, but nothing answered).
    const auto codigo = resposta ? resposta->codigo() : std::nullopt;
    const bool legivel =
        codigo && falha != QLatin1String(falha::kIlegivel) && falha != QLatin1String(falha::kSemResposta);
    o.insert(QStringLiteral("codigo"), legivel ? QJsonValue(*codigo) : QJsonValue());
    o.insert(QStringLiteral("mensagem"), mensagem);
    o.insert(QStringLiteral("falha"), falha ? QJsonValue(*falha) : QJsonValue());
    return o;
}

void escreveObjeto(QTextStream& out, const QJsonObject& o) {
    out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
    out.flush();
}

}  // namespace

void escreveRelato(Contexto& c, const Relato& r) {
    escreveRelato(c, r, *c.ambiente.saida);
}

// What a busy or unreachable device is explained with; none for a command that opens no access.
static QString msgFalha(const Contexto& c) {
    return c.acesso ? c.acesso->msgFalhaComunicacao() : QString();
}

void escreveRelato(Contexto& c, const Relato& doComando, QTextStream& out) {
    const Relato r = mascarado(doComando);
    const std::optional<QString> tipo = falhaDoRelato(r);
    if (c.json) {
        QJsonObject o = objetoComum(c.comando.nome, r.resposta,
                                    mensagemDaResposta(r, msgFalha(c)), tipo);
        if (r.resposta && r.comCampos) {
            QJsonArray campos;
            for (int i = 0; i < r.resposta->size(); ++i) campos.append(r.resposta->texto(i));
            o.insert(QStringLiteral("campos"), campos);
        }
        for (auto it = r.extra.begin(); it != r.extra.end(); ++it) o.insert(it.key(), it.value());
        escreveObjeto(out, o);
        return;
    }
    for (const QString& l : r.linhas) out << l << '\n';
    const auto codigo = r.resposta ? r.resposta->codigo() : std::nullopt;
    if (codigo && tipo != QLatin1String(falha::kIlegivel)) {
        for (const QString& m : r.mensagens) out << comoTexto(m) << '\n';
        out << QStringLiteral("Resposta do MFE: ") << *codigo << QStringLiteral(" - ") << r.resposta->texto(2)
            << '\n';
    } else {
        out << mensagemDaResposta(r, msgFalha(c)) << '\n';
    }
    out.flush();
}

void escreveErroDeUsoJson(QTextStream& out, const QString& comando, const QString& mensagem) {
    escreveObjeto(out, objetoComum(comando, std::nullopt, mascara::texto(mensagem), std::nullopt));
}

int semCodigo(Contexto& c) {
    if (c.json) escreveErroDeUsoJson(*c.ambiente.saida, c.comando.nome, c.erroDoCodigo);
    return saida::kUsoErrado;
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
