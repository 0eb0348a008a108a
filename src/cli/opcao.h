#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

// An option a command owns: declared beside the command (its file), listed in its row of the table
// and read back through its own type, never by its name.
class Opcao {
public:
    virtual ~Opcao() = default;
    const QCommandLineOption& linha() const { return m_linha; }
    // "--mfe", "-o ARQUIVO": how the usage line shows it.
    QString uso() const;

protected:
    explicit Opcao(QCommandLineOption linha) : m_linha(std::move(linha)) {}

private:
    QCommandLineOption m_linha;
};

// Given or not.
class OpcaoMarcada : public Opcao {
public:
    OpcaoMarcada(const QStringList& nomes, const QString& descricao) : Opcao({nomes, descricao}) {}
    bool le(const QCommandLineParser& parser) const { return parser.isSet(linha()); }
};

// A text after the option (a file name).
class OpcaoTexto : public Opcao {
public:
    OpcaoTexto(const QStringList& nomes, const QString& descricao, const QString& nomeDoValor)
        : Opcao({nomes, descricao, nomeDoValor}) {}
    // Empty when not given.
    QString le(const QCommandLineParser& parser) const { return parser.value(linha()); }
};

// A whole number from 0 after the option, with its default.
class OpcaoNumero : public Opcao {
public:
    // descricao may hold %1: the default.
    OpcaoNumero(const QStringList& nomes, const QString& descricao, const QString& nomeDoValor, int padrao)
        : Opcao({nomes, descricao.arg(padrao), nomeDoValor}), m_padrao(padrao) {}
    // The default when not given; nullopt when what was given is no whole number from 0.
    std::optional<int> le(const QCommandLineParser& parser) const;

private:
    int m_padrao;
};

// A positional argument of a command: a whole number within its bounds, checked with the rest of the
// line (a value out of them is a usage error with the argument's own message).
struct Argumento {
    QString nome;  // as the usage line shows it: "N"
    int minimo = 0;
    int maximo = 0;
    QString erro;  // what is wrong when the value is no number within the bounds
    // The value, or nullopt when it is no whole number within the bounds.
    std::optional<int> le(const QString& valor) const;
};
