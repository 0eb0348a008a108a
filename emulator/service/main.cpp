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

namespace {

// Builds the help text by hand from the same option list the parser gets, so the two always agree.
// Each name gets "-" when it is one character long and "--" otherwise, and a value name is added
// in angle brackets. The left column is padded to 18 characters. For example, the dir option gives
// "-d, --dir <raiz>", which is 16 characters, then two spaces of padding, a blank and the
// description.
QString helpText(const QList<QCommandLineOption>& options) {
    QString text = QStringLiteral(
        "Uso: integrador-emulador [opcoes]\n"
        "Integrador emulado: responde as requisicoes de <raiz>/Input em <raiz>/Output com o MFE emulado.\n"
        "\nOpcoes:\n");
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) left += QStringLiteral(" <") + option.valueName() + u'>';
        // leftJustified does not truncate here, so a left column longer than 18 characters pushes
        // its description further right instead of being cut.
        text += QStringLiteral("  ") + left.leftJustified(18) + u' ' + option.description() + u'\n';
    }
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("integrador-emulador"));
    // MFE_EMU_VERSION is pasted into QStringLiteral, so the build must define it as a string
    // literal.
    QCoreApplication::setApplicationVersion(QStringLiteral(MFE_EMU_VERSION));

    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Mostra esta ajuda e termina."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Mostra a versao e termina."));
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
    const QList<QCommandLineOption> options{helpOption, versionOption, dirOption, dbOption, onceOption};
    QCommandLineParser parser;
    parser.addOptions(options);
    // The toolkit's own help and errors are English: these are written here.
    if (!parser.parse(QCoreApplication::arguments())) {
        // A failed parse with no unknown names is reported as a missing value, as with a trailing
        // "--dir". When several options are unknown, only the first is named. Either way the exit
        // status is 1.
        const QStringList unknown = parser.unknownOptionNames();
        QTextStream(stderr) << "integrador-emulador: "
                            << (unknown.isEmpty() ? QStringLiteral("falta o valor de uma opcao")
                                                  : QStringLiteral("opcao desconhecida: ") + unknown.first())
                            << "\nUse --help para ver as opcoes.\n";
        return 1;
    }
    // Help is tested before version, so a command line asking for both prints only the help. Both
    // exit with 0 before anything is opened or created.
    if (parser.isSet(helpOption)) {
        QTextStream(stdout) << helpText(options);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        QTextStream(stdout) << "integrador-emulador " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }

    // The folder given with --dir wins; otherwise the settings file next to this executable
    // decides, and then the platform default.
    const QString root = integradorRoot(parser.value(dirOption), QCoreApplication::applicationDirPath());
    const QString database = parser.isSet(dbOption) ? parser.value(dbOption)
                                                    : QString::fromStdString(mfe_emu::defaultDatabasePath());

    QTextStream out(stdout);
    IntegradorService service(root, database);
    // start() can fail in two ways. A false return means the Input or Output folder could not be
    // created. A thrown std::exception is reported as the emulated device's database failing to
    // open. Both end with status 1.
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
    // Connected before any request is processed, in both modes, so each handled request prints one
    // line such as "14:03:07  file  ->  summary". The lambda holds `out` by reference, and `out`
    // lives until main returns, past the event loop.
    QObject::connect(&service, &IntegradorService::requestHandled,
                     [&out](const QString& file, const QString& summary) {
                         out << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")) << "  "
                             << file << "  ->  " << summary << Qt::endl;
                     });

    // With --uma-vez the requests already present are answered and the program exits with 0
    // without entering the event loop. The startup banner below is never printed in that mode.
    if (parser.isSet(onceOption)) {
        // Every file present counts as complete.
        service.processPending(true);
        return 0;
    }
    out << "Integrador emulado observando " << QDir::toNativeSeparators(service.inputFolder()) << Qt::endl;
    out << "Respostas em " << QDir::toNativeSeparators(service.outputFolder()) << Qt::endl;
    out << "MFE emulado: " << QDir::toNativeSeparators(database) << Qt::endl;
    // The service answers requests from inside the event loop; its return value becomes the exit
    // status.
    return app.exec();
}
