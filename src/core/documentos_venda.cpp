/*
 * Builds the XML documents handed to the device. One kind is a fixed one-item test sale, written
 * through the small Documento writer in one fixed element order. The other is the cancellation of
 * a given CF-e, whose values one streaming pass reads out of that document. Both kinds get
 * kDeclaracao prepended and are converted with ansi::fromUnicode. The two test sales share
 * escreveVendaTeste and differ only in the identifying values and in whether a recipient CNPJ is
 * written.
 */
#include "core/documentos_venda.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "core/ansi_codec.h"

namespace {

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Writes elements into one line of text; the declaration is put in front by hand so that the
// document reads exactly as the device's documentation shows it.
class Documento {
public:
    // m_xml is bound to m_texto. That works because m_texto is declared before m_xml, so it
    // already exists when the writer is constructed. Swapping the two fields would break this.
    Documento() : m_xml(&m_texto) {}

    void abre(const QString& nome) { m_xml.writeStartElement(nome); }
    void fecha() { m_xml.writeEndElement(); }
    // The writer escapes the attribute value; trimming means " 0.07 " and "0.07" give the same
    // document.
    void atributo(const QString& nome, const QString& valor) { m_xml.writeAttribute(nome, valor.trimmed()); }
    // <nome>valor</nome>, with an empty value written as an open and a close tag.
    void campo(const QString& nome, const QString& valor) {
        m_xml.writeStartElement(nome);
        m_xml.writeCharacters(valor.trimmed());
        m_xml.writeEndElement();
    }
    // Gives a self-closing "<nome/>", while campo with an empty value gives "<nome></nome>",
    // because its empty writeCharacters closes the start tag first.
    void vazio(const QString& nome) { m_xml.writeEmptyElement(nome); }

    // m_xml never writes a start document, so kDeclaracao is the only declaration. It is prepended
    // to the element text before the whole string is converted.
    QByteArray bytes() const { return ansi::fromUnicode(QString(kDeclaracao + m_texto)); }

private:
    QString m_texto;
    QXmlStreamWriter m_xml;
};

// Each fecha closes the innermost open element, so every abre below must be matched by exactly one
// fecha in reverse order. A null cnpjDestinatario writes an empty dest element in place of one
// holding a CNPJ.
void escreveVendaTeste(Documento& d, const QString& cnpjSh, const QString& assinatura, const QString& cnpj,
                       const QString& ie, const QString* cnpjDestinatario) {
    d.abre(QStringLiteral("CFe"));
    d.abre(QStringLiteral("infCFe"));
    d.atributo(QStringLiteral("versaoDadosEnt"), QStringLiteral("0.07"));
    d.abre(QStringLiteral("ide"));
    d.campo(QStringLiteral("CNPJ"), cnpjSh);
    d.campo(QStringLiteral("signAC"), assinatura);
    d.campo(QStringLiteral("numeroCaixa"), QStringLiteral("099"));
    d.fecha();
    d.abre(QStringLiteral("emit"));
    d.campo(QStringLiteral("CNPJ"), cnpj);
    d.campo(QStringLiteral("IE"), ie);
    d.campo(QStringLiteral("cRegTribISSQN"), QStringLiteral("1"));
    d.campo(QStringLiteral("indRatISSQN"), QStringLiteral("N"));
    d.fecha();
    if (cnpjDestinatario) {
        d.abre(QStringLiteral("dest"));
        d.campo(QStringLiteral("CNPJ"), *cnpjDestinatario);
        d.fecha();
    } else {
        d.vazio(QStringLiteral("dest"));
    }
    d.abre(QStringLiteral("det"));
    d.atributo(QStringLiteral("nItem"), QStringLiteral("1"));
    d.abre(QStringLiteral("prod"));
    // Written in array order, so the element order inside prod follows this list.
    const std::pair<const char*, const char*> prod[] = {
        {"cProd", "001"},   {"xProd", "MiniPc Kodra"}, {"CFOP", "5001"},  {"uCom", "UN"},
        {"qCom", "1.0000"}, {"vUnCom", "654.320"},     {"indRegra", "A"},
    };
    for (const auto& [nome, valor] : prod) d.campo(QLatin1String(nome), QLatin1String(valor));
    d.fecha();
    d.abre(QStringLiteral("imposto"));
    d.campo(QStringLiteral("vItem12741"), QStringLiteral("1.00"));
    d.abre(QStringLiteral("ICMS"));
    d.abre(QStringLiteral("ICMS00"));
    d.campo(QStringLiteral("Orig"), QStringLiteral("0"));
    d.campo(QStringLiteral("CST"), QStringLiteral("00"));
    d.campo(QStringLiteral("pICMS"), QStringLiteral("12.00"));
    d.fecha();
    d.fecha();
    // Each tuple holds the group, its inner group, the rate element and its value. The first tuple
    // gives <PIS><PISAliq><CST>01</CST><vBC>654.32</vBC><pPIS>0.0600</pPIS></PISAliq></PIS>.
    const std::tuple<const char*, const char*, const char*, const char*> contribuicoes[] = {
        {"PIS", "PISAliq", "pPIS", "0.0600"}, {"COFINS", "COFINSAliq", "pCOFINS", "0.0400"}};
    for (const auto& [grupo, aliq, percentual, valor] : contribuicoes) {
        d.abre(QLatin1String(grupo));
        d.abre(QLatin1String(aliq));
        d.campo(QStringLiteral("CST"), QStringLiteral("01"));
        d.campo(QStringLiteral("vBC"), QStringLiteral("654.32"));
        d.campo(QLatin1String(percentual), QLatin1String(valor));
        d.fecha();
        d.fecha();
    }
    // The pairs above left imposto open, since ICMS and ICMS00 were closed at 236 and 237.
    d.fecha();  // imposto
    d.fecha();  // det
    d.abre(QStringLiteral("total"));
    d.campo(QStringLiteral("vCFeLei12741"), QStringLiteral("1.00"));
    d.fecha();
    d.abre(QStringLiteral("pgto"));
    d.abre(QStringLiteral("MP"));
    d.campo(QStringLiteral("cMP"), QStringLiteral("01"));
    d.campo(QStringLiteral("vMP"), QStringLiteral("2000.00"));
    d.fecha();
    d.fecha();
    d.fecha();  // infCFe
    d.fecha();  // CFe
}

}  // namespace

// The signature is 344 zero characters. A null recipient makes the sale carry "<dest/>".
QByteArray vendaTesteAtivacao(const QString& cnpjContribuinte) {
    Documento d;
    escreveVendaTeste(d, QStringLiteral("00000000000000"), QString(344, QLatin1Char('0')), cnpjContribuinte,
                      QStringLiteral("000000000000"), nullptr);
    return d.bytes();
}

QByteArray vendaTesteProducao(const DadosTesteProducao& dados) {
    Documento d;
    // A local whose address is passed to escreveVendaTeste; it outlives the call because it is in
    // this scope.
    const QString destinatario = QLatin1String(kCnpjDestinatarioTeste);
    escreveVendaTeste(d, dados.cnpjSoftwareHouse, dados.assinatura, dados.cnpjContribuinte,
                      dados.ieContribuinte, &destinatario);
    return d.bytes();
}

namespace {

// A value whose path never occurs, or every value when the document fails to parse, stays an empty
// string.
struct ValoresCFe {
    QString chave, cnpj, assinatura, caixa, cnpjCliente, cpfCliente;
};

// Whether the innermost open elements are the path's elements, in its order.
bool terminaCom(const QStringList& abertos, const QStringList& caminho) {
    if (abertos.size() < caminho.size()) return false;
    const qsizetype inicio = abertos.size() - caminho.size();
    for (qsizetype i = 0; i < caminho.size(); ++i) {
        if (abertos[inicio + i] != caminho[i]) return false;
    }
    return true;
}

// The first value each path names, as "//CFe/infCFe/ide/CNPJ" selects it: the path's elements are
// the innermost open ones. A value is the element's text, child elements included, as an XPath
// string value reads it; elements inside a value are not matched. One pass without recursion, so
// the cost follows the document's size however deep it nests.
ValoresCFe leValoresCFe(const QByteArray& cfe) {
    ValoresCFe v;
    struct Campo {
        QStringList caminho;
        QString* destino;
        bool lido = false;
    };
    // For example, "ide/CNPJ" gives [CFe, infCFe, ide, CNPJ].
    auto caminho = [](const char* resto) {
        return QStringList{QStringLiteral("CFe"), QStringLiteral("infCFe")} +
               QString::fromLatin1(resto).split(QLatin1Char('/'));
    };
    Campo campos[] = {{caminho("ide/CNPJ"), &v.cnpj},
                      {caminho("ide/signAC"), &v.assinatura},
                      {caminho("ide/numeroCaixa"), &v.caixa},
                      {caminho("dest/CNPJ"), &v.cnpjCliente},
                      {caminho("dest/CPF"), &v.cpfCliente}};
    // The key is the Id attribute of an infCFe that sits directly inside a CFe.
    const QStringList caminhoChave{QStringLiteral("CFe"), QStringLiteral("infCFe")};
    bool chaveLida = false;

    QXmlStreamReader xml(cfe);
    QStringList abertos;
    Campo* lendo = nullptr;  // the value being read, and where its element is open
    qsizetype nivelLendo = 0;
    QString texto;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                abertos.append(xml.name().toString());
                // While a value is being read, starts are still pushed so that depths stay right,
                // but no path is matched inside it.
                if (lendo) break;
                if (terminaCom(abertos, caminhoChave)) {
                    // Only the first matching infCFe counts. An infCFe without Id gives an empty
                    // key and still counts as read.
                    if (!chaveLida) v.chave = xml.attributes().value(QLatin1String("Id")).toString();
                    chaveLida = true;
                }
                // The first field in array order whose path matches starts a read. A field already
                // read is read again only to skip its text, because 348 keeps the first value.
                for (Campo& campo : campos) {
                    if (!terminaCom(abertos, campo.caminho)) continue;
                    lendo = &campo;
                    nivelLendo = abertos.size();
                    texto.clear();
                    break;
                }
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                // lendo stays set until the value's own end tag, so text inside child elements is
                // appended too.
                if (lendo) texto += xml.text();
                break;
            case QXmlStreamReader::EndElement:
                // A child of the value ends while more elements are open, so only the value's own
                // end tag brings the size back to nivelLendo. With the value at depth 4, a child
                // ending at depth 5 is passed over.
                if (lendo && abertos.size() == nivelLendo) {
                    if (!lendo->lido) *lendo->destino = texto;
                    lendo->lido = true;
                    lendo = nullptr;
                }
                // Popped after the depth check above, which relies on the size before the pop.
                abertos.removeLast();
                break;
            default:
                break;
        }
    }
    // Any parse error discards every value, including values already read.
    if (xml.hasError()) return {};
    return v;
}

}  // namespace

// Fills a fixed CFeCanc layout with the values read from the CF-e. emit, total and infAdic are
// written as empty start and end tags, and the values are escaped but not trimmed.
Cancelamento cancelamentoDoCFe(const QByteArray& cfe) {
    const ValoresCFe v = leValoresCFe(cfe);
    QString texto;
    QXmlStreamWriter xml(&texto);
    auto campo = [&](const char* nome, const QString& valor) {
        xml.writeStartElement(QLatin1String(nome));
        xml.writeCharacters(valor);
        xml.writeEndElement();
    };
    xml.writeStartElement(QStringLiteral("CFeCanc"));
    xml.writeStartElement(QStringLiteral("infCFe"));
    xml.writeAttribute(QStringLiteral("chCanc"), v.chave);
    xml.writeStartElement(QStringLiteral("ide"));
    campo("CNPJ", v.cnpj);
    campo("signAC", v.assinatura);
    campo("numeroCaixa", v.caixa);
    xml.writeEndElement();
    campo("emit", {});
    xml.writeStartElement(QStringLiteral("dest"));
    if (!v.cnpjCliente.isEmpty()) campo("CNPJ", v.cnpjCliente);
    if (!v.cpfCliente.isEmpty()) campo("CPF", v.cpfCliente);
    // Forces dest to close with "</dest>", so a CF-e with neither CNPJ nor CPF gives
    // "<dest></dest>" rather than "<dest/>".
    xml.writeCharacters(QString());
    xml.writeEndElement();
    campo("total", {});
    campo("infAdic", {});
    xml.writeEndElement();
    xml.writeEndElement();
    // The key is empty when the CF-e had no infCFe Id or failed to parse.
    return {v.chave, ansi::fromUnicode(QString(kDeclaracao + texto))};
}
