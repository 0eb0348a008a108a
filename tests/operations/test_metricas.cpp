// The metrics' text: valid in the exposition format whatever the device answered, one HELP and one
// TYPE per family, and each value read from its status field.
#include <QTest>

#include "operations/metricas.h"
#include "support/prometheus_texto.h"

namespace {

using Rotulos = QMap<QString, QString>;

// An MFE-layout status answer: the emulated device's values, with the fields given replaced.
Resposta status(const QMap<int, QString>& campos = {}) {
    // Fills a fixed-size list of 58 fields so that any index the overrides use exists. It sets
    // only the fields the metrics read and overlays the given fields last, so an override always
    // wins. The join plus a trailing '|' leaves an empty field at the end, the way the device's
    // answers end.
    QStringList f(58, QString());
    f[0] = QStringLiteral("123456");
    f[1] = QStringLiteral("10000");
    f[2] = QStringLiteral("Resposta com Sucesso");
    f[5] = QStringLiteral("900004019");
    f[15] = QStringLiteral("4 GBytes");
    f[16] = QStringLiteral("64 KBytes");
    f[18] = QStringLiteral("01.05.00");
    f[23] = QStringLiteral("20261213104518");
    f[26] = QStringLiteral("20300101");
    f[27] = QStringLiteral("0");
    f[28] = QStringLiteral("2");
    f[30] = QStringLiteral("3");
    f[31] = QStringLiteral("1");
    f[57] = QStringLiteral("7");
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) f[it.key()] = it.value();
    return Resposta(f.join(QLatin1Char('|')) + QLatin1Char('|'), QStringLiteral("123456"));
}

// Only the function and falha are set; codigo stays empty, so the entry counts under that falha's
// kind and never as an answered call.
JournalEntry falhou(const QString& falha) {
    JournalEntry e;
    e.funcao = QStringLiteral("ConsultarStatusOperacionalMFE");
    e.falha = falha;
    return e;
}

// What the text breaks, of the format or of the conventions every family of this program keeps;
// empty when nothing.
QString problemas(const prometheus_texto::Exposicao& x) {
    // Starts from the reader's own format errors, then adds this program's conventions family by
    // family, in the order the families first appeared in the text.
    QStringList p = x.erros;
    for (const QString& nome : x.ordem) {
        const auto& f = x.familias[nome];
        // Every family must carry the mfe_ prefix, including the journal's and the info family.
        if (!nome.startsWith(QLatin1String("mfe_"))) p << nome + QStringLiteral(": sem o prefixo mfe_");
        // The counts must be exactly one each: a second HELP or TYPE line for the same family is
        // reported even if the reader accepted it.
        if (f.linhasAjuda != 1 || f.linhasTipo != 1 || f.ajuda.isEmpty())
            p << nome + QStringLiteral(": sem um HELP e um TYPE");
        if (f.amostras.isEmpty()) p << nome + QStringLiteral(": sem amostras");
        // A counter's name ends in _total, and only a counter's.
        if ((f.tipo == QLatin1String("counter")) != nome.endsWith(QLatin1String("_total")))
            p << nome + QStringLiteral(": _total e o tipo não combinam");
        // Each sample must have a finite value and no timestamp of its own, so a scrape stamps it.
        for (const auto& a : f.amostras)
            if (a.comTimestamp || !std::isfinite(a.valor)) p << nome + QStringLiteral(": timestamp ou valor");
    }
    // Joining with line breaks makes the result empty exactly when no rule was broken, which is
    // what VALIDA tests for.
    return p.join(QLatin1Char('\n'));
}

}  // namespace

// Registers Resposta with the meta-type system so that a data table can carry whole answers as a
// column.
Q_DECLARE_METATYPE(Resposta)

// The text read strictly; the test fails when it breaks a rule.
#define VALIDA(x, texto)                            \
    const QString texto_##x = (texto);              \
    const auto x = prometheus_texto::le(texto_##x); \
    QVERIFY2(problemas(x).isEmpty(), qPrintable(problemas(x) + QLatin1Char('\n') + texto_##x))

class TestMetricas : public QObject {
    Q_OBJECT
private slots:
    // The device's times are its local times, read in this machine's zone (the test's: UTC-3).
    void valores_data() {
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<QString>("nome");
        // A double column cannot hold an empty optional, so NaN marks the rows where the family
        // must be absent; the slot tests it with isnan, because NaN never compares equal to
        // itself.
        QTest::addColumn<double>("valor");  // NaN: no such family
        const double nenhum = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("up") << status() << "mfe_up" << 1.0;
        // Field 27 is read as a plain number and passed through, so 2 and 10 in the next rows come
        // out unchanged.
        QTest::newRow("estado") << status() << "mfe_estado_operacao" << 0.0;
        QTest::newRow("bloqueado") << status({{27, "2"}}) << "mfe_estado_operacao" << 2.0;
        QTest::newRow("violado") << status({{27, "10"}}) << "mfe_estado_operacao" << 10.0;
        // An unreadable state removes the family altogether instead of reporting a zero, which
        // would read as a real state.
        QTest::newRow("estado ilegível") << status({{27, "x"}}) << "mfe_estado_operacao" << nenhum;
        QTest::newRow("pendentes") << status() << "mfe_cfe_pendentes" << 7.0;
        // A negative pending count is treated as unreadable, and the family is left out.
        QTest::newRow("pendentes negativos") << status({{57, "-1"}}) << "mfe_cfe_pendentes" << nenhum;
        // Field 23 is "20261213104518", that is 2026-12-13 10:45:18 local time. At UTC-3 this is
        // 13:45:18 UTC, which gives 1797169518.
        QTest::newRow("última transmissão")
            << status() << "mfe_ultima_transmissao_timestamp_seconds" << 1797169518.0;
        // Fourteen zeros mean the device never transmitted, so there is no timestamp to give.
        QTest::newRow("nunca transmitiu")
            << status({{23, "00000000000000"}}) << "mfe_ultima_transmissao_timestamp_seconds" << nenhum;
        QTest::newRow("transmissão ilegível")
            << status({{23, "2026121"}}) << "mfe_ultima_transmissao_timestamp_seconds" << nenhum;
        // Field 26 holds only a date, "20300101", read as local midnight. 2030-01-01 00:00 UTC is
        // 1893456000, and three hours more for UTC-3 makes 1893466800.
        QTest::newRow("vencimento do certificado")
            << status() << "mfe_certificado_vencimento_timestamp_seconds" << 1893466800.0;
        // Sizes use powers of 1024: field 16, "64 KBytes", gives 64×1024 = 65536, and field 15, "4
        // GBytes", gives 4×1024³ = 4294967296.
        QTest::newRow("memória usada") << status() << "mfe_memoria_usada_bytes" << 65536.0;
        QTest::newRow("memória total") << status() << "mfe_memoria_total_bytes" << 4294967296.0;
        // "3 MBytes" gives 3×1024² = 3145728; a bare number with no unit is taken as bytes.
        QTest::newRow("memória em MBytes")
            << status({{16, "3 MBytes"}}) << "mfe_memoria_usada_bytes" << 3145728.0;
        QTest::newRow("memória em bytes") << status({{16, "512"}}) << "mfe_memoria_usada_bytes" << 512.0;
        QTest::newRow("memória ilegível") << status({{15, "muita"}}) << "mfe_memoria_total_bytes" << nenhum;
        // Field 30 is passed through as its number, and a 0 is still a sample, not a missing
        // family.
        QTest::newRow("bateria externa") << status() << "mfe_bateria_externa" << 3.0;
        QTest::newRow("bateria removida") << status({{30, "0"}}) << "mfe_bateria_externa" << 0.0;
        QTest::newRow("alimentação") << status() << "mfe_alimentacao" << 1.0;
        QTest::newRow("alimentação USB") << status({{31, "3"}}) << "mfe_alimentacao" << 3.0;
        // A refusal or a busy device tells nothing of its state.
        const Resposta recusa(QStringLiteral("123456|10001|Codigo de ativacao invalido|||"));
        const Resposta ocupado(QStringLiteral("123456|10098|SAT em processamento|||"));
        QTest::newRow("código recusado") << recusa << "mfe_up" << 0.0;
        QTest::newRow("código recusado, sem estado") << recusa << "mfe_estado_operacao" << nenhum;
        QTest::newRow("ocupado") << ocupado << "mfe_up" << 0.0;
        QTest::newRow("ocupado, sem memória") << ocupado << "mfe_memoria_total_bytes" << nenhum;
        // A single field with no code at all is also down.
        QTest::newRow("sem código") << Resposta(QStringLiteral("Pastas do Integrador ausentes")) << "mfe_up"
                                    << 0.0;
        // The duration is not read from the answer; it is the 0.25 the slot hands to exposicao.
        QTest::newRow("duração") << status() << "mfe_consulta_duracao_seconds" << 0.25;
    }
    void valores() {
        QFETCH(Resposta, resposta);
        QFETCH(QString, nome);
        QFETCH(double, valor);
        // exposicao takes the answer, the call's duration and the journal's entries; the journal
        // is empty here, so only the status families are tested.
        VALIDA(x, metricas::exposicao({resposta, 0.25, {}}));
        // amostra may return null, so it is dereferenced only after QVERIFY2 has checked it.
        const auto* a = x.amostra(nome);
        // For NaN rows the whole family must be missing, not just one sample of it.
        if (std::isnan(valor)) {
            QVERIFY2(!x.familias.contains(nome), qPrintable(nome));
        } else {
            QVERIFY2(a, qPrintable(nome));
            QCOMPARE(a->valor, valor);
            // Each family whose value these rows read is a gauge, never a counter.
            QCOMPARE(x.familias[nome].tipo, QStringLiteral("gauge"));
        }
    }

    // No device reached: down, no duration, the journal's counts still there.
    void semDispositivo() {
        // With no answer and no duration, only the up family and the journal's counts are left.
        VALIDA(x, metricas::exposicao({std::nullopt, std::nullopt, {falhou("sem_biblioteca")}}));
        QCOMPARE(x.amostra(QStringLiteral("mfe_up"))->valor, 0.0);
        QVERIFY(!x.familias.contains(QStringLiteral("mfe_consulta_duracao_seconds")));
        QCOMPARE(x.amostra(QStringLiteral("mfe_diario_chamadas_falhas"), Rotulos{{"falha", "sem_biblioteca"}})
                     ->valor,
                 1.0);
        // Comparing the full order shows that no other family is emitted, and that mfe_up comes
        // first.
        QCOMPARE(x.ordem, QStringList({"mfe_up", "mfe_diario_chamadas_falhas"}));
    }

    // Every kind is there, zero included, so that a rate or an alert has a series from the start.
    void falhasPorTipo() {
        // An entry with a code and no falha counts under none of the kinds.
        JournalEntry respondida;
        respondida.codigo = QStringLiteral("10000");
        const QList<JournalEntry> diario{falhou("ocupado"), respondida, falhou("sem_resposta"),
                                         falhou("ocupado"), falhou("ilegivel")};
        VALIDA(x, metricas::exposicao({status(), 0.1, diario}));
        const auto& f = x.familias[QStringLiteral("mfe_diario_chamadas_falhas")];
        // There are four kinds, one sample each. sem_biblioteca appears with 0 even though no
        // entry names it.
        QCOMPARE(f.amostras.size(), 4);
        const QMap<QString, double> esperado{
            {"ocupado", 2}, {"sem_resposta", 1}, {"sem_biblioteca", 0}, {"ilegivel", 1}};
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
            QCOMPARE(x.amostra(f.amostras.first().nome, Rotulos{{"falha", it.key()}})->valor, it.value());
    }

    // Label values carry the device's texts escaped: a quote, a backslash, a line break do not break the
    // line.
    void rotulosEscapados() {
        // A quote, a backslash and a line break are the three characters the exposition format
        // escapes in a label value.
        const QString serie = QStringLiteral("90\"00\\4\n019");
        VALIDA(x, metricas::exposicao({status({{5, serie}}), 0.1, {}}));
        const auto& info = x.familias[QStringLiteral("mfe_info")];
        QCOMPARE(info.amostras.size(), 1);
        // Reading the label back equal to the raw string shows that each escape was written and
        // then undone.
        QCOMPARE(info.amostras.first().rotulos.value(QStringLiteral("numero_serie")), serie);
        QCOMPARE(info.amostras.first().rotulos.value(QStringLiteral("versao_sb")),
                 QStringLiteral("01.05.00"));
        // The info family also labels field 18's version and field 28's "2" without change.
        QCOMPARE(info.amostras.first().rotulos.value(QStringLiteral("ambiente")), QStringLiteral("2"));
    }

    // The reader of these tests refuses what the format does not allow.
    void leitorEstrito_data() {
        // Each row breaks one rule, so that problemas can rely on le to report what it does not
        // check itself.
        QTest::addColumn<QString>("texto");
        // The last line must end in a line break too.
        QTest::newRow("sem quebra no fim") << "# TYPE mfe_a gauge\nmfe_a 1";
        QTest::newRow("dois TYPE") << "# TYPE mfe_a gauge\n# TYPE mfe_a gauge\nmfe_a 1\n";
        QTest::newRow("dois HELP") << "# HELP mfe_a a\n# HELP mfe_a a\nmfe_a 1\n";
        QTest::newRow("TYPE depois") << "mfe_a 1\n# TYPE mfe_a gauge\n";
        QTest::newRow("tipo desconhecido") << "# TYPE mfe_a medidor\nmfe_a 1\n";
        // A family's samples must be contiguous; mfe_b between two mfe_a lines splits them.
        QTest::newRow("família separada") << "mfe_a 1\nmfe_b 1\nmfe_a{x=\"1\"} 2\n";
        // The same name with the same labels twice is a duplicate series.
        QTest::newRow("série repetida") << "mfe_a{x=\"1\"} 1\nmfe_a{x=\"1\"} 2\n";
        // Only a point is a decimal separator.
        QTest::newRow("valor com vírgula") << "mfe_a 0,5\n";
        QTest::newRow("aspas sem escape") << "mfe_a{x=\"a\"b\"} 1\n";
        // The only escapes allowed are backslash, quote and n; \t is not among them.
        QTest::newRow("escape desconhecido") << "mfe_a{x=\"a\\tb\"} 1\n";
        QTest::newRow("nome com hífen") << "mfe-a 1\n";
        // Blank lines are not allowed between samples.
        QTest::newRow("linha vazia") << "mfe_a 1\n\nmfe_b 1\n";
    }
    void leitorEstrito() {
        QFETCH(QString, texto);
        // The check is only that some error is reported, not which one.
        QVERIFY(!prometheus_texto::le(texto).erros.isEmpty());
    }
};

// Runs the slots with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestMetricas)
#include "test_metricas.moc"
