/*
 * Builds the inputs and the device that the emulator tests share. It holds the taxpayer,
 * software-house and signature values, sale and cancellation documents assembled as strings, a
 * network configuration, and a Device that owns an Emulator over a SQLite file in a fresh
 * temporary directory. Tests bring the device forward with activate, associate (which runs
 * activate first) or sell (which runs associate first), then send further commands through call or
 * raw, which give each command a new session number. storedBytes reads the database and its side
 * files from disk so tests can search what was actually written.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "emulator.h"

// A fresh emulated device in a temporary database, with the data of one taxpayer and one
// commercial application.
namespace emu_test {

// The activation code activate, associate and sell pass; tests that change codes use strings of
// their own.
inline const std::string kCode = "12345678";
inline const std::string kCnpj = "11222333000181";
inline const std::string kShCnpj = "16716114000172";
inline const std::string kOtherCnpj = "60701190000104";
// A 344-character signAC that associate registers and that saleXml and cancellationXml send unless
// told otherwise.
inline const std::string kSignature(344, 'S');
inline constexpr int kCuf = 23;

// A sale in the commercial application's layout; extra goes into infCFe after the items.
inline std::string saleXml(const std::string& items, const std::string& payment = "2000.00",
                           const std::string& sh = kShCnpj, const std::string& signature = kSignature,
                           const std::string& dest = "<dest/>") {
    // Items go between dest and total, so an empty items string gives a sale with no det elements;
    // the emitter CNPJ is always kCnpj, while software house, signAC, dest and payment can vary
    // per test.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe versaoDadosEnt=\"0.07\"><ide><CNPJ>" + sh +
           "</CNPJ><signAC>" + signature + "</signAC><numeroCaixa>099</numeroCaixa></ide><emit><CNPJ>" +
           kCnpj +
           "</CNPJ><IE>000000000000</IE><cRegTribISSQN>1</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>" +
           dest + items + "<total><vCFeLei12741>1.00</vCFeLei12741></total><pgto><MP><cMP>01</cMP><vMP>" +
           payment + "</vMP></MP></pgto></infCFe></CFe>";
}

// n fills both nItem and cProd, which is "00" followed by n, so item 1 has cProd 001 and item 12
// has 0012. extraProd lands inside prod after indRegra, as a vDesc discount does; the fixed
// "<indRegra>A</indRegra>" text is what itemValueFollowsIndRegra searches for to swap the rule.
inline std::string item(int n, const std::string& name, const std::string& qCom, const std::string& vUnCom,
                        const std::string& extraProd = {}) {
    return "<det nItem=\"" + std::to_string(n) + "\"><prod><cProd>00" + std::to_string(n) +
           "</cProd><xProd>" + name + "</xProd><CFOP>5001</CFOP><uCom>UN</uCom><qCom>" + qCom +
           "</qCom><vUnCom>" + vUnCom + "</vUnCom><indRegra>A</indRegra>" + extraProd +
           "</prod><imposto><vItem12741>1.00</vItem12741><ICMS><ICMS00><Orig>0</Orig><CST>00</"
           "CST><pICMS>12.00</pICMS>"
           "</ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>10.00</vBC><pPIS>0.0600</pPIS></PISAliq></"
           "PIS><COFINS>"
           "<COFINSAliq><CST>01</CST><vBC>10.00</vBC><pCOFINS>0.0400</pCOFINS></COFINSAliq></COFINS></"
           "imposto></det>";
}

inline std::string defaultSale() {
    // One item of 1 × 654.320, paid with the default 2000.00.
    return saleXml(item(1, "MiniPc Kodra", "1.0000", "654.320"));
}

// chCanc is written as given; the tests pass the sale's whole Id, CFe prefix included.
inline std::string cancellationXml(const std::string& chCanc, const std::string& sh = kShCnpj) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe chCanc=\"" + chCanc +
           "\"><ide><CNPJ>" + sh + "</CNPJ><signAC>" + kSignature +
           "</signAC><numeroCaixa>099</numeroCaixa></ide><emit></emit><dest></dest><total></total><infAdic></"
           "infAdic>"
           "</infCFe></CFeCanc>";
}

// A sale written by another party as the tax authority's public developer documents show it for
// homologation: their software house, signAC and taxpayer, laid out on lines with indentation.
inline std::string homologationSale() {
    // A raw string, so the newlines and indentation reach the parser as written; its software
    // house equals kShCnpj while its emitter differs from kCnpj.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<CFe>
  <infCFe versaoDadosEnt="0.07">
    <ide>
      <CNPJ>16716114000172</CNPJ>
      <signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC>
      <numeroCaixa>001</numeroCaixa>
    </ide>
    <emit>
      <CNPJ>61099008000141</CNPJ>
      <IE>111111111111</IE>
      <IM>123123</IM>
      <cRegTribISSQN>3</cRegTribISSQN>
      <indRatISSQN>N</indRatISSQN>
    </emit>
    <dest/>
    <det nItem="1">
      <prod>
        <cProd>0020</cProd>
        <cEAN>0012345678905</cEAN>
        <xProd>Trib ICMS Integral Aliquota 10.00% - PIS e COFINS cod 01 aliq 1.65% e 7.60%</xProd>
        <NCM>47061000</NCM>
        <CFOP>5001</CFOP>
        <uCom>kg</uCom>
        <qCom>1.0000</qCom>
        <vUnCom>5.75</vUnCom>
        <indRegra>A</indRegra>
      </prod>
      <imposto>
        <ICMS>
          <ICMS00>
            <Orig>0</Orig>
            <CST>00</CST>
            <pICMS>10.00</pICMS>
          </ICMS00>
        </ICMS>
        <PIS>
          <PISAliq>
            <CST>01</CST>
            <vBC>5.75</vBC>
            <pPIS>0.0165</pPIS>
          </PISAliq>
        </PIS>
        <COFINS>
          <COFINSAliq>
            <CST>01</CST>
            <vBC>5.75</vBC>
            <pCOFINS>0.0760</pCOFINS>
          </COFINSAliq>
        </COFINS>
      </imposto>
    </det>
    <total/>
    <pgto>
      <MP>
        <cMP>01</cMP>
        <vMP>10.00</vMP>
      </MP>
    </pgto>
    <infAdic>
      <infCpl>Venda de homologacao</infCpl>
    </infAdic>
  </infCFe>
</CFe>
)";
}

inline std::string dhcpConfig() {
    // Ethernet with DHCP and no proxy, the smallest configuration the tests send.
    return "<?xml version=\"1.0\" "
           "encoding=\"utf-8\"?><config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan>"
           "<proxy>0</proxy></config>";
}

// Everything SQLite keeps of a database on disk: the file and its write-ahead log.
inline QByteArray storedBytes(const std::string& databasePath) {
    // A side file that does not exist fails to open and is skipped, so the result is whatever is
    // on disk; the -journal suffix covers a rollback journal too.
    QByteArray bytes;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        QFile file(QString::fromStdString(databasePath) + QLatin1String(suffix));
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    return bytes;
}

struct Device {
    // Declared before emulator, so it is built first and destroyed last: the emulator closes its
    // database before the directory and the file are removed.
    QTemporaryDir dir;
    std::unique_ptr<mfe_emu::Emulator> emulator;
    // raw pre-increments this, so the first command uses session 101 and each later one the next
    // number; after a call it holds the number that call used.
    std::int32_t session = 100;

    Device() { emulator = std::make_unique<mfe_emu::Emulator>(path()); }
    std::string path() const { return (dir.path() + QStringLiteral("/device.sqlite")).toStdString(); }

    // The whole answer as text, for tests that compare it verbatim or split it their own way.
    QString raw(mfe_emu::Function f, std::vector<mfe_emu::Arg> args) {
        return QString::fromUtf8(emulator->call(f, ++session, args).text);
    }
    QStringList call(mfe_emu::Function f, std::vector<mfe_emu::Arg> args) {
        // QString::split keeps empty parts, so an answer ending in '|' yields a trailing empty
        // field and each index matches the field's position in the text.
        return raw(f, std::move(args)).split(u'|');
    }

    void activate() { call(mfe_emu::Function::AtivarSAT, {1, kCode, kCnpj, kCuf}); }
    void associate() {
        activate();
        // The second argument is the software-house CNPJ followed by the taxpayer's, 28 digits in
        // one string.
        call(mfe_emu::Function::AssociarAssinatura, {kCode, kShCnpj + kCnpj, kSignature});
    }
    // Associated device with one sale; returns the sale's answer.
    QStringList sell() {
        associate();
        return call(mfe_emu::Function::EnviarDadosVenda, {kCode, defaultSale()});
    }
};

}  // namespace emu_test
