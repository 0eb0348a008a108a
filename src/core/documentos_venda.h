#pragma once

#include <QByteArray>
#include <QString>

// The documents the test page hands to the device, built from plain values. Every value is trimmed
// of surrounding blanks and escaped for XML; the text goes to the device in the ANSI code page.

// What the production end-to-end test sends besides the fixed sale.
struct DadosTesteProducao {
    QString cnpjContribuinte;
    QString ieContribuinte;
    QString cnpjSoftwareHouse;
    QString assinatura;  // the commercial application's signature (signAC)
};

// The recipient of every production test sale: a fixed, valid CNPJ.
inline constexpr const char* kCnpjDestinatarioTeste = "60701190000104";

// The fixed one-item test sale of a device just activated: zeros for the software house, the
// signature (344) and the state registration, no recipient.
QByteArray vendaTesteAtivacao(const QString& cnpjContribuinte);
// The same sale with the taxpayer's and the software house's real data and the fixed recipient.
QByteArray vendaTesteProducao(const DadosTesteProducao& dados);

// What cancelling the sale of a CF-e document takes: its key (the Id of infCFe, "CFe" + 44
// digits) and the cancellation document (dadosCancelamento).
struct Cancelamento {
    QString chave;
    QByteArray dados;
};

// Builds the cancellation from a CF-e document's bytes. Values are the first element the path
// names (CFe anywhere, then infCFe/ide/CNPJ, signAC, numeroCaixa, dest/CNPJ, dest/CPF); a
// document that is not well-formed gives empty values. The customer's CNPJ and CPF appear only
// when the CF-e has them.
Cancelamento cancelamentoDoCFe(const QByteArray& cfe);
