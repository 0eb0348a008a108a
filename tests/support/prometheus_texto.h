#pragma once

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>

// A strict reader of the Prometheus text exposition format (version 0.0.4), as node_exporter's
// textfile collector and promtool read it, for tests: every line must be a HELP, a TYPE, a comment
// or a sample of the forms the format allows, and the format's rules across lines must hold (one
// HELP and one TYPE per family at most, both before its first sample; a family's samples together;
// no series twice). Anything else is an error naming the line. It also says which samples carry a
// timestamp, which the textfile collector refuses.
namespace prometheus_texto {

struct Amostra {
    QString nome;
    QMap<QString, QString> rotulos;  // unescaped
    double valor = 0;
    bool comTimestamp = false;
};

struct Familia {
    QString ajuda;  // unescaped
    QString tipo;   // empty without a TYPE line
    int linhasAjuda = 0;
    int linhasTipo = 0;
    QList<Amostra> amostras;
};

struct Exposicao {
    QMap<QString, Familia> familias;
    QStringList ordem;  // family names in the order they first appear
    QStringList erros;  // empty when the text is valid

    const Amostra* amostra(const QString& nome, const QMap<QString, QString>& rotulos = {}) const {
        const auto f = familias.find(nome);
        if (f == familias.end()) return nullptr;
        for (const Amostra& a : f->amostras)
            if (a.rotulos == rotulos) return &a;
        return nullptr;
    }
};

namespace detalhe {

inline bool nomeDeMetrica(const QString& n) {
    static const QRegularExpression re(QStringLiteral("^[a-zA-Z_:][a-zA-Z0-9_:]*$"));
    return re.match(n).hasMatch();
}

inline bool nomeDeRotulo(const QString& n) {
    static const QRegularExpression re(QStringLiteral("^[a-zA-Z_][a-zA-Z0-9_]*$"));
    return re.match(n).hasMatch() && !n.startsWith(QLatin1String("__"));
}

// A float as the format writes one: a decimal or scientific number, NaN, +Inf, -Inf.
inline bool numero(const QString& t, double* valor) {
    if (t == QLatin1String("NaN")) {
        *valor = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (t == QLatin1String("+Inf") || t == QLatin1String("Inf")) {
        *valor = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == QLatin1String("-Inf")) {
        *valor = -std::numeric_limits<double>::infinity();
        return true;
    }
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch()) return false;
    bool ok = false;
    *valor = t.toDouble(&ok);
    return ok;
}

// The HELP text's escapes: only \\ and \n.
inline bool desfazEscapesAjuda(const QString& t, QString* saida) {
    saida->clear();
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != QLatin1Char('\\')) {
            *saida += t[i];
            continue;
        }
        if (++i >= t.size()) return false;
        if (t[i] == QLatin1Char('\\'))
            *saida += QLatin1Char('\\');
        else if (t[i] == QLatin1Char('n'))
            *saida += QLatin1Char('\n');
        else
            return false;
    }
    return true;
}

// Reads `{name="value",...}` from position i (at the brace); i ends after the closing brace.
inline bool leRotulos(const QString& l, qsizetype& i, QMap<QString, QString>* rotulos, QString* erro) {
    ++i;  // '{'
    while (true) {
        if (i >= l.size()) return *erro = QStringLiteral("rótulos sem '}'"), false;
        if (l[i] == QLatin1Char('}')) {
            ++i;
            return true;
        }
        const qsizetype igual = l.indexOf(QLatin1Char('='), i);
        if (igual < 0) return *erro = QStringLiteral("rótulo sem '='"), false;
        const QString nome = l.mid(i, igual - i);
        if (!nomeDeRotulo(nome)) return *erro = QStringLiteral("nome de rótulo inválido: ") + nome, false;
        if (rotulos->contains(nome)) return *erro = QStringLiteral("rótulo repetido: ") + nome, false;
        i = igual + 1;
        if (i >= l.size() || l[i] != QLatin1Char('"'))
            return *erro = QStringLiteral("valor de rótulo sem aspas"), false;
        ++i;
        QString valor;
        while (true) {
            if (i >= l.size()) return *erro = QStringLiteral("valor de rótulo sem fim"), false;
            const QChar c = l[i++];
            if (c == QLatin1Char('"')) break;
            if (c != QLatin1Char('\\')) {
                valor += c;
                continue;
            }
            if (i >= l.size()) return *erro = QStringLiteral("escape sem fim"), false;
            const QChar e = l[i++];
            if (e == QLatin1Char('\\'))
                valor += QLatin1Char('\\');
            else if (e == QLatin1Char('"'))
                valor += QLatin1Char('"');
            else if (e == QLatin1Char('n'))
                valor += QLatin1Char('\n');
            else
                return *erro = QStringLiteral("escape inválido em valor de rótulo"), false;
        }
        rotulos->insert(nome, valor);
        if (i < l.size() && l[i] == QLatin1Char(','))
            ++i;
        else if (i >= l.size() || l[i] != QLatin1Char('}'))
            return *erro = QStringLiteral("rótulos sem ',' ou '}'"), false;
    }
}

}  // namespace detalhe

inline Exposicao le(const QString& texto) {
    using namespace detalhe;
    Exposicao x;
    if (!texto.isEmpty() && !texto.endsWith(QLatin1Char('\n')))
        x.erros << QStringLiteral("a última linha não termina com uma quebra de linha");
    QStringList linhas = texto.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    QSet<QString> series;
    QSet<QString> encerradas;  // families whose samples already ended
    QString atual;             // the family of the previous sample
    static const QSet<QString> tipos{QStringLiteral("counter"), QStringLiteral("gauge"),
                                     QStringLiteral("histogram"), QStringLiteral("summary"),
                                     QStringLiteral("untyped")};
    auto familia = [&x](const QString& nome) -> Familia& {
        if (!x.familias.contains(nome)) x.ordem << nome;
        return x.familias[nome];
    };
    for (int n = 0; n < linhas.size(); ++n) {
        const QString& l = linhas[n];
        auto erro = [&x, n, &l](const QString& e) {
            x.erros << QStringLiteral("linha %1 (%2): %3").arg(n + 1).arg(l, e);
        };
        if (l.trimmed().isEmpty()) {
            erro(QStringLiteral("linha vazia"));
            continue;
        }
        if (l.startsWith(QLatin1Char('#'))) {
            const QStringList partes = l.split(QLatin1Char(' '));
            const bool help =
                partes.size() >= 3 && partes[0] == QLatin1String("#") && partes[1] == QLatin1String("HELP");
            const bool type =
                partes.size() >= 3 && partes[0] == QLatin1String("#") && partes[1] == QLatin1String("TYPE");
            if (!help && !type) continue;  // a comment
            const QString nome = partes[2];
            if (!nomeDeMetrica(nome)) {
                erro(QStringLiteral("nome de métrica inválido"));
                continue;
            }
            Familia& f = familia(nome);
            if (!f.amostras.isEmpty()) erro(QStringLiteral("HELP ou TYPE depois das amostras"));
            if (help) {
                if (++f.linhasAjuda > 1) erro(QStringLiteral("segundo HELP"));
                if (!desfazEscapesAjuda(l.section(QLatin1Char(' '), 3), &f.ajuda))
                    erro(QStringLiteral("escape inválido no HELP"));
            } else {
                if (++f.linhasTipo > 1) erro(QStringLiteral("segundo TYPE"));
                if (partes.size() != 4 || !tipos.contains(partes[3]))
                    erro(QStringLiteral("tipo inválido"));
                else
                    f.tipo = partes[3];
            }
            continue;
        }
        qsizetype i = 0;
        while (i < l.size() && l[i] != QLatin1Char('{') && l[i] != QLatin1Char(' ')) ++i;
        Amostra a;
        a.nome = l.left(i);
        if (!nomeDeMetrica(a.nome)) {
            erro(QStringLiteral("nome de métrica inválido"));
            continue;
        }
        QString e;
        if (i < l.size() && l[i] == QLatin1Char('{') && !leRotulos(l, i, &a.rotulos, &e)) {
            erro(e);
            continue;
        }
        if (i >= l.size() || l[i] != QLatin1Char(' ')) {
            erro(QStringLiteral("falta o espaço antes do valor"));
            continue;
        }
        const QStringList resto = l.mid(i + 1).split(QLatin1Char(' '));
        if (resto.size() > 2 || !numero(resto[0], &a.valor)) {
            erro(QStringLiteral("valor inválido"));
            continue;
        }
        if (resto.size() == 2) {
            static const QRegularExpression inteiro(QStringLiteral("^-?\\d+$"));
            if (!inteiro.match(resto[1]).hasMatch()) erro(QStringLiteral("timestamp inválido"));
            a.comTimestamp = true;
        }
        // A sample belongs to its own family (a histogram's or summary's suffixes are not written here).
        if (a.nome != atual) {
            if (!atual.isEmpty()) encerradas.insert(atual);
            if (encerradas.contains(a.nome)) erro(QStringLiteral("amostras da família separadas"));
            atual = a.nome;
        }
        QString serie = a.nome;
        for (auto it = a.rotulos.cbegin(); it != a.rotulos.cend(); ++it)
            serie += QLatin1Char('\x1f') + it.key() + QLatin1Char('=') + it.value();
        if (series.contains(serie)) erro(QStringLiteral("série repetida"));
        series.insert(serie);
        familia(a.nome).amostras.append(a);
    }
    return x;
}

}  // namespace prometheus_texto
