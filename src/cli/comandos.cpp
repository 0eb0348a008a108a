/*
 * Reads a run's positional arguments, builds a command's usage text and finds its options by name,
 * and holds the table of the seven device commands that comandoPorNome searches by name.
 */
#include "cli/comandos.h"

#include "cli/comandos_dispositivo.h"

int Contexto::le(const Argumento& a) const {
    // indexOf gives -1 for an argument that is not in this command's row, and value(-1) then gives
    // an empty string; any value that a.le rejects falls back to the argument's minimum.
    const qsizetype i = comando.argumentos.indexOf(&a);
    // Checked when the line was read: a value here is within the bounds.
    return a.le(argumentos.value(i)).value_or(a.minimo);
}

QString Comando::uso() const {
    QStringList partes;
    for (const Opcao* o : opcoes) partes << QLatin1Char('[') + o->uso() + QLatin1Char(']');
    for (const Argumento* a : argumentos) partes << a->nome;
    return partes.join(QLatin1Char(' '));
}

const Opcao* Comando::opcao(const QString& nomeDaOpcao) const {
    for (const Opcao* o : opcoes)
        if (o->linha().names().contains(nomeDaOpcao)) return o;
    return nullptr;
}

const QList<const Comando*>& tabelaDeComandos() {
    static const QList<const Comando*> tabela = {
        &comandoConsultar(), &comandoStatus(),    &comandoLog(),
        &comandoSessao(),    &comandoVerificar(), &comandoRelatorio(), &comandoMetricas(),
    };
    return tabela;
}

const Comando* comandoPorNome(const QString& nome) {
    for (const Comando* c : tabelaDeComandos())
        if (c->nome == nome) return c;
    return nullptr;
}
