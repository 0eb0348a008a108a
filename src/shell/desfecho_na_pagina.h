#pragma once

struct Desfecho;
class PageHost;

// Shows an operation's messages, one after another. The listing is the page's own to show, and so is
// the prompt's code: a page that keeps one forgets it when the outcome says esqueceCodigo.
void mostraDesfecho(PageHost& host, const Desfecho& desfecho);
