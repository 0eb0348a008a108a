// integrador-emulador: the Integrador service in front of the emulated MFE.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTextStream>
#include <cstdio>

#include "emulator.h"
#include "integrador_service.h"
#include "service_settings.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("integrador-emulador"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MFE_EMU_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Integrador emulado: responde as requisicoes de <raiz>/Input em <raiz>/Output com o MFE emulado."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dirOption(
        {QStringLiteral("d"), QStringLiteral("dir")},
        QStringLiteral("Pasta raiz do Integrador (padrao: INTEGRADOR/DIRETORIO do "
                       "mfe-kodra.ini que o mfe-kodra le, ou ~/Integrador)."),
        QStringLiteral("raiz"));
    const QCommandLineOption dbOption(
        QStringLiteral("db"),
        QStringLiteral("Banco de dados do MFE emulado (padrao: MFE_EMULADOR_DB ou a "
                       "pasta de dados do usuario)."),
        QStringLiteral("arquivo"));
    const QCommandLineOption onceOption(QStringLiteral("uma-vez"),
                                        QStringLiteral("Responde as requisicoes presentes e termina."));
    parser.addOptions({dirOption, dbOption, onceOption});
    parser.process(app);

    const QString root = integradorRoot(parser.value(dirOption), QCoreApplication::applicationDirPath());
    const QString database = parser.isSet(dbOption) ? parser.value(dbOption)
                                                    : QString::fromStdString(mfe_emu::defaultDatabasePath());

    QTextStream out(stdout);
    IntegradorService service(root, database);
    try {
        if (!service.start()) {
            QTextStream(stderr) << "Nao foi possivel criar as pastas " << service.inputFolder() << " e "
                                << service.outputFolder() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        QTextStream(stderr) << "Nao foi possivel abrir o banco de dados do MFE emulado: " << e.what() << "\n";
        return 1;
    }
    QObject::connect(&service, &IntegradorService::requestHandled,
                     [&out](const QString& file, const QString& summary) {
                         out << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")) << "  "
                             << file << "  ->  " << summary << Qt::endl;
                     });

    if (parser.isSet(onceOption)) {
        // Every file present counts as complete.
        service.processPending(true);
        return 0;
    }
    out << "Integrador emulado observando " << QDir::toNativeSeparators(service.inputFolder()) << Qt::endl;
    out << "Respostas em " << QDir::toNativeSeparators(service.outputFolder()) << Qt::endl;
    out << "MFE emulado: " << QDir::toNativeSeparators(database) << Qt::endl;
    return app.exec();
}
