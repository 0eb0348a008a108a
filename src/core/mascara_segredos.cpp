#include "core/mascara_segredos.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <vector>

namespace mascara {

const QString kMascara = QStringLiteral("••••");

namespace {

const char* const kPartesSecretas[] = {"senha", "password", "pass",  "chave", "key",       "codigo",
                                       "psk",   "secret",   "token", "sign",  "assinatura"};

QMutex g_conhecidosMutex;
QStringList g_conhecidos;  // the texts this run registered

QStringList conhecidosDaExecucao() {
    QMutexLocker lock(&g_conhecidosMutex);
    return g_conhecidos;
}

// One character of the text as the scanners read it, escapes undone, with the span [de, ate) of
// the text it came from.
struct Lido {
    char16_t c;
    qsizetype de;
    qsizetype ate;
};

// &lt; &gt; &quot; &apos; and their numeric forms, after any number of "amp;" (an escaped text
// escaped again).
struct Entidade {
    QLatin1StringView nome;
    char16_t c;
};
const Entidade kEntidades[] = {
    {QLatin1StringView("lt;"), u'<'},     {QLatin1StringView("gt;"), u'>'},
    {QLatin1StringView("quot;"), u'"'},   {QLatin1StringView("apos;"), u'\''},
    {QLatin1StringView("#60;"), u'<'},    {QLatin1StringView("#62;"), u'>'},
    {QLatin1StringView("#34;"), u'"'},    {QLatin1StringView("#39;"), u'\''},
    {QLatin1StringView("#x3c;"), u'<'},   {QLatin1StringView("#x3e;"), u'>'},
    {QLatin1StringView("#x22;"), u'"'},   {QLatin1StringView("#x27;"), u'\''},
};

bool comeca(QStringView s, qsizetype p, QLatin1StringView texto) {
    return p + texto.size() <= s.size() && s.sliced(p, texto.size()).compare(texto, Qt::CaseInsensitive) == 0;
}

// The text with &lt;-style escapes and backslash-escaped quotes (\" as device answers carry them)
// read as the characters they stand for.
std::vector<Lido> desescapa(QStringView s) {
    std::vector<Lido> out;
    out.reserve(size_t(s.size()));
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i].unicode();
        if (c == u'\\') {
            qsizetype k = i;
            while (k < n && s[k] == u'\\') ++k;
            if (k < n && (s[k] == u'"' || s[k] == u'\'')) {
                out.push_back({s[k].unicode(), i, k + 1});
                i = k + 1;
            } else {
                for (; i < k; ++i) out.push_back({u'\\', i, i + 1});
            }
            continue;
        }
        if (c == u'&') {
            qsizetype p = i + 1;
            while (comeca(s, p, QLatin1StringView("amp;"))) p += 4;
            bool lida = false;
            for (const Entidade& e : kEntidades) {
                if (comeca(s, p, e.nome)) {
                    out.push_back({e.c, i, p + e.nome.size()});
                    i = p + e.nome.size();
                    lida = true;
                    break;
                }
            }
            if (!lida) {
                out.push_back({u'&', i, p});
                i = p;
            }
            continue;
        }
        out.push_back({c, i, i + 1});
        ++i;
    }
    return out;
}

bool quebra(char16_t c) {
    return c == u'\n' || c == u'\r';
}

bool espaco(char16_t c) {
    return c == u' ' || c == u'\t' || quebra(c) || c == u'\f' || c == u'\v';
}

// Letters of any script: surrogates stand for letters beyond the first plane, marks for the accents
// of a decomposed letter.
bool letra(char16_t c) {
    const QChar q(c);
    return q.isLetter() || q.isSurrogate() || q.isMark();
}

bool inicioDeNome(char16_t c) {
    return letra(c) || c == u'_' || c == u':';
}

bool parteDeNome(char16_t c) {
    return inicioDeNome(c) || QChar(c).isNumber() || c == u'.' || c == u'-';
}

// A key of key=value: the same, without the ":" that separates a value.
bool parteDeChave(char16_t c) {
    return c != u':' && parteDeNome(c);
}

// What ends a value written without quotes.
bool fimDeValor(char16_t c) {
    switch (c) {
        case u'<':
        case u'>':
        case u'&':
        case u'|':
        case u';':
        case u',':
        case u'"':
        case u'\'':
        case u')':
        case u']':
        case u'}':
            return true;
        default:
            return espaco(c);
    }
}

// The marks of the parts to mask, on the original text; the scanners work on its read form.
class Leitura {
public:
    explicit Leitura(const QString& original)
        : m_original(original), m_d(desescapa(original)), m_n(qsizetype(m_d.size())) {
        m_marca.assign(size_t(original.size()) + 1, 0);
        // For each place, the next of each character a scanner jumps to: every scan moves forward.
        m_proximoMenor.resize(size_t(m_n) + 1);
        m_proximaAspas.resize(size_t(m_n) + 1);
        m_proximoApostrofo.resize(size_t(m_n) + 1);
        m_proximaQuebra.resize(size_t(m_n) + 1);
        m_proximoVisivel.resize(size_t(m_n) + 1);
        m_proximoMenor[m_n] = m_proximaAspas[m_n] = m_proximoApostrofo[m_n] = m_proximaQuebra[m_n] =
            m_proximoVisivel[m_n] = m_n;
        for (qsizetype i = m_n - 1; i >= 0; --i) {
            const char16_t c = m_d[i].c;
            m_proximoMenor[i] = c == u'<' ? i : m_proximoMenor[i + 1];
            m_proximaAspas[i] = c == u'"' ? i : m_proximaAspas[i + 1];
            m_proximoApostrofo[i] = c == u'\'' ? i : m_proximoApostrofo[i + 1];
            m_proximaQuebra[i] = quebra(c) ? i : m_proximaQuebra[i + 1];
            m_proximoVisivel[i] = espaco(c) ? m_proximoVisivel[i + 1] : i;
        }
    }

    void elementos();
    void pares();
    void conhecidos(const QStringList& textos);
    void marcaOriginal(qsizetype de, qsizetype ate) {
        if (de >= ate) return;
        ++m_marca[size_t(de)];
        --m_marca[size_t(ate)];
    }
    QString resultado() const;

private:
    char16_t at(qsizetype i) const { return i < m_n ? m_d[i].c : u'\0'; }
    QString trecho(qsizetype de, qsizetype ate) const {
        QString s;
        s.reserve(ate - de);
        for (qsizetype i = de; i < ate; ++i) s.append(QChar(m_d[i].c));
        return s;
    }
    // Marks the read characters [de, ate).
    void marca(qsizetype de, qsizetype ate) {
        if (de < ate) marcaOriginal(m_d[de].de, m_d[ate - 1].ate);
    }
    qsizetype pulaEspacos(qsizetype i) const {
        while (i < m_n && espaco(m_d[i].c)) ++i;
        return i;
    }
    qsizetype pulaEspacosDaLinha(qsizetype i) const {
        while (i < m_n && espaco(m_d[i].c) && !quebra(m_d[i].c)) ++i;
        return i;
    }
    qsizetype fimDoNome(qsizetype i) const {
        while (i < m_n && parteDeNome(m_d[i].c)) ++i;
        return i;
    }
    qsizetype proxima(char16_t aspa, qsizetype i) const {
        return aspa == u'"' ? m_proximaAspas[i] : m_proximoApostrofo[i];
    }
    // An element never closed: up to the end of the first line, from its content on, that holds
    // something.
    qsizetype fimSemFecho(qsizetype conteudo) const { return m_proximaQuebra[m_proximoVisivel[conteudo]]; }

    struct Tag {
        QString nome;
        qsizetype fim;  // after its ">", or where it was cut short
        bool fechada;   // ended by ">"
        bool vazia;     // "/>"
    };
    Tag leTag(qsizetype i);

    const QString& m_original;
    std::vector<Lido> m_d;
    qsizetype m_n;
    std::vector<int> m_marca;
    std::vector<qsizetype> m_proximoMenor, m_proximaAspas, m_proximoApostrofo, m_proximaQuebra, m_proximoVisivel;
};

// A start tag from its "<": its name, and its attributes' values masked where the element or the
// attribute holds a secret. A value in quotes may hold ">"; a "<" cuts the tag short.
Leitura::Tag Leitura::leTag(qsizetype i) {
    Tag t;
    const qsizetype inicioNome = i + 1;
    qsizetype k = fimDoNome(inicioNome);
    t.nome = trecho(inicioNome, k);
    const bool secreto = nomeSecreto(t.nome);
    t.fechada = false;
    t.vazia = false;
    for (;;) {
        k = pulaEspacos(k);
        if (k >= m_n || at(k) == u'<') break;
        if (at(k) == u'>') {
            t.fechada = true;
            ++k;
            break;
        }
        if (at(k) == u'/' && at(k + 1) == u'>') {
            t.fechada = t.vazia = true;
            k += 2;
            break;
        }
        if (!parteDeNome(at(k))) {
            ++k;
            continue;
        }
        const qsizetype inicioAtributo = k;
        k = fimDoNome(k);
        const bool atributoSecreto = secreto || nomeSecreto(trecho(inicioAtributo, k));
        k = pulaEspacos(k);
        if (at(k) != u'=') continue;
        k = pulaEspacos(k + 1);
        if (k >= m_n) break;
        const char16_t aspa = at(k);
        qsizetype inicioValor = k, fimValor = k;
        if (aspa == u'"' || aspa == u'\'') {
            inicioValor = k + 1;
            const qsizetype fecho = proxima(aspa, inicioValor);
            const qsizetype menor = m_proximoMenor[inicioValor];
            fimValor = std::min(fecho, menor);
            k = fecho < menor ? fecho + 1 : menor;
        } else {
            while (k < m_n && !espaco(at(k)) && at(k) != u'>' && at(k) != u'<' &&
                   !(at(k) == u'/' && at(k + 1) == u'>'))
                ++k;
            fimValor = k;
        }
        if (atributoSecreto) marca(inicioValor, fimValor);
    }
    t.fim = k;
    return t;
}

// XML anywhere in the text, read in one pass with the open elements on a stack: a closing tag closes
// its element and every element opened inside it and left open.
void Leitura::elementos() {
    struct Aberto {
        QString nome;
        bool secreto;
        qsizetype conteudo;
    };
    std::vector<Aberto> abertos;
    QHash<QString, int> quantosAbertos;
    qsizetype fronteira = 0;  // after the last tag or line break: where a stray closing tag's text starts
    qsizetype i = 0;
    while (i < m_n) {
        const char16_t c = m_d[i].c;
        if (quebra(c)) {
            fronteira = ++i;
            continue;
        }
        if (c != u'<') {
            i = std::min(m_proximoMenor[i], m_proximaQuebra[i]);
            continue;
        }
        if (at(i + 1) == u'/' && inicioDeNome(at(i + 2))) {
            const qsizetype fimNome = fimDoNome(i + 2);
            const QString nome = trecho(i + 2, fimNome);
            qsizetype fim = pulaEspacos(fimNome);
            if (at(fim) == u'>') ++fim;
            if (quantosAbertos.value(nome) > 0) {
                for (;;) {
                    const Aberto a = std::move(abertos.back());
                    abertos.pop_back();
                    --quantosAbertos[a.nome];
                    if (a.secreto) marca(a.conteudo, i);
                    if (a.nome == nome) break;
                }
            } else if (nomeSecreto(nome)) {
                // The closing tag of an element whose start the text does not hold (a log line cut
                // short): what comes before it on its line.
                marca(fronteira, i);
            }
            fronteira = i = fim;
            continue;
        }
        if (!inicioDeNome(at(i + 1))) {
            ++i;  // "<!--", "<![CDATA[", "<?", a lone "<": what they hold is read as any other text
            continue;
        }
        const Tag t = leTag(i);
        if (t.fechada && !t.vazia) {
            abertos.push_back({t.nome, nomeSecreto(t.nome), t.fim});
            ++quantosAbertos[t.nome];
        }
        if (t.fechada) fronteira = t.fim;
        i = t.fim;
    }
    for (const Aberto& a : abertos)
        if (a.secreto) marca(a.conteudo, fimSemFecho(a.conteudo));
}

// key=value, key: value, "key": "value": the word right before the separator names the secret.
void Leitura::pares() {
    qsizetype i = 0;
    while (i < m_n) {
        if (!parteDeChave(m_d[i].c)) {
            ++i;
            continue;
        }
        const qsizetype inicio = i;
        while (i < m_n && parteDeChave(m_d[i].c)) ++i;
        qsizetype k = i;
        if (at(k) == u'"' || at(k) == u'\'') ++k;  // the closing quote of a JSON key
        k = pulaEspacosDaLinha(k);
        if ((at(k) != u'=' && at(k) != u':') || !nomeSecreto(trecho(inicio, i))) continue;
        k = pulaEspacosDaLinha(k + 1);
        const char16_t aspa = at(k);
        qsizetype de = k, ate = k;
        if (aspa == u'"' || aspa == u'\'') {
            de = k + 1;
            ate = std::min(proxima(aspa, de), m_proximaQuebra[de]);
            i = ate;
        } else {
            while (ate < m_n && !fimDeValor(m_d[ate].c)) ++ate;
            i = ate;
        }
        // A document key is printed on every receipt: "Chave: CFe3519..." stays.
        static const QRegularExpression kChaveDeDocumento(QStringLiteral("^(CFe)?[0-9]{44}$"));
        if (!kChaveDeDocumento.match(trecho(de, ate)).hasMatch()) marca(de, ate);
    }
}

void Leitura::conhecidos(const QStringList& textos) {
    QString lido;
    for (const QString& t : textos) {
        if (t.isEmpty()) continue;
        for (qsizetype p = m_original.indexOf(t, 0, Qt::CaseInsensitive); p >= 0;
             p = m_original.indexOf(t, p + 1, Qt::CaseInsensitive))
            marcaOriginal(p, p + t.size());
        // Also as it reads with its escapes undone (a code holding a quote, sent back escaped).
        if (m_n == m_original.size()) continue;
        if (lido.isEmpty()) lido = trecho(0, m_n);
        for (qsizetype p = lido.indexOf(t, 0, Qt::CaseInsensitive); p >= 0;
             p = lido.indexOf(t, p + 1, Qt::CaseInsensitive))
            marca(p, p + t.size());
    }
}

// Each masked part as "••••", its line breaks kept.
QString Leitura::resultado() const {
    QString out;
    out.reserve(m_original.size());
    int dentro = 0;
    bool mascarado = false;  // the mask of the current part of a line is written
    for (qsizetype i = 0; i < m_original.size(); ++i) {
        dentro += m_marca[size_t(i)];
        const QChar c = m_original[i];
        if (dentro <= 0 || quebra(c.unicode())) {
            out.append(c);
            mascarado = false;
            continue;
        }
        if (!mascarado) out.append(kMascara);
        mascarado = true;
    }
    return out;
}

// Where the text is one well-formed XML document, the reader's view: a secret element's content
// from its start tag to its closing tag, whatever the text holds in between.
void marcaDocumento(const QString& entrada, Leitura& leitura) {
    QXmlStreamReader in(entrada);
    struct Aberto {
        bool secreto;
        qsizetype conteudo;
    };
    std::vector<Aberto> abertos;
    std::vector<std::pair<qsizetype, qsizetype>> partes;
    while (!in.atEnd()) {
        const auto token = in.readNext();
        const qsizetype depois = qsizetype(in.characterOffset());
        if (token == QXmlStreamReader::StartElement) {
            abertos.push_back({nomeSecreto(in.name()), depois});
        } else if (token == QXmlStreamReader::EndElement && !abertos.empty()) {
            const Aberto a = abertos.back();
            abertos.pop_back();
            // The reader may have looked past the content already: the closing tag is the last "</"
            // before where it ends. An element written as "<x/>" ends where it started.
            if (a.secreto && depois > a.conteudo)
                partes.emplace_back(a.conteudo, entrada.lastIndexOf(QLatin1String("</"), depois - 1));
        }
    }
    if (in.hasError()) return;  // no document: the scanners alone read it
    for (const auto& [de, ate] : partes) leitura.marcaOriginal(de, ate);
}

QString mascaraTexto(const QString& entrada, const QStringList& conhecidos) {
    Leitura leitura(entrada);
    if (const qsizetype primeiro = entrada.indexOf(QLatin1Char('<'));
        primeiro >= 0 && entrada.left(primeiro).trimmed().isEmpty())
        marcaDocumento(entrada, leitura);
    leitura.elementos();
    leitura.pares();
    leitura.conhecidos(conhecidos + conhecidosDaExecucao());
    return leitura.resultado();
}

}  // namespace

bool nomeSecreto(QStringView nome) {
    for (const char* p : kPartesSecretas)
        if (nome.contains(QLatin1String(p), Qt::CaseInsensitive)) return true;
    return false;
}

std::optional<QString> documento(const QByteArray& xml) {
    QXmlStreamReader in(xml);
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    int profundidadeSecreta = 0;  // > 0 inside a secret element
    while (!in.atEnd()) {
        const auto token = in.readNext();
        switch (token) {
            case QXmlStreamReader::StartDocument:
                w.writeStartDocument();
                break;
            case QXmlStreamReader::StartElement: {
                if (profundidadeSecreta > 0) {
                    ++profundidadeSecreta;
                    break;
                }
                w.writeStartElement(in.qualifiedName().toString());
                const bool secreto = nomeSecreto(in.name());
                for (const QXmlStreamAttribute& a : in.attributes())
                    w.writeAttribute(a.qualifiedName().toString(), secreto || nomeSecreto(a.name())
                                                                       ? kMascara
                                                                       : texto(a.value().toString()));
                if (secreto) {
                    w.writeCharacters(kMascara);
                    profundidadeSecreta = 1;
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                if (profundidadeSecreta > 1) {
                    --profundidadeSecreta;
                    break;
                }
                profundidadeSecreta = 0;
                w.writeEndElement();
                break;
            case QXmlStreamReader::Characters:
                if (profundidadeSecreta == 0 && !in.isWhitespace()) w.writeCharacters(texto(in.text().toString()));
                break;
            case QXmlStreamReader::EndDocument:
                w.writeEndDocument();
                break;
            default:
                break;  // comments, processing instructions and the like are left out
        }
    }
    if (in.hasError()) return std::nullopt;
    return out;
}

QString texto(const QString& entrada, const QStringList& conhecidos) {
    return mascaraTexto(entrada, conhecidos);
}

QStringList linhas(const QStringList& entrada, const QStringList& conhecidos) {
    if (entrada.isEmpty()) return entrada;
    return texto(entrada.join(QLatin1Char('\n')), conhecidos).split(QLatin1Char('\n'));
}

void conhece(const QString& texto) {
    if (texto.isEmpty()) return;
    QMutexLocker lock(&g_conhecidosMutex);
    if (!g_conhecidos.contains(texto)) g_conhecidos << texto;
}

void esqueceConhecidos() {
    QMutexLocker lock(&g_conhecidosMutex);
    g_conhecidos.clear();
}

}  // namespace mascara
