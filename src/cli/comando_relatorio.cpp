#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/codigos_saida.h"
#include "cli/comandos.h"
#include "cli/comandos_dispositivo.h"
#include "cli/relato.h"
#include "core/atomic_file.h"
#include "core/output_file.h"
#include "operations/ambiente_relatorio.h"
#include "operations/relatorio.h"

int executaRelatorio(Contexto& c) {
    const auto codigo = c.codigo();
    if (!codigo) return saida::kUsoErrado;
    // The network settings files live beside the window's settings file.
    const relatorio::Ambiente a =
        relatorio::ambiente(*c.acesso, QFileInfo(c.acesso->arquivoConfig()).path(), c.ambiente.agora());

    // The calls are made one after another on this thread; one the access cannot make goes into the
    // report as such, and the report is still written.
    const relatorio::Relatorio r = relatorio::gera(a, *codigo, c.chamada);

    // Saved owner-only: under a name of its own in the reports' folder, in the file -o names (a
    // regular file only), or, with "-o -", on standard output, the summary then going to the error
    // output.
    const QString escolhido = c.parser.value(QStringLiteral("saida"));
    const bool naSaida = output_file::isStandardOutput(escolhido);
    QString erro;
    std::optional<QString> caminho;
    if (naSaida) {
        escreveBytes(*c.ambiente.saida, r.html.toUtf8());
        caminho = escolhido;
    } else if (escolhido.isEmpty()) {
        caminho = relatorio::grava(r, relatorio::pastaPadrao(), a.agora, &erro);
    } else {
        QString motivo;
        if (output_file::write(escolhido, r.html.toUtf8(), atomic_file::Access::OwnerOnly, &motivo) ==
            output_file::Result::Written)
            caminho = QFileInfo(escolhido).absoluteFilePath();
        else
            erro = QStringLiteral("%1: %2").arg(escolhido, motivo);
    }
    if (!caminho) {
        *c.ambiente.erros << QStringLiteral("Erro ao gravar o relatório: ") << erro << '\n';
        c.ambiente.erros->flush();
        return saida::kErroAoGravar;
    }
    QTextStream& out = naSaida ? *c.ambiente.erros : *c.ambiente.saida;
    if (c.json) {
        QJsonObject o = r.json;
        o.insert(QStringLiteral("arquivo"), *caminho);
        out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << '\n';
    } else {
        if (!naSaida) out << QStringLiteral("Relatório gravado em ") << *caminho << '\n';
        out << verificacao::resumo(r.veredito) << '\n';
    }
    out.flush();
    return saida::kSucesso;
}
