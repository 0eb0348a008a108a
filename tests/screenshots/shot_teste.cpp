// The tests page: the end-to-end test, then (with the administrator controls shown) a sale, its
// cancellation and the lookup of the sale's session.
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>

#include "pages/ffimafim.h"
#include "pages/pagina_teste.h"
#include "screenshot_prompter.h"
#include "shell/fativacao.h"
#include "shell/fvalida.h"
#include "shell/labelled_edit.h"
#include "shell/masked_edit.h"
#include "shot_registry.h"
#include "support/controls.h"

namespace {

// The activation code that every queued answer types into the code prompt, and that is passed to
// the driver's activation and association calls, so both paths use the same code.
const QString kCodigo = QStringLiteral("12345678");

// Reads a field of the window's cds() record as text. An empty value falls back to padrao, so the
// step can also run on a device that no earlier step configured: an empty "CNPJSH" gives
// "16716114000172".
QString valor(TFAtivacao& w, const char* field, const QString& padrao) {
    const QString v = w.cds().fieldAsString(QLatin1String(field));
    return v.isEmpty() ? padrao : v;
}

// Where the earlier steps have not activated and associated the device, this step does it itself,
// straight through the emulated driver library in the program's folder.
void preparaEquipamento(TFAtivacao& w, const QString& cnpj, const QString& cnpjSh,
                        const QString& assinatura) {
    // The library is looked up in the program's folder, under the unversioned libmfe.so name. Both
    // calls below go straight to it and bypass the window.
    QLibrary lib(QDir(w.programFolder()).filePath(QStringLiteral("libmfe.so")));
    using Ativar = const char* (*)(int, int, const char*, const char*, int);
    using Associar = const char* (*)(int, const char*, const char*, const char*);
    auto ativar = reinterpret_cast<Ativar>(lib.resolve("AtivarSAT"));
    auto associar = reinterpret_cast<Associar>(lib.resolve("AssociarAssinatura"));
    // If either symbol is missing from the library, nothing is done and the step goes on with the
    // device as it is.
    if (!ativar || !associar) return;
    const QByteArray resposta(
        ativar(7001, 1, kCodigo.toLatin1().constData(), cnpj.toLatin1().constData(), 35));
    // Association follows only an answer that contains the code |04000|. Any other answer leaves
    // the device untouched.
    if (!resposta.contains("|04000|")) return;  // activated before, by the activation step
    // The software house CNPJ and the contributor CNPJ go as one string, software house first.
    // With the fallbacks this is "16716114000172" followed by "11222333000181".
    associar(7002, kCodigo.toLatin1().constData(), (cnpjSh + cnpj).toLatin1().constData(),
             assinatura.toLatin1().constData());
}

// Queues the answer to the next code prompt, typing kCodigo and confirming. It is called before
// each click that opens the prompt, so the answer is already waiting when the dialog appears.
void codigo(ShotContext& c) {
    c.prompter.queueDialog([](QDialog& d) {
        static_cast<TFValida&>(d).EdtCodigo->setText(kCodigo);
        static_cast<TFValida&>(d).BtnTrocarCod->click();
    });
}

QByteArray venda(const QString& cnpj, const QString& cnpjSh, const QString& assinatura) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe versaoDadosEnt=\"0.07\"><ide><CNPJ>" +
           cnpjSh.toLatin1() + "</CNPJ><signAC>" + assinatura.toLatin1() +
           "</signAC><numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>" + cnpj.toLatin1() +
           "</CNPJ><IE>000000000000</IE><cRegTribISSQN>1</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>"
           "<dest><CPF>11144477735</CPF></dest><det nItem=\"1\"><prod><cProd>001</cProd><xProd>Caf\xC3\xA9 "
           "expresso</xProd><CFOP>5001</CFOP><uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>4.50</vUnCom>"
           "<indRegra>A</indRegra></prod><imposto><vItem12741>0.90</vItem12741><ICMS><ICMS00><Orig>0</Orig>"
           "<CST>00</CST><pICMS>12.00</pICMS></ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>9.00</vBC>"
           "<pPIS>0.0600</pPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>9.00</vBC>"
           "<pCOFINS>0.0400</pCOFINS></COFINSAliq></COFINS></imposto></det><total><vCFeLei12741>0.90"
           "</vCFeLei12741></total><pgto><MP><cMP>01</cMP><vMP>10.00</vMP></MP></pgto></infCFe></CFe>";
}

}  // namespace

// Order 70 runs after the status and log steps. The step reads the device data, prepares the
// device, runs the end-to-end test, then sells, cancels and looks up a session.
static RegisterShot testes{
    70, "testes", [](ShotContext& c) {
        TFAtivacao& w = c.window;
        control<QPushButton>(w, "BtnTestefimafim")->click();
        PaginaTeste& p = *w.pagina<PaginaTeste>();
        const QString cnpj = valor(w, "CNPJContribuinte", QStringLiteral("11222333000181"));
        const QString cnpjSh = valor(w, "CNPJSH", QStringLiteral("16716114000172"));
        // With no signature on record, 344 'S' characters are used.
        const QString assinatura = valor(w, "Assinatura", QString(344, QLatin1Char('S')));
        // Runs before the end-to-end test, so the test finds the device activated and associated
        // even when earlier steps did not do it.
        preparaEquipamento(w, cnpj, cnpjSh, assinatura);

        // Two dialogs are answered in the order they open: first the code prompt, then the
        // end-to-end form. The form is filled with the CNPJ, saved as a picture while still open,
        // and then confirmed.
        control<QPushButton>(w, "BtnTestefimafim")->click();
        codigo(c);
        c.prompter.queueDialog([cnpj, &c](QDialog& d) {
            auto& f = static_cast<TFFimAFim&>(d);
            f.EdtCNPJContrib2->setDigits(cnpj);
            c.save(QStringLiteral("07-fimafim-dados-") + c.mode);
            f.BtnOk->click();
        });
        p.BtnTesteAtivacao->click();
        c.save(QStringLiteral("07-fimafim-") + c.mode);

        // The sale, cancellation and session buttons are used only while the administrator
        // controls are shown. The command-line setting is put back at the end.
        p.setAdministrador(true);
        // Files named from the program's folder, so the pictures show no temporary path.
        const QString anterior = QDir::currentPath();
        // Relative names (venda.xml, CFe.xml, vendida.xml) now resolve in the program's folder.
        // The previous folder is restored at the end.
        QDir::setCurrent(w.programFolder());
        const QString arquivo = QStringLiteral("venda.xml");
        QFile file(arquivo);
        // If the file cannot be opened, nothing is written and the step still goes on to send.
        if (file.open(QIODevice::WriteOnly)) file.write(venda(cnpj, cnpjSh, assinatura));
        file.close();
        control<QPushButton>(w, "BtnTestefimafim")->click();
        control<LabelledEdit>(w, "LblCFeFile")->setText(arquivo);
        codigo(c);
        // The sale's session number is taken right after this call, before the cancellation
        // replaces the window's last answer.
        control<QPushButton>(w, "BitBtn10")->click();
        const QString sessaoVenda = w.ultimaResposta().numSessao();
        c.save(QStringLiteral("08-venda-") + c.mode);

        const QString vendida = QStringLiteral("vendida.xml");
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(vendida);
        QFile::copy(QStringLiteral("CFe.xml"), vendida);
        control<LabelledEdit>(w, "LblCFeFile")->setText(vendida);
        codigo(c);
        control<QPushButton>(w, "BitBtn8")->click();
        c.save(QStringLiteral("09-cancelamento-") + c.mode);

        // The lookup is given the sale's session, not the cancellation's.
        p.Edit1->setText(sessaoVenda);
        codigo(c);
        p.BitBtn7->click();
        c.save(QStringLiteral("10-consulta-sessao-") + c.mode);
        // Puts back the administrator setting from the command line and the working folder, so the
        // window and the process end as they began.
        p.setAdministrador(w.linhaDeComando().administrador);
        QDir::setCurrent(anterior);
    }};
