#pragma once

#include <QString>

#include "operations/recusa.h"

class PageHost;
class QWidget;

// Shows a refused input the way every page does: the message, then the field emptied (an edit, when
// the refusal says so) and given the focus. Without a field only the message is shown.
void mostraRecusa(PageHost& host, const QString& mensagem, QWidget* campo, bool esvazia);

// The same for an operation's refusal; widgetDoCampo maps the operation's field to the page's widget.
template <typename Campo, typename WidgetDoCampo>
void mostraRecusa(PageHost& host, const Recusa<Campo>& recusa, WidgetDoCampo&& widgetDoCampo) {
    mostraRecusa(host, recusa.mensagem, widgetDoCampo(recusa.campo), recusa.esvazia);
}
