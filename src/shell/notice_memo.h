#pragma once

#include <QStringList>
#include <QTextEdit>

// The notice at the foot of a page: read-only lines, centred, out of the tab order.
class NoticeMemo : public QTextEdit {
    Q_OBJECT
public:
    NoticeMemo(const QString& objectName, const QStringList& lines, QWidget* parent);
};

// The notice of the pages that need an activated device.
QStringList avisoMfeAtivado();
