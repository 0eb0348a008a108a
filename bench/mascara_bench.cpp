// The masking of secrets on hostile texts against a plain text of the same size, in the same run:
// the time must grow with the length, so the hostile text's time per character stays flat as the
// size doubles and close to the plain text's.
//
//     mascara_bench [rounds]
//
// Hostile texts: "&lt;senha " repeated (the escaped opening tag that cost the old masking the square
// of its length), "<senha>\n" repeated (elements never closed) and "senha=" repeated (pairs whose
// values hold keys). Prints, for each size, the processor time of the fastest round for each text,
// the time per character and the ratio to the plain text. The exit code is 0 when the hostile text's
// time per character at the largest size (32 times the smallest) is at most 4 times the one at the
// smallest size (a quadratic cost would make it 32 times), 2 otherwise.
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/mascara_segredos.h"
#include "cpu_time.h"

namespace {

// Processor time, not wall time: on a shared machine a round longer than a time slice would count
// the other processes' turns. The fastest round: the one they disturbed least.
double melhor(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

QString doTamanho(const QString& peca, qsizetype tamanho) {
    return peca.repeated(tamanho / peca.size() + 1).left(tamanho);
}

double ms(const QString& texto, int rodadas) {
    std::vector<double> tempos;
    for (int i = 0; i < rodadas; ++i) {
        const auto antes = processCpuTime();
        const QString m = mascara::texto(texto);
        tempos.push_back(double((processCpuTime() - antes).count()) / 1e3);
        if (m.isEmpty() && !texto.isEmpty()) std::fprintf(stderr, "empty result\n");
    }
    return melhor(tempos);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(3, QByteArray(argv[1]).toInt()) : 9;
    const QString comum = QStringLiteral("MFE em operação, CNPJ 12345678000195, rede conectada. ");
    const struct {
        const char* nome;
        QString peca;
    } hostis[] = {
        {"&lt;senha ", QStringLiteral("&lt;senha ")},
        {"<senha>\\n", QStringLiteral("<senha>\n")},
        {"senha=", QStringLiteral("senha=")},
    };
    const qsizetype tamanhos[] = {20000, 40000, 80000, 160000, 320000, 640000};
    bool linear = true;
    for (const auto& h : hostis) {
        std::printf("\n%-12s %10s %12s %12s %12s %12s %8s\n", h.nome, "chars", "hostile ms", "plain ms",
                    "hostile ns/c", "plain ns/c", "ratio");
        double primeiro = 0, ultimo = 0;
        for (const qsizetype n : tamanhos) {
            const double hostil = ms(doTamanho(h.peca, n), rodadas);
            const double plano = ms(doTamanho(comum, n), rodadas);
            const double porCaractere = hostil * 1e6 / double(n);
            if (primeiro == 0) primeiro = porCaractere;
            ultimo = porCaractere;
            std::printf("%-12s %10lld %12.2f %12.2f %12.1f %12.1f %8.2f\n", "", static_cast<long long>(n),
                        hostil, plano, porCaractere, plano * 1e6 / double(n), hostil / plano);
        }
        if (ultimo > 4 * primeiro) linear = false;
    }
    std::printf("\n%s\n", linear ? "linear: time per character flat from the smallest to the largest size"
                                 : "NOT linear: time per character grew with the size");
    return linear ? 0 : 2;
}
