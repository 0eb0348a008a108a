#pragma once

#include <QStringList>

struct Desfecho;
class PageHost;

// Shows an operation's messages, one after another. The listing is the page's own to show, and so is
// the prompt's code: a page that keeps one forgets it when the outcome says esqueceCodigo.
void mostraDesfecho(PageHost& host, const Desfecho& desfecho);

// Shows messages that carry the device's texts, one after another, masked (mascara::texto): the
// road of every device message to a message box.
void mostraMensagens(PageHost& host, const QStringList& mensagens);
