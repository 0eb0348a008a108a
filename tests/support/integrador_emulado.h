#pragma once

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>

// The emulated Integrador service answering in root (its Input and Output folders) for as long as
// this object lives. The service's device is the one MFE_EMULADOR_DB names.
class IntegradorEmulado {
public:
    // False when the service did not start or did not create its folders within ten seconds.
    bool start(const QString& program, const QString& root, const QString& fault = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!fault.isEmpty()) env.insert(QStringLiteral("MFE_EMULADOR_FALHA"), fault);
        m_process.setProcessEnvironment(env);
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--dir"), root});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted()) return false;
        for (int waited = 0; waited < 10000; waited += 20) {
            if (QDir(root).exists(QStringLiteral("Input"))) return true;
            QThread::msleep(20);
        }
        return false;
    }
    ~IntegradorEmulado() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// The command line's arguments for one access mode on the emulated device: "--dll" (the library
// beside the program), or "--integrador=<folder>" with a service answering there (kept in servico,
// the one before stopped), its folder named after the fault under dir.
inline QStringList argumentosDoModo(const QString& modo, const QDir& dir, const QString& program,
                                    std::unique_ptr<IntegradorEmulado>& servico, const QString& falha = {}) {
    if (modo == QLatin1String("dll")) return {QStringLiteral("--dll")};
    const QString raiz =
        dir.filePath(QStringLiteral("Integrador-") + (falha.isEmpty() ? QStringLiteral("normal") : falha));
    servico = std::make_unique<IntegradorEmulado>();
    if (!servico->start(program, raiz, falha)) return {};
    return {QStringLiteral("--integrador=") + raiz};
}
