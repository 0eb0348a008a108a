// mfe-kodra-cli as a process with its journal of device calls in its way: a file-size limit too small
// for the journal, and a link under the journal's name. The call is answered and printed, the
// program ends normally, and the dropped entry is said in one line on the error output.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/file_modes.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

struct Execucao {
    bool normal = false;  // ended by itself, not by a signal
    int saida = -1;
    QString texto;
    QString erros;
};

bool copia(const QString& de, const QString& para) {
    return QFile::copy(de, para) && QFile::setPermissions(para, QFile::permissions(de) | QFileDevice::ExeOwner);
}

const QString kAviso = QStringLiteral("Chamada não registrada no diário de chamadas: ");

}  // namespace

class TestCliDiario : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_programa;

    // consultar through the stand-in driver library beside the program, with the user's folder at
    // `home`; a file-size limit in bytes when given (ulimit -f).
    Execucao consulta(const QString& home, qint64 limiteArquivo = 0) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        QProcess p;
        p.setProcessEnvironment(env);
#ifdef Q_OS_UNIX
        if (limiteArquivo > 0) {
            p.setChildProcessModifier([limiteArquivo] {
                struct rlimit limite {};
                limite.rlim_cur = rlim_t(limiteArquivo);
                limite.rlim_max = rlim_t(limiteArquivo);
                ::setrlimit(RLIMIT_FSIZE, &limite);
            });
        }
#endif
        p.start(m_programa, {QStringLiteral("consultar"), QStringLiteral("--dll")});
        p.closeWriteChannel();
        Execucao e;
        if (!p.waitForFinished(120000)) return e;
        e.normal = p.exitStatus() == QProcess::NormalExit;
        e.saida = p.exitCode();
        e.texto = QString::fromUtf8(p.readAllStandardOutput());
        e.erros = QString::fromUtf8(p.readAllStandardError());
        return e;
    }

    // The lines of the error output that tell of the journal.
    static QStringList avisos(const Execucao& e) {
        QStringList out;
        for (const QString& linha : e.erros.split(QLatin1Char('\n')))
            if (linha.startsWith(kAviso)) out << linha;
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("programa")));
        m_programa = m_dir.filePath(QStringLiteral("programa/mfe-kodra-cli"));
        QVERIFY(copia(QStringLiteral(CLI_PROGRAM), m_programa));
        QVERIFY(copia(QStringLiteral(TEST_DRIVER_PATH), m_dir.filePath(QStringLiteral("programa/libmfe.so"))));
    }

    // A file-size limit too small for the journal: the write fails (no signal ends the program after
    // the device answered), the answer is printed and the program ends normally.
    void limiteDeTamanhoDeArquivo() {
#ifndef Q_OS_UNIX
        QSKIP("a file-size limit is a POSIX resource limit");
#endif
        const QString home = m_dir.filePath(QStringLiteral("home-limite"));
        const Execucao e = consulta(home, 8 * 1024);
        QVERIFY2(e.normal, "the program was ended by a signal");
        QCOMPARE(e.saida, 0);
        QVERIFY2(e.texto.contains(QStringLiteral("Resposta do MFE: 08000")), qPrintable(e.texto));
        QCOMPARE(avisos(e).size(), 1);
    }

    // The journal's name is a link to another file of the user's: the file keeps its mode and bytes,
    // the call is answered and printed, and the dropped entry is said once.
    void diarioComoLink() {
        const QString home = m_dir.filePath(QStringLiteral("home-link"));
        QVERIFY(QDir(home).mkpath(QStringLiteral(".local/share/mfe-kodra")));
        const QString alvo = m_dir.filePath(QStringLiteral("alvo.txt"));
        QFile f(alvo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("conteudo");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ReadOther));
        const int modoAntes = modeBits(alvo);
        QVERIFY(QFile::link(alvo, home + QStringLiteral("/.local/share/mfe-kodra/chamadas.sqlite")));

        const Execucao e = consulta(home);
        QVERIFY(e.normal);
        QCOMPARE(e.saida, 0);
        QVERIFY2(e.texto.contains(QStringLiteral("Resposta do MFE: 08000")), qPrintable(e.texto));
        const QStringList linhas = avisos(e);
        QCOMPARE(linhas.size(), 1);
        QVERIFY2(linhas[0].contains(QStringLiteral("link")), qPrintable(linhas[0]));
        QCOMPARE(modeBits(alvo), modoAntes);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("conteudo"));
    }
};

QTEST_GUILESS_MAIN(TestCliDiario)
#include "test_cli_diario.moc"
