#pragma once

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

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
