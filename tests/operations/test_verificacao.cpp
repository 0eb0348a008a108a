// The health check: which state each finding of the operational status gives, and the worst wins.
#include <QTest>

#include "operations/verificacao.h"

namespace {

// An MFE-layout status answer with the fields the check reads set; the others hold plain values.
QString status(const QString& ultimaTransmissao, const QString& vencimento, const QString& estado,
               const QString& pendentes) {
    // Fifty-eight fields, with a trailing separator added after joining; code 10000 in field 1 is
    // the success answer, and only fields 23, 26, 27 and 57 carry the values that vary between
    // rows.
    QStringList f(58, QStringLiteral("x"));
    f[0] = QStringLiteral("123456");
    f[1] = QStringLiteral("10000");
    f[2] = QStringLiteral("Resposta com Sucesso");
    f[3] = f[4] = QString();
    f[23] = ultimaTransmissao;
    f[26] = vencimento;
    f[27] = estado;
    f[57] = pendentes;
    return f.join(QLatin1Char('|')) + QLatin1Char('|');
}

// Fixed reference time for every row: 12/06/2026 12:00 is exactly three days before it, 01/06/2026
// 12:00 is fourteen, and 15/07/2026 is thirty days ahead.
const QDateTime kAgora(QDate(2026, 6, 15), QTime(12, 0));

}  // namespace

class TestVerificacao : public QObject {
    Q_OBJECT
private slots:
    void estados_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("motivos");
        using E = verificacao::Estado;
        // The baseline: transmitted a day ago, certificate far off, state 0, nothing pending.
        const QString ok = status("20260614120000", "20300101", "0", "0");
        QTest::newRow("em ordem") << ok << int(E::OK) << QStringList{};
        // An all-zero timestamp reads as never having transmitted, not as an unreadable field.
        QTest::newRow("nunca transmitiu, nada pendente")
            << status("00000000000000", "20300101", "0", "0") << int(E::OK) << QStringList{};
        // Three days is the limit: exactly three days ago is still fine, a second more is not.
        QTest::newRow("transmissão no limite")
            << status("20260612120000", "20300101", "0", "0") << int(E::OK) << QStringList{};
        QTest::newRow("transmissão antiga")
            << status("20260601120000", "20300101", "0", "0") << int(E::WARNING)
            << QStringList{"última transmissão há 14 dias"};
        // Twenty pending is still OK and twenty-one warns, so pending warns only above its default
        // limit.
        QTest::newRow("pendentes no limite")
            << status("20260614120000", "20300101", "0", "20") << int(E::OK) << QStringList{};
        QTest::newRow("pendentes demais") << status("20260614120000", "20300101", "0", "21")
                                          << int(E::WARNING) << QStringList{"21 CF-e pendentes de envio"};
        // From 15/06 to 15/07 is thirty days, and that still warns, so the certificate warns at
        // its limit, not only below it.
        QTest::newRow("certificado a vencer")
            << status("20260614120000", "20260715", "0", "0") << int(E::WARNING)
            << QStringList{"certificado vence em 30 dias"};
        QTest::newRow("certificado vencido")
            << status("20260614120000", "20260610", "0", "0") << int(E::WARNING)
            << QStringList{"certificado vencido em 10/06/2026"};
        // State 1 and state 2 are both blocks with different causes, and state 10 is a violated
        // device; each of these is CRITICAL.
        QTest::newRow("bloqueado") << status("20260614120000", "20300101", "1", "0") << int(E::CRITICAL)
                                   << QStringList{"MFE bloqueado (BLOQUEIO SEFAZ)"};
        QTest::newRow("violado") << status("20260614120000", "20300101", "10", "0") << int(E::CRITICAL)
                                 << QStringList{"MFE violado"};
        // The heaviest finding decides and comes first.
        QTest::newRow("bloqueado e pendentes")
            << status("20260614120000", "20300101", "2", "99") << int(E::CRITICAL)
            << QStringList{"MFE bloqueado (BLOQUEIO CONTRIBUINTE)", "99 CF-e pendentes de envio"};
        // A timestamp that doesn't parse makes the state UNKNOWN, not a warning.
        QTest::newRow("campos ilegíveis") << status("ontem", "20300101", "0", "0") << int(E::UNKNOWN)
                                          << QStringList{"horário da última transmissão ilegível"};
        // Values the device cannot mean: nothing is known of what they stand for.
        QTest::newRow("pendentes negativos")
            << status("20260614120000", "20300101", "0", "-500") << int(E::UNKNOWN)
            << QStringList{"quantidade de CF-e pendentes impossível (-500)"};
        QTest::newRow("pendentes vazios") << status("20260614120000", "20300101", "0", "") << int(E::UNKNOWN)
                                          << QStringList{"quantidade de CF-e pendentes ilegível"};
        // A count too big for an int is reported as unreadable, not as impossible.
        QTest::newRow("pendentes além do inteiro")
            << status("20260614120000", "20300101", "0", "99999999999") << int(E::UNKNOWN)
            << QStringList{"quantidade de CF-e pendentes ilegível"};
        // A transmission dated far in the future is impossible, and the reason quotes the parsed
        // date.
        QTest::newRow("transmissão em 2099")
            << status("20990101000000", "20300101", "0", "0") << int(E::UNKNOWN)
            << QStringList{"horário da última transmissão no futuro (01/01/2099 00:00:00)"};
        // The device's clock may run up to a day ahead of this machine's.
        QTest::newRow("transmissão um dia adiante")
            << status("20260616120000", "20300101", "0", "0") << int(E::OK) << QStringList{};
        // 16/06/2026 12:00:00 is exactly one day past the reference time and passes; one second
        // more is beyond the tolerance.
        QTest::newRow("transmissão um dia e um segundo adiante")
            << status("20260616120001", "20300101", "0", "0") << int(E::UNKNOWN)
            << QStringList{"horário da última transmissão no futuro (16/06/2026 12:00:01)"};
        // Month 13, day 32 and hour 25 make no real date, so the field counts as unreadable.
        QTest::newRow("data inexistente") << status("20261332250000", "20300101", "0", "0") << int(E::UNKNOWN)
                                          << QStringList{"horário da última transmissão ilegível"};
        QTest::newRow("transmissão vazia") << status("", "20300101", "0", "0") << int(E::UNKNOWN)
                                           << QStringList{"horário da última transmissão ilegível"};
        QTest::newRow("certificado ilegível") << status("20260614120000", "2030", "0", "0") << int(E::UNKNOWN)
                                              << QStringList{"vencimento do certificado ilegível"};
        QTest::newRow("estado negativo") << status("20260614120000", "20300101", "-1", "0") << int(E::UNKNOWN)
                                         << QStringList{"estado de operação impossível (-1)"};
        QTest::newRow("impossíveis juntos")
            << status("20990101000000", "20300101", "0", "-500") << int(E::UNKNOWN)
            << QStringList{
                   "horário da última transmissão no futuro "
                   "(01/01/2099 00:00:00)",
                   "quantidade de CF-e pendentes impossível (-500)"};
        // A real finding of another field outweighs an impossible value.
        QTest::newRow("bloqueado e pendentes negativos")
            << status("20260614120000", "20300101", "1", "-500") << int(E::CRITICAL)
            << QStringList{"MFE bloqueado (BLOQUEIO SEFAZ)",
                           "quantidade de CF-e pendentes impossível (-500)"};
        // The SAT layout ends at the state in field 27, so the pending field 57 is absent and is
        // reported as unreadable.
        QTest::newRow("leiaute SAT, sem pendentes")
            << QStringLiteral(
                   "1|10000|ok|||a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|20260614120000|x|y|20300101|0")
            << int(E::UNKNOWN) << QStringList{"quantidade de CF-e pendentes ilegível"};
        // A device busy with a sale is not down.
        QTest::newRow("ocupado") << QStringLiteral("123456|10098|SAT em processamento||") << int(E::WARNING)
                                 << QStringList{"MFE ocupado"};
        // An empty answer means no communication and is CRITICAL.
        QTest::newRow("sem resposta")
            << QString() << int(E::CRITICAL) << QStringList{"sem comunicação com o MFE"};
        // Code 10001 refuses the activation code: the device answered, so the state is UNKNOWN,
        // not a failure.
        QTest::newRow("código recusado")
            << QStringLiteral("123456|10001|Codigo invalido||") << int(E::UNKNOWN)
            << QStringList{"código de ativação recusado pelo MFE"};
        // Any other non-success code is CRITICAL, and the reason carries the code.
        QTest::newRow("erro do MFE") << QStringLiteral("123456|10099|Erro||") << int(E::CRITICAL)
                                     << QStringList{"MFE fora de operação (10099)"};
    }
    void estados() {
        QFETCH(QString, retorno);
        QFETCH(int, estado);
        QFETCH(QStringList, motivos);
        // Default limits and the fixed reference time keep every day count in the rows
        // reproducible.
        const verificacao::Veredito r =
            verificacao::avalia(Resposta(retorno), verificacao::Limites{}, kAgora);
        QCOMPARE(int(r.estado), estado);
        QCOMPARE(r.motivos, motivos);
    }

    void limitesDados() {
        // Last transmission five days back, five pending, certificate due in sixteen days: limits
        // of 5, 5 and 15 pass all three, while 4, 4 and 16 trip each one, reported in field order.
        const Resposta r(status("20260610120000", "20260701", "0", "5"));
        QCOMPARE(verificacao::avalia(r, {5, 5, 15}, kAgora).estado, verificacao::Estado::OK);
        QCOMPARE(verificacao::avalia(r, {4, 4, 16}, kAgora).motivos,
                 (QStringList{"última transmissão há 5 dias", "5 CF-e pendentes de envio",
                              "certificado vence em 16 dias"}));
    }

    // The access's word on what came decides over the text: the exchange's busy text at its deadline
    // is no busy device.
    void falhas_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<int>("falha");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("motivos");
        using E = verificacao::Estado;
        using F = FalhaChamada;
        // The text a busy device sends; the rows below pair it with different failure kinds.
        const QString ocupado = QStringLiteral("000001|10098|SAT em processamento. Tente novamente.||");
        QTest::newRow("ocupado") << ocupado << int(F::Ocupado) << int(E::WARNING)
                                 << QStringList{"MFE ocupado"};
        // The same busy text with SemResposta is a lost exchange, so the result is CRITICAL, not a
        // warning.
        QTest::newRow("sem resposta a tempo")
            << ocupado << int(F::SemResposta) << int(E::CRITICAL) << QStringList{"sem comunicação com o MFE"};
        // The library's own text becomes the reason, with its line breaks collapsed to single
        // spaces; its ";" is kept here and only resumo replaces it.
        QTest::newRow("sem pastas do Integrador")
            << QStringLiteral("Diretórios do Integrador não estão presentes.\n\rVerifique; instale.")
            << int(F::SemBiblioteca) << int(E::UNKNOWN)
            << QStringList{"Diretórios do Integrador não estão presentes. Verifique; instale."};
        QTest::newRow("ilegível") << QStringLiteral("resposta sem separadores") << int(F::Ilegivel)
                                  << int(E::CRITICAL) << QStringList{"resposta ilegível do MFE"};
        // Told by the text alone.
        QTest::newRow("ilegível, pelo texto") << QStringLiteral("resposta sem separadores") << int(F::Nenhuma)
                                              << int(E::CRITICAL) << QStringList{"resposta ilegível do MFE"};
    }
    void falhas() {
        QFETCH(QString, retorno);
        QFETCH(int, falha);
        const verificacao::Veredito r = verificacao::avalia(
            Resposta(retorno, QStringLiteral("1"), FalhaChamada(falha)), verificacao::Limites{}, kAgora);
        QTEST(int(r.estado), "estado");
        QTEST(r.motivos, "motivos");
    }

    // Several reasons on one line, heaviest first and in the fields' order at equal weight; never a
    // ";", which monitoring engines take for a separator.
    void resumo() {
        // An empty verdict counts as OK and gets the fixed in-operation text.
        QCOMPARE(verificacao::resumo({}), QStringLiteral("MFE OK - em operação"));
        QCOMPARE(verificacao::resumo({verificacao::Estado::WARNING, {"a", "b"}, {}}),
                 QStringLiteral("MFE WARNING - a, b"));
        // Each ";" in a reason becomes ",", so the summary stays one field for the monitor.
        QCOMPARE(verificacao::resumo({verificacao::Estado::UNKNOWN, {"x; y"}, {}}),
                 QStringLiteral("MFE UNKNOWN - x, y"));
    }

    // The performance data: what the status measures with the warning thresholds, then the duration.
    void desempenho() {
        // Transmission at 11/06 00:00 is 4.5 days before the reference, shown with two decimals;
        // the certificate on 01/07 is sixteen days off, against a range of 30.
        QString retorno = status("20260611000000", "20260701", "0", "25");
        QStringList f = retorno.split(QLatin1Char('|'));
        // Setting fields 15 and 16 gives total and used memory, which show up in bytes as used
        // value and maximum: 64 KBytes is 65536 and 4 GBytes is 4294967296.
        f[15] = QStringLiteral("4 GBytes");
        f[16] = QStringLiteral("64 KBytes");
        const verificacao::Veredito r = verificacao::avalia(Resposta(f.join(QLatin1Char('|'))), {}, kAgora);
        QCOMPARE(
            verificacao::desempenho(r, {}, 0.25),
            QStringLiteral("pendentes=25;20;;0 dias_sem_transmissao=4.50;3;;0 dias_certificado=16;@~:30;; "
                           "memoria_usada=65536B;;;0;4294967296 duracao=0.250s;;;0"));
        // The detail lines give the same measures in readable form, in the same order.
        QCOMPARE(
            r.medidas.detalhes,
            (QStringList{"Última transmissão: 11/06/2026 00:00:00", "CF-e pendentes de envio: 25",
                         "Vencimento do certificado: 01/07/2026", "Memória usada: 64 KBytes de 4 GBytes"}));
        // Nothing measured (no answer): the duration alone.
        QCOMPARE(verificacao::desempenho(verificacao::avalia(Resposta(), {}, kAgora), {}, 1),
                 QStringLiteral("duracao=1.000s;;;0"));
    }
};

QTEST_GUILESS_MAIN(TestVerificacao)
#include "test_verificacao.moc"
