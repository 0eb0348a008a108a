// The operational-status listings, compared line for line with expected text kept beside the answers.
#include <QFile>
#include <QTest>

#include "core/ansi_codec.h"
#include "core/status_listing.h"

namespace {

QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(STATUS_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// The answer as the program holds it: the device's bytes read in the ANSI code page.
QString resposta(const QString& name) {
    return ansi::toUnicode(fixture(name + QStringLiteral(".resposta")));
}

QString texto(const QStringList& linhas) {
    return linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace

class TestStatusListing : public QObject {
    Q_OBJECT
private slots:
    // The memory fields in bytes, as the check, the metrics and the JSON read them: units by 1024,
    // and nothing for a text that is no size or a size past 64 bits.
    void memoryFieldInBytes_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<qint64>("bytes");  // -1: nothing
        QTest::newRow("kilobytes") << "64 KBytes" << qint64(65536);
        QTest::newRow("gigabytes") << "4 GBytes" << qint64(4) * 1024 * 1024 * 1024;
        QTest::newRow("bytes") << "512 Bytes" << qint64(512);
        QTest::newRow("number alone") << " 2048 " << qint64(2048);
        QTest::newRow("short unit") << "3MB" << qint64(3) * 1024 * 1024;
        QTest::newRow("past 64 bits") << "999999999999 TBytes" << qint64(-1);
        QTest::newRow("words") << "desconhecida" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void memoryFieldInBytes() {
        QFETCH(QString, campo);
        QFETCH(qint64, bytes);
        QCOMPARE(bytesDaMemoria(campo).value_or(-1), bytes);
    }

    void listingMatchesTheExpectedText_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("mfe");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* answer, bool mfe, const char* expected) {
            QTest::newRow(answer) << QString::fromLatin1(answer) << mfe << QString::fromLatin1(expected);
        };
        row("sat_completo", false, "sat_completo.sat.txt");
        row("sat_campos_estranhos", false, "sat_campos_estranhos.sat.txt");
        row("mfe_completo", true, "mfe_completo.mfe.txt");
        // The last field is listed whether or not a separator closes it.
        row("mfe_sem_separador_final", true, "mfe_completo.mfe.txt");
        row("mfe_campos_estranhos", true, "mfe_campos_estranhos.mfe.txt");
        row("mfe_bloqueio_sem_numero", true, "mfe_bloqueio_sem_numero.mfe.txt");
    }
    void listingMatchesTheExpectedText() {
        QFETCH(QString, answer);
        QFETCH(bool, mfe);
        QFETCH(QString, expected);
        const QString retorno = resposta(answer);
        const QStringList linhas = mfe ? listaStatusMFE(retorno) : listaStatusSAT(retorno);
        const QStringList esperadas = QString::fromUtf8(fixture(expected)).split(QLatin1Char('\n'));
        // Line by line first, so that a difference names its line.
        for (int i = 0; i < std::min(linhas.size(), esperadas.size()); ++i)
            QCOMPARE(QStringLiteral("%1: ").arg(i) + linhas[i], QStringLiteral("%1: ").arg(i) + esperadas[i]);
        QCOMPARE(texto(linhas), QString::fromUtf8(fixture(expected)));
    }

    void singleLines_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<bool>("mfe");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        const QString sat = resposta(QStringLiteral("sat_completo"));
        const QString mfe = resposta(QStringLiteral("mfe_completo"));
        QTest::newRow("IP: 25 full stops")
            << sat << false << 3 << QStringLiteral(" IP ......................... 192.168.0.10");
        QTest::newRow("longest label: one full stop")
            << sat << false << 20 << QStringLiteral(" Horário da ùltima comunic. . 31/01/2024 - 23:58:00");
        QTest::newRow("date and time")
            << sat << false << 13 << QStringLiteral(" Horário Atual .............. 31/01/2024 - 23:59:59");
        QTest::newRow("date") << sat << false << 21
                              << QStringLiteral(" Data de emissão do Cert. ... 15/01/2024");
        QTest::newRow("unblocked") << sat << false << 23
                                   << QStringLiteral(" Estado ..................... DESBLOQUEADO");
        QTest::newRow("violated") << mfe << true << 23
                                  << QStringLiteral(" Estado ..................... VIOLADO");
        QTest::newRow("UF") << mfe << true << 25 << QStringLiteral(" UF ......................... CE (23)");
        QTest::newRow("blocked for deactivation")
            << QStringLiteral("1|10000|ok|||") + QStringLiteral("|").repeated(22) + QStringLiteral("4")
            << false << 23 << QStringLiteral(" Estado ..................... BLOQUEIO PARA DESATIVACAO");
    }
    void singleLines() {
        QFETCH(QString, retorno);
        QFETCH(bool, mfe);
        QFETCH(int, line);
        QFETCH(QString, expected);
        const QStringList linhas = mfe ? listaStatusMFE(retorno) : listaStatusSAT(retorno);
        QVERIFY(line < linhas.size());
        QCOMPARE(linhas[line], expected);
    }

    void shortAnswersLeaveTheBlankLine_data() {
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QStringList>("sat");
        QTest::addColumn<QStringList>("mfe");
        const QStringList blank{QStringLiteral(" ")};
        QTest::newRow("five fields") << QStringLiteral("1|10000|ok||") << blank << blank;
        QTest::newRow("five fields and a separator") << QStringLiteral("1|10000|ok|||") << blank << blank;
        QTest::newRow("a single field") << QStringLiteral("Sem resposta") << blank << blank;
        QTest::newRow("serial number only")
            << QStringLiteral("1|10000|ok|||900004019")
            << QStringList{QStringLiteral(" "), QStringLiteral(" Número de Série ............ 900004019")}
            << QStringList{QStringLiteral(" "), QStringLiteral(" Número de Série ............ 900004019")};
    }
    void shortAnswersLeaveTheBlankLine() {
        QFETCH(QString, retorno);
        QFETCH(QStringList, sat);
        QFETCH(QStringList, mfe);
        QCOMPARE(listaStatusSAT(retorno), sat);
        QCOMPARE(listaStatusMFE(retorno), mfe);
    }

    // The items a reader that is no listing gets (the command line's JSON): the label and the value
    // the listing shows, a network configuration's document whole, a field past the labels nameless.
    void itemsBehindTheListing() {
        const QList<ItemStatus> itens = itensStatusMFE(resposta(QStringLiteral("mfe_completo")));
        QCOMPARE(linhasStatus(itens), listaStatusMFE(resposta(QStringLiteral("mfe_completo"))));
        const auto rede = std::find_if(itens.begin(), itens.end(), [](const ItemStatus& i) {
            return i.rotulo == QStringLiteral("Configuração da rede 1");
        });
        QVERIFY(rede != itens.end() && rede->abaixo);
        QVERIFY(valorCompleto(*rede).contains(QStringLiteral("<tipoInter>")));
        QVERIFY(!valorCompleto(*rede).startsWith(QLatin1Char(' ')));

        const QList<ItemStatus> sat = itensStatusSAT(QStringLiteral("1|10000|ok|||900004019"));
        QCOMPARE(sat.size(), 1);
        QCOMPARE(sat[0].rotulo, QStringLiteral("Número de Série"));
        QCOMPARE(valorCompleto(sat[0]), QStringLiteral("900004019"));
        QString longa = QStringLiteral("1|10000|ok||");
        for (int i = 5; i <= 58; ++i) longa += QStringLiteral("|v%1").arg(i);
        const ItemStatus ultimo = itensStatusSAT(longa).last();
        QCOMPARE(ultimo.rotulo, QString());
        QCOMPARE(ultimo.valor, QStringLiteral("v58"));
    }

    // The Wi-Fi, PPPoE and proxy passwords the device sends inside its network configurations are
    // shown masked, in the listing and in the items; the rest of the configuration reads as sent.
    void networkPasswordsMasked() {
        QStringList campos = resposta(QStringLiteral("mfe_completo")).split(QLatin1Char('|'));
        campos[33] = QStringLiteral(
            "<?xml version=\\\"1.0\\\"?><config><tipoInter>WIFI</tipoInter><SSID>loja</SSID>"
            "<seg>WPA-PERSONAL</seg><codigo>W1F1K3Y</codigo><tipoLan>PPPOE</tipoLan><usuario>u1</usuario>"
            "<senha>PPP0ES3NHA</senha><proxy>1</proxy><proxy_ip>10.0.0.1</proxy_ip>"
            "<proxy_senha>PR0XYS3NHA</proxy_senha></config>");
        const QString retorno = campos.join(QLatin1Char('|'));
        QString mostrado = listaStatusMFE(retorno).join(QLatin1Char('\n'));
        for (const ItemStatus& item : itensStatusMFE(retorno)) mostrado += valorCompleto(item);
        for (const char* segredo : {"W1F1K3Y", "PPP0ES3NHA", "PR0XYS3NHA", "claro</senha>"})
            QVERIFY2(!mostrado.contains(QLatin1String(segredo)), segredo);
        QVERIFY(mostrado.contains(QStringLiteral("<codigo>••••</codigo>")));
        QVERIFY(mostrado.contains(QStringLiteral("<proxy_senha>••••</proxy_senha>")));
        QVERIFY(mostrado.contains(QStringLiteral("<SSID>loja</SSID>")));
        QVERIFY(mostrado.contains(QStringLiteral("<usuario>u1</usuario>")));
    }

    // Past the last label at most kMaxCamposSemRotulo fields are listed, and one line counts the
    // rest: an answer of a million empty fields makes a listing of a page, not a million lines.
    void fieldsPastTheLabelsAreBounded_data() {
        QTest::addColumn<bool>("mfe");
        QTest::addColumn<QString>("retorno");
        QTest::addColumn<QString>("ultima");
        // "123|10000|ok" and the labelled fields up to field 57, empty; then n fields "x".
        const auto comExtras = [](int n) {
            QString r = QStringLiteral("123|10000|ok") + QString(57 - 2, QLatin1Char('|'));
            for (int i = 0; i < n; ++i) r += QStringLiteral("|x");
            return r;
        };
        // A million separators: fields 0 to 1,000,001 (the last one closes the answer), so
        // 1,000,002 - 58 - kMaxCamposSemRotulo are left out.
        const QString milhao = QStringLiteral("123|10000|ok") + QString(1000000, QLatin1Char('|'));
        for (const bool mfe : {false, true}) {
            const char* layout = mfe ? "MFE" : "SAT";
            QTest::addRow("%s, all listed", layout)
                << mfe << comExtras(kMaxCamposSemRotulo) << QStringLiteral(" x");
            QTest::addRow("%s, one more", layout)
                << mfe << comExtras(kMaxCamposSemRotulo + 1)
                << QStringLiteral(" (mais 1 campo sem rótulo, não listado)");
            QTest::addRow("%s, a million separators", layout)
                << mfe << milhao
                << QStringLiteral(" (mais %1 campos sem rótulo, não listados)")
                       .arg(1000002 - 58 - kMaxCamposSemRotulo);
        }
    }
    void fieldsPastTheLabelsAreBounded() {
        QFETCH(bool, mfe);
        QFETCH(QString, retorno);
        QFETCH(QString, ultima);
        const QStringList linhas = mfe ? listaStatusMFE(retorno) : listaStatusSAT(retorno);
        QCOMPARE(linhas.last(), ultima);
        QVERIFY2(linhas.size() <= 1 + 58 + kMaxCamposSemRotulo + 2,
                 qPrintable(QString::number(linhas.size())));
        // The items behind the listing are bounded alike (the report and the command line use them).
        QCOMPARE(linhasStatus(mfe ? itensStatusMFE(retorno) : itensStatusSAT(retorno)), linhas);
    }

    void federativeUnits() {
        QCOMPARE(UFPorCodigo(23), QStringLiteral("CE"));
        QCOMPARE(UFPorCodigo(53), QStringLiteral("DF"));
        QCOMPARE(UFPorCodigo(0), QStringLiteral("00"));
        QCOMPARE(UFPorCodigo(34), QStringLiteral("00"));
        QCOMPARE(UFPorCodigo(54), QString());
        QCOMPARE(UFPorCodigo(-1), QString());
    }
};

QTEST_GUILESS_MAIN(TestStatusListing)
#include "test_status_listing.moc"
