// Reading device responses: fields, absent fields, numbers, result-code tables and the usual messages.
#include <QTest>

#include "core/codigo_ativacao.h"
#include "core/resposta.h"
#include "core/tabela_resultados.h"

// Each slot pair below is a Qt data-driven test: the _data slot adds the columns and rows, and the
// slot of the same name runs once per row and takes its values with QFETCH.
class TestResposta : public QObject {
    Q_OBJECT
private slots:
    // Fields count from 0, split at "|". So "1|04000|Ativado||" has fields 0 to 4: index 1 is
    // "04000", index 3 and index 4 are present but empty, and index 5 is absent.
    void fields_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("inteiro");  // -1: not a number
        QTest::newRow("code") << "1|04000|Ativado||" << 1 << true << "04000" << 4000;
        QTest::newRow("empty field kept") << "1|04000|Ativado||" << 3 << true << "" << -1;
        QTest::newRow("trailing separator is a last empty field")
            << "1|04000|Ativado||" << 4 << true << "" << -1;
        QTest::newRow("past the end") << "1|04000|Ativado||" << 5 << false << "" << -1;
        // An empty response has no fields at all, not one empty field 0.
        QTest::newRow("empty response") << "" << 0 << false << "" << -1;
        // A text with no separator has no field 1, so a plain library message is never taken for a
        // result code.
        QTest::newRow("single text") << "Sem resposta" << 1 << false << "" << -1;
        QTest::newRow("utf-8 re-read") << QString::fromLatin1("1|10000|Opera\xC3\xA7\xC3\xA3o") << 2 << true
                                       << QStringLiteral("Operação") << -1;
        // texto keeps the blanks as sent, while inteiro ignores them around the digits. A field
        // with any other non-digit, as "7a", gives no number.
        QTest::newRow("number with blanks") << "1|2| 7 " << 2 << true << " 7 " << 7;
        QTest::newRow("not a number") << "1|2|7a" << 2 << true << "7a" << -1;
        // A negative index gives an absent field, an empty text and no number, with no failure.
        QTest::newRow("negative index") << "1|2" << -1 << false << "" << -1;
    }
    // The three readers are checked on the same row: campo tells presence, texto falls back to ""
    // and inteiro to nothing, shown here as -1.
    void fields() {
        QFETCH(QString, retorno);
        QFETCH(int, index);
        QFETCH(bool, present);
        QFETCH(QString, texto);
        QFETCH(int, inteiro);
        const Resposta r(retorno);
        QCOMPARE(r.campo(index).has_value(), present);
        QCOMPARE(r.texto(index), texto);
        QCOMPARE(r.inteiro(index).value_or(-1), inteiro);
    }

    // ocupado on a code alone needs exactly five digits ending in "098". The first two digits can
    // be any, as 04 and 12 show, so six characters, letters or an empty code are never busy.
    void busyCodes_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("ocupado");
        QTest::newRow("activation") << "04098" << true;
        QTest::newRow("network") << "12098" << true;
        QTest::newRow("success") << "04000" << false;
        QTest::newRow("too long") << "104098" << false;
        QTest::newRow("not digits") << "ab098" << false;
        QTest::newRow("empty") << "" << false;
    }
    void busyCodes() {
        QFETCH(QString, codigo);
        QFETCH(bool, ocupado);
        QCOMPARE(TabelaResultados::ocupado(codigo), ocupado);
    }

    // mensagem looks up field 1 of the response. A listed code gives its text; a busy code missing
    // from the table gives the fallback passed in; any other code, or a response without field 1,
    // gives nothing.
    void resultTable_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QString>("mensagem");  // empty: the table has none
        QTest::newRow("known code") << "1|04000|ok" << QStringLiteral("Ativado");
        QTest::newRow("busy code, not in the table") << "1|04098|SAT em processamento."
                                                     << "FALHA";
        QTest::newRow("unknown code") << "1|04003|outra coisa"
                                      << "";
        QTest::newRow("no code") << "texto da biblioteca"
                                 << "";
    }
    void resultTable() {
        QFETCH(QString, retorno);
        QFETCH(QString, mensagem);
        // The table is built from code and message pairs; "04098" is deliberately not among them.
        const TabelaResultados tabela{{"04000", "Ativado"}, {"04001", "Falha"}};
        QCOMPARE(tabela.mensagem(Resposta(retorno), QStringLiteral("FALHA")).value_or(QString()), mensagem);
    }

    // A table of one function counts only that function's busy code; a table of any function, and
    // ocupado for a code alone, every function's.
    void busyCodeOfOneFunction_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<bool>("daFuncao");
        QTest::addColumn<bool>("deQualquer");
        QTest::newRow("its own") << "1|08098|ocupado" << true << true;
        QTest::newRow("another function's") << "1|04098|ocupado" << false << true;
        QTest::newRow("not busy") << "1|08000|ok" << false << false;
        QTest::newRow("no code") << "texto" << false << false;
    }
    void busyCodeOfOneFunction() {
        QFETCH(QString, retorno);
        QFETCH(bool, daFuncao);
        QFETCH(bool, deQualquer);
        // A table made with "08" and no messages knows only the busy code 08098. The default table
        // treats any function's busy code as busy. The has_value check shows that mensagem then
        // answers only for that function's own busy code.
        const TabelaResultados daConsulta{"08", {}};
        const TabelaResultados qualquer{};
        const Resposta r(retorno);
        QCOMPARE(daConsulta.ocupado(r), daFuncao);
        QCOMPARE(qualquer.ocupado(r), deQualquer);
        QCOMPARE(daConsulta.mensagem(r, QStringLiteral("FALHA")).has_value(), daFuncao);
    }

    // codigoEMensagem joins field 1 and field 2 as "code: text". codigoAvisoEMensagem takes field
    // 3 as the message and field 2 as a warning. For example, "1|13001|0101|Falha" gives "13001:
    // [0101] Falha", while warning "0000" is dropped, giving "13000: Assinatura associada".
    void composedMessages_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QString>("codigoMensagem");
        QTest::addColumn<QString>("codigoAviso");
        QTest::newRow("no warning") << "1|13000|0000|Assinatura associada"
                                    << "13000: 0000"
                                    << "13000: Assinatura associada";
        QTest::newRow("warning in brackets") << "1|13001|0101|Falha"
                                             << "13001: 0101"
                                             << "13001: [0101] Falha";
        // Field 3 here is empty, so the bracketed warning is followed by a single space and
        // nothing else.
        QTest::newRow("busy answer of the exchange") << "1|13098|SAT em processamento. Tente novamente.|"
                                                     << "13098: SAT em processamento. Tente novamente."
                                                     << "13098: [SAT em processamento. Tente novamente.] ";
        // "-": no message, the reading ends there.
        QTest::newRow("no message field") << "1|16000"
                                          << "-"
                                          << "-";
        // With no field 3 only the warning form is missing; the plain form still reads field 2.
        QTest::newRow("no association message") << "1|13000|0000"
                                                << "13000: 0000"
                                                << "-";
        QTest::newRow("no code") << "erro"
                                 << "-"
                                 << "-";
    }
    void composedMessages() {
        QFETCH(QString, retorno);
        QFETCH(QString, codigoMensagem);
        QFETCH(QString, codigoAviso);
        QCOMPARE(codigoEMensagem(Resposta(retorno)).value_or(QStringLiteral("-")), codigoMensagem);
        QCOMPARE(codigoAvisoEMensagem(Resposta(retorno)).value_or(QStringLiteral("-")), codigoAviso);
    }

    // trimCode strips spaces, tabs, CR and LF only at the ends. codigoCurto is true when the
    // trimmed code has fewer than eight characters, and an inner blank still counts toward the
    // eight.
    void codeRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<bool>("curto");
        QTest::newRow("eight") << "12345678"
                               << "12345678" << false;
        QTest::newRow("seven") << "1234567"
                               << "1234567" << true;
        QTest::newRow("blanks do not count") << "  1234567\t\r\n"
                                             << "1234567" << true;
        QTest::newRow("inner blank counts") << " 1234 678 "
                                            << "1234 678" << false;
        QTest::newRow("empty") << ""
                               << "" << true;
    }
    void codeRule() {
        QFETCH(QString, typed);
        QFETCH(QString, trimmed);
        QFETCH(bool, curto);
        QCOMPARE(trimCode(typed), trimmed);
        QCOMPARE(codigoCurto(typed), curto);
    }
};

// QTEST_GUILESS_MAIN builds a main on QCoreApplication, and the .moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_GUILESS_MAIN(TestResposta)
#include "test_resposta.moc"
