/*
 * Builds the sample CF-e documents from three pieces: an opening with the key, the issuer and the
 * customer, items numbered from 1, and a closing with total and payment. nestedCfe adds deep
 * nesting after a single item; largeCfe repeats items until a size is reached.
 */
#include "sample_documents.h"

namespace {

QByteArray abertura() {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe Id=\"") + kChaveAmostra +
           "\" versao=\"0.08\"><ide><cUF>35</cUF><CNPJ>16716114000172</CNPJ><signAC>SGR-SAT SISTEMA DE "
           "GESTAO E RETAGUARDA DO SAT</signAC><numeroCaixa>099</numeroCaixa></ide><emit><CNPJ>"
           "11222333000181</CNPJ><xNome>Padaria S\xC3\xA3o Jo\xC3\xA3o</xNome></emit><dest><CPF>11144477735"
           "</CPF></dest>";
}

// Every item is the same product, with only its number changing in nItem, cProd and xProd.
QByteArray item(int n) {
    const QByteArray i = QByteArray::number(n);
    return "<det nItem=\"" + i + "\"><prod><cProd>" + i + "</cProd><xProd>PRODUTO DE TESTE NUMERO " + i +
           "</xProd><NCM>22021000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>2.50</"
           "vUnCom>"
           "<vProd>2.50</vProd><indRegra>A</indRegra><vItem>2.50</vItem></prod><imposto><ICMS><ICMS00><Orig>0"
           "</Orig><CST>00</CST><pICMS>18.00</pICMS><vICMS>0.45</vICMS></ICMS00></ICMS><PIS><PISAliq><CST>01"
           "</CST><vBC>2.50</vBC><pPIS>0.0165</pPIS><vPIS>0.04</vPIS></PISAliq></PIS></imposto></det>";
}

const QByteArray kFecho =
    "<total><vCFe>2.50</vCFe></total><pgto><MP><cMP>01</cMP><vMP>2.50</vMP></MP></pgto>";

}  // namespace

QByteArray nestedCfe(int depth) {
    return abertura() + item(1) + kFecho + "<infAdic>" + QByteArray("<x>").repeated(depth) +
           QByteArray("</x>").repeated(depth) + "</infAdic></infCFe></CFe>";
}

QByteArray largeCfe(qsizetype base64Size) {
    // Base64 turns 3 bytes into 4, so 400,000 Base64 bytes call for 300,000 bytes. The division
    // comes first: 10 gives 2 * 3 = 6.
    const qsizetype bytes = base64Size / 4 * 3;
    QByteArray cfe = abertura();
    // Items are added while the document is still short, so it ends up past the target by at most
    // one item, plus the closing.
    for (int n = 1; cfe.size() < bytes; ++n) cfe += item(n);
    return cfe + kFecho + "</infCFe></CFe>";
}
