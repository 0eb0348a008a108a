#include "core/config_files.h"

#include <QDir>
#include <QFileInfo>

#include "core/atomic_file.h"
#include "core/parametros_dataset.h"

namespace {

// Both files come to hold network passwords and keys.
bool writeNewFile(const QString& path, const QByteArray& bytes) {
    return atomic_file::write(path, bytes, atomic_file::Access::OwnerOnly);
}

}  // namespace

QByteArray defaultConfRedeContent() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><config>"
        "<tipoInter>ETHE</tipoInter>"
        "<tipoLan>DHCP</tipoLan>"
        "<proxy>0</proxy></config>\r\n");
}

ConfigCheckResult CheckConfigs(const QString& programDir, ParametrosDataset& cds, QString* error) {
    const QDir dir(programDir);
    const QString confRede = dir.filePath(QStringLiteral("ConfRede.xml"));
    const QString parametros = dir.filePath(QStringLiteral("Parametros.xml"));

    if (!QFileInfo::exists(confRede) && !writeNewFile(confRede, defaultConfRedeContent())) {
        // The parameters file is not created then, but the dataset is needed for the whole run.
        cds.open(error);
        return ConfigCheckResult::ConfRedeNotWritten;
    }

    if (!QFileInfo::exists(parametros)) {
        if (!writeNewFile(parametros, ParametrosDataset::defaultContent())) {
            cds.open(error);  // empty in memory; a later post may still manage to write the file
            return ConfigCheckResult::ParametrosNotWritten;
        }
        // A dataset opened before the file existed is empty: reopen it from the default file so
        // the record keeps the default values.
        cds.close();
        if (!cds.open(error)) return ConfigCheckResult::ParametrosNotRead;
        cds.edit();
        cds.setField(QStringLiteral("UF"), QStringLiteral("-1"));
        cds.setField(QStringLiteral("proxy"), QStringLiteral("0"));
        cds.setFieldInteger(QStringLiteral("TipoCert"), 0);
        if (!cds.post(error)) return ConfigCheckResult::ParametrosNotWritten;
        return ConfigCheckResult::Ok;
    }

    if (!cds.open(error)) return ConfigCheckResult::ParametrosNotRead;
    return ConfigCheckResult::Ok;
}

int removeInterruptedSaves(const QString& programDir, const QString& settingsFile) {
    const QDir dir(programDir);
    int removed = atomic_file::removeStaleTemporaries(settingsFile);
    for (const char* name :
         {"ConfRede.xml", "ConfRedeMFE1.xml", "ConfRedeMFE2.xml", "Parametros.xml", "CFe.xml"})
        removed += atomic_file::removeStaleTemporaries(dir.filePath(QLatin1String(name)));
    return removed;
}

QString configCheckMessage(ConfigCheckResult result) {
    switch (result) {
        case ConfigCheckResult::Ok:
            return {};
        case ConfigCheckResult::ConfRedeNotWritten:
            return QStringLiteral("Não foi possível criar o arquivo de configuração \"ConfRede.xml\"!");
        case ConfigCheckResult::ParametrosNotWritten:
            return QStringLiteral("Não foi possível criar o arquivo de configuração \"Parametros.xml\"!");
        case ConfigCheckResult::ParametrosNotRead:
            return QStringLiteral("Não foi possível ler o arquivo de configuração \"Parametros.xml\"!");
    }
    return {};
}
