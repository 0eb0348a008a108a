#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Screens for the offscreen platform, named and placed side by side in device pixels. Call before
// the application object exists: writes the layout into folder (which must outlive the application)
// and makes the offscreen platform use it. False when the file cannot be written.
struct OffscreenScreen {
    QString name;
    QRect geometry;
};

inline bool useOffscreenScreens(const QString& folder, const QList<OffscreenScreen>& screens) {
    QJsonArray list;
    for (const OffscreenScreen& s : screens)
        list.append(QJsonObject{{QStringLiteral("name"), s.name},
                                {QStringLiteral("x"), s.geometry.x()},
                                {QStringLiteral("y"), s.geometry.y()},
                                {QStringLiteral("width"), s.geometry.width()},
                                {QStringLiteral("height"), s.geometry.height()},
                                {QStringLiteral("logicalDpi"), 96},
                                {QStringLiteral("logicalBaseDpi"), 96},
                                {QStringLiteral("dpr"), 1}});
    const QString path = QDir(folder).filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), list}}).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    return true;
}

// "1024x600" as a size; an invalid size for anything else.
inline QSize parseScreenSize(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('x'));
    bool w = false, h = false;
    const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(&w), parts[1].toInt(&h)) : QSize();
    return w && h && size.width() > 0 && size.height() > 0 ? size : QSize();
}
