// Measures what large and deep documents cost: the indented listing of a deep end-to-end test
// answer, reading the key of a deep CF-e for a cancellation, and showing a sale answer that carries
// a large CF-e; each against the code it replaced, in the same run. Every case runs in a process of
// its own, so that its peak memory is its own and a baseline that runs out of memory ends only
// itself. Run from a Release build; see README.md.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <cstdio>
#include <new>

#include "core/ansi_codec.h"
#include "core/documentos_venda.h"
#include "core/input_helpers.h"
#include "core/resposta.h"
#include "core/resposta_documento.h"
#include "document_baseline.h"
#include "page_driver.h"
#include "pages/pagina_teste.h"
#include "process_memory.h"
#include "sample_documents.h"
#include "shell/fixed_pitch_memo.h"
#include "shell/labelled_edit.h"

namespace {

constexpr std::int64_t kBaselineAddressSpace = 4LL << 30;

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

QByteArray respostaTeste(const QByteArray& cfe) {
    return "09000|Emitido com sucesso|||" + cfe.toBase64() + "|20261213024700|000012|" + kChaveAmostra;
}

QByteArray respostaVenda(const QByteArray& cfe) {
    return "06000|0000|Emitido com sucesso|||" + cfe.toBase64() + "|20261213024500|" + kChaveAmostra +
           "|2.50||QRSIG";
}

// The decoded document of an end-to-end test answer, joined as the page joins it for the listing.
QString documentoDoTeste(int depth) {
    const Resposta r(ansi::toUnicode("123456|" + respostaTeste(nestedCfe(depth))));
    return linhasDoDocumento(*leituraTesteFimAFim(r).documento).join(QStringLiteral("\r\n"));
}

// A control of the tests page by its object name.
template <class T>
T* controle(PageDriver& driver, const char* nome) {
    return driver.page().findChild<T*>(QLatin1String(nome));
}

// The lines the page adds to its memo for a sale.
QStringList linhasDaVenda(const QByteArray& cfe) {
    const QString retorno = ansi::toUnicode("123456|" + respostaVenda(cfe));
    const DocumentoNaResposta l = leituraVenda(Resposta(retorno));
    const QString sep(54, u'-');
    return QStringList{sep,
                       ansi::reReadAsUtf8(retorno),
                       sep,
                       QStringLiteral("Sessão: ") + l.sessao,
                       QStringLiteral("Chave: ") + l.chave,
                       sep,
                       ansi::reReadAsUtf8(l.base64),
                       sep} +
           linhasDoDocumento(*l.documento) + QStringList{sep};
}

// One case, in this process: prints "ok <ms> <peak KiB>", or "sem-memoria" when it ran out.
int runCase(const QStringList& args) {
    const QString nome = args.value(0);
    const bool base = args.value(1) == QLatin1String("base");
    const qsizetype tamanho = args.value(2).toLongLong();
    if (base) limitAddressSpace(kBaselineAddressSpace);
    double ms = 0;
    try {
        if (nome == QLatin1String("listagem")) {
            const QString documento = documentoDoTeste(int(tamanho));
            QElapsedTimer timer;
            timer.start();
            const auto listagem = base ? formatXmlBaseline(documento) : FormatXMLString(documento);
            ms = msSince(timer);
            if (!listagem) return 3;
        } else if (nome == QLatin1String("chave")) {
            const QByteArray cfe = nestedCfe(int(tamanho));
            QElapsedTimer timer;
            timer.start();
            const QString chave = base ? valoresBaseline(cfe).chave : cancelamentoDoCFe(cfe).chave;
            ms = msSince(timer);
            if (chave != QLatin1String(kChaveAmostra)) return 3;
        } else if (nome == QLatin1String("memo")) {
            // The sale's lines in the page's memo, painted: appended one by one and whole as the
            // page did, or in one edit and shortened as it does now.
            const QStringList linhas = linhasDaVenda(largeCfe(tamanho));
            QWidget janela;
            janela.resize(800, 400);
            QPlainTextEdit* memo = new FixedPitchMemo(QStringLiteral("MemoCFe"), &janela);
            memo->resize(780, 380);
            janela.show();
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            if (base) {
                for (const QString& linha : linhas) memo->appendPlainText(linha);
            } else {
                static_cast<FixedPitchMemo*>(memo)->appendLines(linhas);
            }
            QApplication::processEvents();
            janela.grab();
            ms = msSince(timer);
        } else if (nome == QLatin1String("pagina-teste") || nome == QLatin1String("pagina-venda")) {
            const bool teste = nome == QLatin1String("pagina-teste");
            PageDriver driver;
            const QByteArray resposta =
                teste ? respostaTeste(nestedCfe(int(tamanho))) : respostaVenda(largeCfe(tamanho));
            ms = driver.pressUntilShown(
                teste ? driver.page().BtnTesteAtivacao : controle<QPushButton>(driver, "BitBtn10"), resposta);
            if (!QFile::exists(driver.folder() + QStringLiteral("/CFe.xml"))) return 3;
        } else if (nome == QLatin1String("pagina-cancelamento")) {
            PageDriver driver;
            const QString arquivo = driver.folder() + QStringLiteral("/cfe.xml");
            QFile file(arquivo);
            if (!file.open(QIODevice::WriteOnly)) return 3;
            file.write(nestedCfe(int(tamanho)));
            file.close();
            controle<LabelledEdit>(driver, "LblCFeFile")->setText(arquivo);
            double ateChamada = 0;
            driver.pressUntilShown(controle<QPushButton>(driver, "BitBtn8"), "07000|0000|Cupom cancelado||||",
                                   &ateChamada);
            ms = ateChamada;  // the reading of the file, up to the call
        } else {
            return 4;
        }
    } catch (const std::bad_alloc&) {
        std::printf("sem-memoria\n");
        return 0;
    }
    std::printf("ok %.1f %lld\n", ms, static_cast<long long>(peakMemoryKib()));
    return 0;
}

struct Medida {
    bool ok = false;
    double ms = 0;
    double peakMb = 0;
    QString falha;
    QString texto() const {
        if (!ok) return falha;
        return QStringLiteral("%1 ms %2 MB").arg(ms, 9, 'f', 1).arg(peakMb, 7, 'f', 0);
    }
};

Medida medir(const QString& nome, bool base, qsizetype tamanho) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--caso"), nome, base ? QStringLiteral("base") : QStringLiteral("nosso"),
                   QString::number(tamanho)});
    process.waitForFinished(-1);
    const QList<QByteArray> out = process.readAllStandardOutput().trimmed().split(' ');
    Medida m;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m.falha = QStringLiteral("failed (exit %1)").arg(process.exitCode());
    } else if (out.value(0) == "sem-memoria") {
        m.falha = QStringLiteral("out of memory (4 GB cap)");
    } else {
        m.ok = out.value(0) == "ok";
        m.ms = out.value(1).toDouble();
        m.peakMb = out.value(2).toDouble() / 1024;
        if (!m.ok) m.falha = QStringLiteral("no result");
    }
    return m;
}

void linha(const char* rotulo, qsizetype tamanho, const Medida& nosso, const Medida* base) {
    std::printf("  %-34s %9lld  %-24s %s\n", rotulo, static_cast<long long>(tamanho),
                qPrintable(nosso.texto()), base ? qPrintable(base->texto()) : "");
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform: the memo and the window are painted without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("--caso")) return runCase(args.mid(2));

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool metas = true;
    auto meta = [&](bool cumprida) {
        metas = metas && cumprida;
        return cumprida ? "met" : "NOT MET";
    };
    std::printf("  %-34s %9s  %-24s %s\n", "case", "size", "ours (time, peak)", "baseline (time, peak)");

    std::printf("1. Indented listing of an end-to-end test answer (size: nesting depth)\n");
    Medida listagem20k;
    for (int depth : {2500, 5000, 10000, 20000}) {
        const Medida nosso = medir(QStringLiteral("listagem"), false, depth);
        const Medida base = medir(QStringLiteral("listagem"), true, depth);
        linha("FormatXMLString", depth, nosso, &base);
        if (depth == 20000) listagem20k = nosso;
    }
    const Medida paginaTeste = medir(QStringLiteral("pagina-teste"), false, 20000);
    linha("page: answer to painted memo", 20000, paginaTeste, nullptr);

    std::printf("2. Cancellation: reading a CF-e file (size: nesting depth; 40,000 = 281 kB)\n");
    for (int depth : {10000, 20000, 40000}) {
        const Medida nosso = medir(QStringLiteral("chave"), false, depth);
        const Medida base = medir(QStringLiteral("chave"), true, depth);
        linha("key and values", depth, nosso, &base);
    }
    const Medida paginaCancelamento = medir(QStringLiteral("pagina-cancelamento"), false, 40000);
    linha("page: press to device call", 40000, paginaCancelamento, nullptr);

    std::printf("3. Sale answer with a large CF-e (size: bytes of Base64)\n");
    const Medida memo = medir(QStringLiteral("memo"), false, 2000000);
    const Medida memoBase = medir(QStringLiteral("memo"), true, 2000000);
    linha("memo filled and painted", 2000000, memo, &memoBase);
    const Medida paginaVenda = medir(QStringLiteral("pagina-venda"), false, 2000000);
    linha("page: answer to painted memo", 2000000, paginaVenda, nullptr);
    const Medida paginaVendaGrande = medir(QStringLiteral("pagina-venda"), false, 9000000);
    linha("page: answer to painted memo", 9000000, paginaVendaGrande, nullptr);

    // Goals: each page shows its result within a second (a hundredth of what the baselines take at
    // these sizes, on a machine shared with other work) in under 200 MB, and the memo is filled at
    // least 20 times faster than before.
    auto pronta = [](const Medida& m) { return m.ok && m.ms <= 1000 && m.peakMb <= 200; };
    std::printf("\nGoals (the page shows the result within 1 s, peak under 200 MB):\n");
    std::printf("  end-to-end answer nested 20,000 deep: %s\n",
                meta(pronta(listagem20k) && pronta(paginaTeste)));
    std::printf("  cancellation from a 281 kB file nested 40,000 deep: %s\n",
                meta(pronta(paginaCancelamento)));
    std::printf("  sale with 2 MB of Base64: %s\n", meta(pronta(paginaVenda)));
    std::printf("  memo of that sale at least 20x faster than the baseline: %s\n",
                meta(memo.ok && (!memoBase.ok || memoBase.ms >= 20 * memo.ms)));
    return metas ? 0 : 2;
}
