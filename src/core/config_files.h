#pragma once

#include <QByteArray>
#include <QString>

class ParametrosDataset;

// The default ConfRede.xml (single-interface network configuration), byte for byte.
QByteArray defaultConfRedeContent();

enum class ConfigCheckResult { Ok, ConfRedeNotWritten, ParametrosNotWritten, ParametrosNotRead };

// Creates ConfRede.xml and Parametros.xml in programDir where missing, and opens cds, which must be
// bound to programDir's Parametros.xml and stays open for the run. On a first start the record keeps
// the default file's values (tipoInter "ETHE", tipoLan "DHCP", proxy "0", the empty texts) together
// with uf "-1" and TipoCert 0, posted at once. When ConfRede.xml cannot be written the parameters
// file is not created, but cds is still opened so the rest of the program works with it.
// ParametrosNotRead: Parametros.xml exists but cannot be read; cds stays closed and *error (when
// given) holds the reason.
ConfigCheckResult CheckConfigs(const QString& programDir, ParametrosDataset& cds, QString* error = nullptr);

// Removes what saves interrupted by a crash left beside ConfRede.xml and Parametros.xml in
// programDir and beside the settings file: temporary copies that may hold the same secrets. Call it
// at start, before anything is written. Returns how many were removed.
int removeInterruptedSaves(const QString& programDir, const QString& settingsFile);

// The message the window shows for a result; empty for Ok.
QString configCheckMessage(ConfigCheckResult result);
