#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// The notice at the foot of a page: read-only lines, centred, out of the tab order.
class NoticeMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    NoticeMemo(const QString& objectName, const QStringList& lines, QWidget* parent);
};

// The notice of the pages that need an activated device.
QStringList avisoMfeAtivado();
