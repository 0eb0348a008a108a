#pragma once

#include <QList>
#include <QString>

#include "operations/recusa.h"

class PageHost;
class QWidget;

// Shows a refused input the way every page does: the message, then the field emptied (an edit, when
// the refusal says so) and given the focus (unless the refusal leaves it). Without a field only the
// message is shown.
void mostraRecusa(PageHost& host, const QString& mensagem, QWidget* campo, bool esvazia, bool foca = true);
// The same for a refusal that concerns several edits at once (a code and its confirmation): every
// one is emptied when the refusal says so, the first gets the focus.
void mostraRecusa(PageHost& host, const QString& mensagem, const QList<QWidget*>& campos, bool esvazia,
                  bool foca = true);

// The same for an operation's refusal; widgetDoCampo maps the operation's field to the page's widget
// (or to the page's widgets, the first to be focused).
template <typename Campo, typename WidgetDoCampo>
void mostraRecusa(PageHost& host, const Recusa<Campo>& recusa, WidgetDoCampo&& widgetDoCampo) {
    mostraRecusa(host, recusa.mensagem, widgetDoCampo(recusa.campo), recusa.esvazia, recusa.foca);
}
