// The operational status from a device answer to the painted page, for answers with more and more
// empty fields: a real status answer (58 fields) against "123|10000|ok" followed by 1,000 to
// 1,000,000 separators. Each step is measured apart (splitting the answer, the listings of both
// layouts, the memo), then the whole status page, and as the baseline the memo as it was filled
// before (one line for every field); Google Benchmark fits the growth of each against the number of
// fields (its "BigO" lines), which must stay linear and small.
//
//     status_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include "core/resposta.h"
#include "core/status_listing.h"
#include "operations/consulta_status.h"
#include "page_driver.h"
#include "shell/fativacao.h"
#include "shell/fixed_pitch_memo.h"

namespace {

// A successful answer in the MFE layout, as a device gives it: 58 fields.
QByteArray respostaReal() {
    QList<QByteArray> f(58, "0");
    f[0] = "123";
    f[1] = "10000";
    f[2] = "Resposta com Sucesso";
    f[3] = f[4] = "";
    f[5] = "900004019";
    f[6] = "ETHE";
    f[7] = "192.168.0.20";
    f[23] = "20261212100000";
    f[25] = "20250101";
    f[26] = "20301231";
    f[33] = "&lt;config&gt;&lt;tipoInter&gt;ETHE&lt;/tipoInter&gt;&lt;/config&gt;";
    return f.join('|');
}

// "123|10000|ok" followed by n separators: n + 3 fields, all but three empty.
QByteArray respostaVazia(qsizetype n) {
    return "123|10000|ok" + QByteArray(n, '|');
}

// The answer for a size: 0 stands for the real one.
QByteArray resposta(qsizetype n) {
    return n == 0 ? respostaReal() : respostaVazia(n);
}

void tamanhos(benchmark::internal::Benchmark* b) {
    b->Arg(0);
    for (int n = 1000; n <= 1000000; n *= 10) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void campos(benchmark::State& state) {
    const QString texto = QString::fromLatin1(resposta(state.range(0)));
    for (auto _ : state) {
        Resposta r(texto);
        benchmark::DoNotOptimize(r.size());
    }
    state.SetComplexityN(std::max<int64_t>(state.range(0), 58));
}
BENCHMARK(campos)->Apply(tamanhos);

void listaSAT(benchmark::State& state) {
    const QString texto = QString::fromLatin1(resposta(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(listaStatusSAT(texto).size());
    state.SetComplexityN(std::max<int64_t>(state.range(0), 58));
}
BENCHMARK(listaSAT)->Apply(tamanhos);

void listaMFE(benchmark::State& state) {
    const QString texto = QString::fromLatin1(resposta(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(listaStatusMFE(texto).size());
    state.SetComplexityN(std::max<int64_t>(state.range(0), 58));
}
BENCHMARK(listaMFE)->Apply(tamanhos);

// The status page's reading: the outcome of the status query, lines included.
void leitura(benchmark::State& state) {
    const Resposta r(QString::fromLatin1(resposta(state.range(0))));
    for (auto _ : state) {
        const Desfecho d = consulta_status::mfe::le(r, QString());
        benchmark::DoNotOptimize(d.linhas->size());
    }
    state.SetComplexityN(std::max<int64_t>(state.range(0), 58));
}
BENCHMARK(leitura)->Apply(tamanhos);

// The memo filled with the listing and painted.
void memo(benchmark::State& state) {
    const QStringList linhas = listaStatusSAT(QString::fromLatin1(resposta(state.range(0))));
    const QString texto = linhas.join(QLatin1Char('\n'));
    FixedPitchMemo m(QStringLiteral("MemoStatus"), nullptr);
    m.resize(600, 400);
    m.show();
    for (auto _ : state) {
        m.setPlainText(texto);
        m.grab();
        QApplication::processEvents();
    }
    state.SetComplexityN(std::max<int64_t>(state.range(0), 58));
}
BENCHMARK(memo)->Apply(tamanhos);

// The baseline: the memo as the page filled it before the listing was bounded, one line for every
// field past the labels.
void memoUmaLinhaPorCampo(benchmark::State& state) {
    const qsizetype n = std::max<qsizetype>(state.range(0), 58);
    const QString texto = QStringList(n, QStringLiteral(" ")).join(QLatin1Char('\n'));
    FixedPitchMemo m(QStringLiteral("MemoStatus"), nullptr);
    m.resize(600, 400);
    m.show();
    for (auto _ : state) {
        m.setPlainText(texto);
        m.grab();
        QApplication::processEvents();
    }
    state.SetComplexityN(n);
}
BENCHMARK(memoUmaLinhaPorCampo)->Apply(tamanhos)->Iterations(1);

// The whole page: "Status Operacional" pressed (the SAT layout, which goes without the access
// check: the window has no access mode here), the code prompt answered, the device answering at
// once, until the window is painted with the listing.
void pagina(benchmark::State& state) {
    static PageDriver driver;
    QPushButton* botao = driver.window().findChild<QPushButton*>(QStringLiteral("BitBtnStatus"));
    const QByteArray depoisDaSessao = resposta(state.range(0)).mid(4);
    for (auto _ : state) {
        const double ms = driver.pressUntilShown(botao, depoisDaSessao);
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetComplexityN(std::max<int64_t>(state.range(0), 58));
}
BENCHMARK(pagina)->Apply(tamanhos)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
