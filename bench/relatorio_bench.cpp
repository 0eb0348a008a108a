// The diagnostic report on the emulated device (driver library): how long it takes to make and how
// large it is, against the baseline of its four device calls alone, in the same run.
//
//     relatorio_bench [rounds] [report.html] [folder]
//
// Each round runs the four calls alone (device query, status in both layouts, log), then the whole
// report (the same calls, the HTML, the file written). Prints the median and worst of each, the
// report's own share, and the report's size. With a file name, the last report is copied there. The
// network settings file and the reports go to the folder given (a temporary one by default).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "core/platform.h"
#include "device/call_journal.h"
#include "device/driver_library.h"
#include "operations/consulta_mfe.h"
#include "operations/consulta_status.h"
#include "operations/chamada.h"
#include "operations/extracao_log.h"
#include "operations/relatorio.h"

namespace {

const QString kCodigo = QStringLiteral("12345678");

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double pior(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

void grava(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rodadas = args.size() > 1 ? std::max(3, args[1].toInt()) : 20;
    const QString saida = args.size() > 2 ? args[2] : QString();

    QTemporaryDir temporaria;
    const QDir dir(args.size() > 3 ? args[3] : temporaria.path());
    if (!dir.mkpath(QStringLiteral("."))) return 1;
    qputenv("MFE_EMULADOR_DB", temporaria.filePath(QStringLiteral("device.sqlite")).toLocal8Bit());
    DriverLibrary device;
    if (device.load(QStringLiteral(EMULATOR_LIBRARY)) != DriverLibrary::LoadOutcome::Loaded) {
        std::fprintf(stderr, "emulated library not loaded\n");
        return 1;
    }
    setJournalPath(temporaria.filePath(QStringLiteral("chamadas.sqlite")));
    // An activated device with a network configuration, as a technician would find it.
    chama(device, mfe::ativarSAT(1, kCodigo, QStringLiteral("11222333000181"), 35));
    const QByteArray rede =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan>"
        "<proxy>1</proxy><proxy_ip>192.168.0.10</proxy_ip><proxy_porta>3128</proxy_porta>"
        "<proxy_user>loja</proxy_user><proxy_senha>segredo-do-proxy</proxy_senha></config>";
    grava(dir.filePath(QStringLiteral("ConfRede.xml")), rede);
    chama(device, mfe::configurarInterfaceDeRede(kCodigo, rede));

    relatorio::Ambiente a;
    a.versaoPrograma = buildVersion();
    a.modoAcesso = QStringLiteral("DLL");
    a.biblioteca = QStringLiteral("libmfe.so");
    a.versaoBiblioteca = QStringLiteral("01.05.00");
    a.sistema =
        QStringLiteral("%1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture());
    a.pastaArquivos = dir.path();
    a.diario = journalPath();
    a.msgFalhaComunicacao = QStringLiteral("Falha na comunicação com o MFE.");
    const Chamada chamada = [&](const DeviceRequest& p) -> std::optional<Resposta> {
        return chama(device, p);
    };

    std::vector<double> soChamadas, relatorioInteiro;
    QString ultimo;
    qint64 tamanho = 0;
    for (int i = 0; i < rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        chamada(consulta_mfe::pedido());
        chamada(consulta_status::sat::pedido({kCodigo}));
        chamada(consulta_status::mfe::pedido({kCodigo}));
        chamada(extracao_log::pedido({kCodigo}));
        soChamadas.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        a.agora = QDateTime::currentDateTime();
        const relatorio::Relatorio r = relatorio::gera(a, kCodigo, chamada);
        const auto path = relatorio::grava(r, dir.filePath(QStringLiteral("relatorios")), a.agora);
        relatorioInteiro.push_back(t.nsecsElapsed() / 1e6);
        if (!path) return 1;
        ultimo = *path;
        tamanho = QFileInfo(*path).size();
    }
    std::printf("rounds: %d\n", rodadas);
    std::printf("four calls alone: median %.1f ms, worst %.1f ms\n", mediana(soChamadas), pior(soChamadas));
    std::printf("whole report:     median %.1f ms, worst %.1f ms\n", mediana(relatorioInteiro),
                pior(relatorioInteiro));
    std::printf("report's own share (median): %.1f ms\n", mediana(relatorioInteiro) - mediana(soChamadas));
    std::printf("report size: %lld bytes\n", static_cast<long long>(tamanho));
    if (!saida.isEmpty()) {
        QFile::remove(saida);
        QFile::copy(ultimo, saida);
    }
    return 0;
}
