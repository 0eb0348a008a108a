#include "core/mascara_segredos.h"

#include <QHash>
#include <QMutex>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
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

bool comeca(QStringView s, qsizetype p, QLatin1StringView texto) {
    return p + texto.size() <= s.size() && s.sliced(p, texto.size()).compare(texto, Qt::CaseInsensitive) == 0;
}

// &lt; &gt; &quot; &apos; and their numeric forms, after any number of "amp;" (an escaped text
// escaped again).
struct Entidade {
    QLatin1StringView nome;
    char16_t c;
};
const Entidade kEntidades[] = {
    {QLatin1StringView("lt;"), u'<'},   {QLatin1StringView("gt;"), u'>'},
    {QLatin1StringView("quot;"), u'"'}, {QLatin1StringView("apos;"), u'\''},
    {QLatin1StringView("#60;"), u'<'},  {QLatin1StringView("#62;"), u'>'},
    {QLatin1StringView("#34;"), u'"'},  {QLatin1StringView("#39;"), u'\''},
    {QLatin1StringView("#x3c;"), u'<'}, {QLatin1StringView("#x3e;"), u'>'},
    {QLatin1StringView("#x22;"), u'"'}, {QLatin1StringView("#x27;"), u'\''},
};

// The text as the scanners read it: &lt;-style escapes and backslash-escaped quotes (\" as device
// answers carry them) become the characters they stand for. For each character read, where it
// starts in the text; nothing when the text holds no escape (the common case: no copy is made).
struct Desescapado {
    QString lido;
    std::vector<qint32> inicio;
};
Desescapado desescapa(const QString& s) {
    const qsizetype n = s.size();
    if (!s.contains(QLatin1Char('&')) && !s.contains(QLatin1Char('\\'))) return {s, {}};
    Desescapado d;
    d.lido.reserve(n);
    d.inicio.reserve(size_t(n));
    auto le = [&d](char16_t c, qsizetype de) {
        d.lido.append(QChar(c));
        d.inicio.push_back(qint32(de));
    };
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s[i].unicode();
        if (c == u'\\') {
            qsizetype k = i;
            while (k < n && s[k] == u'\\') ++k;
            if (k < n && (s[k] == u'"' || s[k] == u'\'')) {
                le(s[k].unicode(), i);
                i = k + 1;
            } else {
                for (; i < k; ++i) le(u'\\', i);
            }
            continue;
        }
        if (c == u'&') {
            qsizetype p = i + 1;
            while (comeca(s, p, QLatin1StringView("amp;"))) p += 4;
            const Entidade* lida = nullptr;
            for (const Entidade& e : kEntidades)
                if (comeca(s, p, e.nome)) lida = &e;
            le(lida ? lida->c : u'&', i);
            i = lida ? p + lida->nome.size() : p;
            continue;
        }
        le(c, i);
        ++i;
    }
    return d;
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

// The parts of a text to mask. Every scanner moves forward only, so each reads the text once.
class Leitura {
public:
    explicit Leitura(const QString& original) : m_original(original), m_d(desescapa(original)) {
        m_n = m_d.lido.size();
    }

    void elementos();
    void pares();
    void conhecidos(const QStringList& textos);
    // Marks [de, ate) of the text itself.
    void marcaOriginal(qsizetype de, qsizetype ate) {
        if (de < ate) m_partes.emplace_back(de, ate);
    }
    QString resultado();

private:
    char16_t at(qsizetype i) const { return i < m_n ? m_d.lido[i].unicode() : u'\0'; }
    QStringView trecho(qsizetype de, qsizetype ate) const {
        return QStringView(m_d.lido).sliced(de, ate - de);
    }
    qsizetype inicioNoOriginal(qsizetype i) const {
        if (i >= m_n) return m_original.size();
        return m_d.inicio.empty() ? i : m_d.inicio[size_t(i)];
    }
    // Marks the read characters [de, ate).
    void marca(qsizetype de, qsizetype ate) {
        if (de < ate) marcaOriginal(inicioNoOriginal(de), inicioNoOriginal(ate));
    }
    qsizetype pulaEspacos(qsizetype i) const {
        while (i < m_n && espaco(at(i))) ++i;
        return i;
    }
    qsizetype pulaEspacosDaLinha(qsizetype i) const {
        while (i < m_n && espaco(at(i)) && !quebra(at(i))) ++i;
        return i;
    }
    qsizetype fimDoNome(qsizetype i) const {
        while (i < m_n && parteDeNome(at(i))) ++i;
        return i;
    }
    // The first of the closing quote or of a stop, from i.
    qsizetype fimDoValorEntreAspas(qsizetype i, char16_t aspa, bool paraEmMenor) const {
        while (i < m_n && at(i) != aspa && !(paraEmMenor ? at(i) == u'<' : quebra(at(i)))) ++i;
        return i;
    }

    struct Tag {
        QString nome;
        qsizetype fim;  // after its ">", or where it was cut short
        bool fechada;   // ended by ">"
        bool vazia;     // "/>"
    };
    Tag leTag(qsizetype i);

    const QString& m_original;
    Desescapado m_d;
    qsizetype m_n = 0;
    std::vector<std::pair<qsizetype, qsizetype>> m_partes;  // in the text itself
};

// A start tag from its "<": its name, and its attributes' values masked where the element or the
// attribute holds a secret. A value in quotes may hold ">"; a "<" cuts the tag short.
Leitura::Tag Leitura::leTag(qsizetype i) {
    Tag t;
    qsizetype k = fimDoNome(i + 1);
    t.nome = trecho(i + 1, k).toString();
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
        qsizetype inicioValor = k;
        if (aspa == u'"' || aspa == u'\'') {
            inicioValor = k + 1;
            k = fimDoValorEntreAspas(inicioValor, aspa, true);
            if (atributoSecreto) marca(inicioValor, k);
            if (at(k) == aspa) ++k;
            continue;
        }
        while (k < m_n && !espaco(at(k)) && at(k) != u'>' && at(k) != u'<' &&
               !(at(k) == u'/' && at(k + 1) == u'>'))
            ++k;
        if (atributoSecreto) marca(inicioValor, k);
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
        const char16_t c = at(i);
        if (quebra(c)) {
            fronteira = ++i;
            continue;
        }
        if (c != u'<') {
            ++i;
            continue;
        }
        if (at(i + 1) == u'/' && inicioDeNome(at(i + 2))) {
            const qsizetype fimNome = fimDoNome(i + 2);
            const QString nome = trecho(i + 2, fimNome).toString();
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
    // An element never closed: up to the end of the first line, from its content on, that holds
    // something. Read from the last one back, each scan stops where the next one's content starts,
    // whose part covers the rest.
    qsizetype seguinte = m_n;
    for (auto a = abertos.rbegin(); a != abertos.rend(); ++a) {
        if (!a->secreto) continue;
        qsizetype k = a->conteudo;
        while (k < seguinte && espaco(at(k))) ++k;
        while (k < seguinte && !quebra(at(k))) ++k;
        marca(a->conteudo, k);
        seguinte = a->conteudo;
    }
}

// The 44 digits of a document key, alone or after "CFe".
bool chaveDeDocumento(QStringView v) {
    if (v.startsWith(QLatin1StringView("CFe"))) v = v.sliced(3);
    return v.size() == 44 && std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// key=value, key: value, "key": "value": the word right before the separator names the secret. The
// scan goes on from the value's start, so that a key inside a value is read too ("senha=psk: x");
// a value that starts inside the last one ends where it ended, so no character is scanned twice.
void Leitura::pares() {
    struct Fim {
        qsizetype ate = -1;  // where the last value of this kind ended
    };
    Fim semAspas, aspas, apostrofos;
    qsizetype i = 0;
    while (i < m_n) {
        if (!parteDeChave(at(i))) {
            ++i;
            continue;
        }
        const qsizetype inicio = i;
        while (i < m_n && parteDeChave(at(i))) ++i;
        qsizetype k = i;
        if (at(k) == u'"' || at(k) == u'\'') ++k;  // the closing quote of a JSON key
        k = pulaEspacosDaLinha(k);
        // "==" is no pair: it ends Base64 ("...psk==" in a sale's document, shown as sent).
        if ((at(k) != u'=' && at(k) != u':') || (at(k) == u'=' && at(k + 1) == u'=') ||
            !nomeSecreto(trecho(inicio, i)))
            continue;
        k = pulaEspacosDaLinha(k + 1);
        const char16_t aspa = at(k);
        qsizetype de = k, ate = k;
        if (aspa == u'"' || aspa == u'\'') {
            de = k + 1;
            Fim& f = aspa == u'"' ? aspas : apostrofos;
            if (de >= f.ate) f.ate = fimDoValorEntreAspas(de, aspa, false);
            ate = f.ate;
        } else {
            if (de >= semAspas.ate) {
                semAspas.ate = de;
                while (semAspas.ate < m_n && !fimDeValor(at(semAspas.ate))) ++semAspas.ate;
            }
            ate = semAspas.ate;
        }
        // A document key is printed on every receipt: "Chave: CFe3519..." stays.
        if (!chaveDeDocumento(trecho(de, ate))) marca(de, ate);
        i = de;
    }
}

// Every occurrence of each text. A code made of digits only is masked where it stands as a number
// of its own, not inside a longer one (a CNPJ, a document key that happens to hold it).
void Leitura::conhecidos(const QStringList& textos) {
    auto digito = [](QStringView s, qsizetype i) { return i >= 0 && i < s.size() && s[i].isDigit(); };
    auto marcaEm = [&](QStringView em, const QString& t, bool soNumero, auto&& marcaAqui) {
        for (qsizetype p = em.indexOf(t, 0, Qt::CaseInsensitive); p >= 0;
             p = em.indexOf(t, p + 1, Qt::CaseInsensitive))
            if (!soNumero || (!digito(em, p - 1) && !digito(em, p + t.size()))) marcaAqui(p, p + t.size());
    };
    for (const QString& t : textos) {
        if (t.isEmpty()) continue;
        const bool soNumero = std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
        marcaEm(m_original, t, soNumero, [this](qsizetype de, qsizetype ate) { marcaOriginal(de, ate); });
        // Also as it reads with its escapes undone (a code holding a quote, sent back escaped).
        if (!m_d.inicio.empty())
            marcaEm(m_d.lido, t, soNumero, [this](qsizetype de, qsizetype ate) { marca(de, ate); });
    }
}

// Each masked part as "••••", its line breaks kept.
QString Leitura::resultado() {
    if (m_partes.empty()) return m_original;
    std::sort(m_partes.begin(), m_partes.end());
    QString out;
    out.reserve(m_original.size());
    qsizetype i = 0;
    auto parte = m_partes.begin();
    while (parte != m_partes.end()) {
        const qsizetype de = std::max(i, parte->first);
        qsizetype ate = parte->second;
        for (++parte; parte != m_partes.end() && parte->first <= ate; ++parte)
            ate = std::max(ate, parte->second);
        out.append(QStringView(m_original).sliced(i, de - i));
        bool escrita = false;  // the mask of this part of the line
        for (qsizetype k = de; k < ate; ++k) {
            if (quebra(m_original[k].unicode())) {
                out.append(m_original[k]);
                escrita = false;
            } else if (!escrita) {
                out.append(kMascara);
                escrita = true;
            }
        }
        i = std::max(i, ate);
    }
    out.append(QStringView(m_original).sliced(i));
    return out;
}

constexpr size_t kProfundidadeDeDocumento = 64;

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
            // Deeper than any document a device sends: the reader's cost grows with the depth, and
            // the scanners alone read it.
            if (abertos.size() >= kProfundidadeDeDocumento) return;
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

}  // namespace

QString texto(const QString& entrada, const QStringList& conhecidos) {
    Leitura leitura(entrada);
    if (const qsizetype primeiro = entrada.indexOf(QLatin1Char('<'));
        primeiro >= 0 && entrada.left(primeiro).trimmed().isEmpty())
        marcaDocumento(entrada, leitura);
    leitura.elementos();
    leitura.pares();
    leitura.conhecidos(conhecidos + conhecidosDaExecucao());
    return leitura.resultado();
}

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
                if (profundidadeSecreta == 0 && !in.isWhitespace())
                    w.writeCharacters(texto(in.text().toString()));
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
