#include "operations/verificacao.h"

namespace verificacao {

namespace {

QString rotulo(int indice) {
    return QString::fromUtf8(RotulosStatus[indice]);
}

// The labels the rules read (entries of RotulosStatus).
const QString& rotuloEstado() {
    static const QString r = rotulo(22);
    return r;
}
const QString& rotuloUltimaTransmissao() {
    static const QString r = rotulo(18);
    return r;
}
const QString& rotuloVencimentoCertificado() {
    static const QString r = rotulo(21);
    return r;
}
const QString& rotuloCuponsPendentes() {
    static const QString r = rotulo(52);
    return r;
}

// "DD/MM/AAAA - hh:mm:ss" as the listings show a time (the device's local time); invalid for
// anything else (an empty or all-zero field).
QDateTime dataHora(const QString& valor) {
    return QDateTime::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy - hh:mm:ss"));
}

QDate data(const QString& valor) {
    return QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

void agrava(Veredito& v, Estado e, const QString& motivo) {
    if (int(e) > int(v.estado)) v.estado = e;
    if (e == Estado::Falha)
        v.motivos.prepend(motivo);
    else
        v.motivos << motivo;
}

}  // namespace

Veredito verifica(const Entrada& e) {
    Veredito v;
    if (!e.comunicou) agrava(v, Estado::Falha, QStringLiteral("Sem comunicação com o MFE."));
    if (!e.status) {
        agrava(v, Estado::Falha, QStringLiteral("O status operacional não pôde ser lido."));
        return v;
    }
    const QList<CampoStatus>& s = *e.status;

    const QString estado = valorStatus(s, rotuloEstado()).trimmed();
    if (!estado.isEmpty() && estado != QLatin1String("DESBLOQUEADO"))
        agrava(v, Estado::Falha, QStringLiteral("MFE bloqueado ou violado: %1.").arg(estado));

    const QString transmissao = valorStatus(s, rotuloUltimaTransmissao());
    const QDateTime ultima = dataHora(transmissao);
    if (!ultima.isValid())
        agrava(v, Estado::Atencao, QStringLiteral("Nenhuma transmissão à SEFAZ registrada."));
    else if (ultima.secsTo(e.agora) > qint64(e.limites.horasSemTransmissao) * 3600)
        agrava(v, Estado::Atencao,
               QStringLiteral("Última transmissão à SEFAZ há mais de %1 horas (%2).")
                   .arg(e.limites.horasSemTransmissao)
                   .arg(transmissao));

    bool ok = false;
    const int pendentes = valorStatus(s, rotuloCuponsPendentes()).trimmed().toInt(&ok);
    if (ok && pendentes > 0)
        agrava(v, Estado::Atencao, QStringLiteral("%1 CF-e pendente(s) de envio à SEFAZ.").arg(pendentes));

    const QString vencimentoTexto = valorStatus(s, rotuloVencimentoCertificado());
    const QDate vencimento = data(vencimentoTexto);
    if (vencimento.isValid()) {
        const qint64 dias = e.agora.date().daysTo(vencimento);
        if (dias < 0)
            agrava(v, Estado::Falha, QStringLiteral("Certificado vencido em %1.").arg(vencimentoTexto));
        else if (dias <= e.limites.diasCertificado)
            agrava(v, Estado::Atencao,
                   QStringLiteral("Certificado vence em %1 dia(s) (%2).").arg(dias).arg(vencimentoTexto));
    }
    return v;
}

QString nomeDoEstado(Estado estado) {
    switch (estado) {
        case Estado::Ok:
            return QStringLiteral("OK");
        case Estado::Atencao:
            return QStringLiteral("ATENÇÃO");
        case Estado::Falha:
            return QStringLiteral("FALHA");
    }
    return {};
}

}  // namespace verificacao
